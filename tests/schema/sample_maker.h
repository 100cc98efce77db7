// Random JSON samples for the tests that compare the model with a plain
// reading of the rules.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace tarnwick::testing {

// Random samples with a small pool of member names, so that elements share,
// lack and clash on members at every depth.
class SampleMaker {
public:
    explicit SampleMaker(uint32_t seed) : rng_(seed) {}

    std::string sample() {
        std::string out = "[";
        int n = pick(6);
        for (int i = 0; i < n; ++i) {
            if (i) out += ",";
            out += pick(10) == 0 ? value(2) : object(3);
        }
        return out + "]";
    }

    // One object, nested up to depth levels below it.
    std::string object(int depth) {
        static const char* names[] = {"a", "b", "c", "id", "x_y", "\\u0061"};
        std::string out = "{";
        int n = pick(5);
        for (int i = 0; i < n; ++i) {
            if (i) out += ",";
            out += std::string("\"") + names[pick(6)] + "\":" + value(depth - 1);
        }
        return out + "}";
    }

    int pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

private:
    std::string value(int depth) {
        switch (pick(depth > 0 ? 10 : 6)) {
            case 0: return "null";
            case 1: return "true";
            case 2: return std::to_string(pick(100));
            case 3: return "1.5";
            case 4: return "\"s\"";
            case 5: return "-0e1";
            case 6:
            case 7: return object(depth);
            default: {
                std::string out = "[";
                int n = pick(4);
                for (int i = 0; i < n; ++i) {
                    if (i) out += ",";
                    out += value(depth - 1);
                }
                return out + "]";
            }
        }
    }

    std::mt19937 rng_;
};

}  // namespace tarnwick::testing
