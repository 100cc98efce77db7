/*
 * Builds JSON texts of a requested size for timing runs. The record-based samples share one path:
 * recordsOf starts a fresh Lcg, then calls a record writer that appends to the text and draws from
 * that generator by reference, so a draw added or dropped anywhere changes all the records after
 * it. The indented sample reformats the compact nested one character by character. The deep and
 * wide samples use no generator and depend on their argument alone.
 */
#include "samples.h"

#include <cstdint>

namespace tarnwick::bench {

namespace {

// A small linear congruential generator: the same bytes on every machine.
struct Lcg {
    // The fixed start state makes record i of nestedSample and of nestedLines the same, whatever
    // size is asked for.
    uint64_t s = 0x9E3779B97F4A7C15ull;
    uint32_t next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // The high bits are used because the lowest bit of such a state merely alternates, which
        // the modulo in below would let through. 31 bits remain.
        return static_cast<uint32_t>(s >> 33);
    }
    // Gives 0 to n - 1; n must not be 0.
    uint32_t below(uint32_t n) { return next() % n; }
};

// word draws an index below 8, the length of this table: change both together.
const char* const kWords[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"};

std::string word(Lcg& r) { return kWords[r.below(8)]; }

void flatRecord(std::string& out, Lcg& r, size_t i) {
    out += "{\"id\":" + std::to_string(i);
    out += ",\"name\":\"" + word(r) + " " + word(r) + "\"";
    out += ",\"email\":\"" + word(r) + "@example.com\"";
    out += ",\"active\":" + std::string(r.below(2) ? "true" : "false");
    // The fraction is not padded: draws of 7 and 5 give 7.5, not 7.05.
    out += ",\"score\":" + std::to_string(r.below(1000)) + "." + std::to_string(r.below(100));
    out += ",\"age\":" + std::to_string(18 + r.below(60));
    out += ",\"city\":\"" + word(r) + "\"";
    out += ",\"country\":\"" + word(r) + "\"";
    // Months run from 01 to 09 and days from 10 to 19, so the date exists and its width is fixed.
    out += ",\"created_at\":\"2026-0" + std::to_string(1 + r.below(9)) + "-1" + std::to_string(r.below(10)) + "T10:00:00Z\"";
    out += ",\"balance\":" + std::to_string(r.below(100000)) + ".5";
    out += ",\"visits\":" + std::to_string(r.below(5000));
    out += ",\"verified\":" + std::string(r.below(2) ? "true" : "false");
    out += ",\"phone\":\"+1-555-" + std::to_string(1000 + r.below(9000)) + "\"";
    out += ",\"zip\":\"" + std::to_string(10000 + r.below(89999)) + "\"";
    out += ",\"rank\":" + std::to_string(r.below(100)) + "}";
}

void nestedRecord(std::string& out, Lcg& r, size_t i) {
    out += "{\"id\":" + std::to_string(i) + ",\"type\":\"order\",\"status\":\"" + word(r) + "\"";
    out += ",\"customer\":{\"id\":" + std::to_string(r.below(1000000)) + ",\"name\":\"" + word(r) + "\"";
    out += ",\"address\":{\"street\":\"" + std::to_string(r.below(999)) + " " + word(r) + " St\",\"city\":\"" +
           word(r) + "\",\"zip\":\"" + std::to_string(10000 + r.below(89999)) + "\"}";
    // Present in about a third of the customers, which makes it an optional member.
    if (r.below(3) == 0) out += ",\"vip\":true";
    out += "}";
    out += ",\"items\":[";
    for (uint32_t k = 0, n = 1 + r.below(4); k < n; ++k) {
        // Prices mix whole numbers with fractions, so one member holds both integers and floats.
        out += std::string(k ? "," : "") + "{\"sku\":\"" + word(r) + "-" + std::to_string(r.below(100)) +
               "\",\"qty\":" + std::to_string(1 + r.below(9)) + ",\"price\":" + std::to_string(r.below(500)) +
               (r.below(2) ? ".99" : "") + ",\"tags\":[\"" + word(r) + "\"]}";
    }
    out += "]";
    // Sometimes null, sometimes a string, rarely a number: a nullable clash.
    switch (r.below(10)) {
        case 0: out += ",\"note\":null"; break;
        case 1: out += ",\"note\":42"; break;
        default: out += ",\"note\":\"" + word(r) + "\""; break;
    }
    if (r.below(4) == 0) out += ",\"coupon\":{\"code\":\"" + word(r) + "\",\"percent\":" + std::to_string(r.below(50)) + "}";
    out += ",\"total\":" + std::to_string(r.below(10000)) + "." + std::to_string(r.below(100)) + "}";
}

// Records until the text is about `bytes` long, between open and close and
// parted by separator.
template <typename Record>
std::string recordsOf(size_t bytes, Record record, const char* open, const char* separator, const char* close) {
    std::string out;
    // The spare room is for the last record, which starts below the limit and may end past it.
    out.reserve(bytes + 4096);
    out += open;
    Lcg r;
    // Size is tested only between records, so the text never ends inside one. With "[" as opener
    // and a limit of 0 or 1 no record is written and the array is empty.
    for (size_t i = 0; out.size() < bytes; ++i) {
        if (i) out += separator;
        record(out, r, i);
    }
    out += close;
    return out;
}

}  // namespace

std::string flatSample(size_t bytes) { return recordsOf(bytes, flatRecord, "[", ",\n", "]\n"); }
std::string nestedSample(size_t bytes) { return recordsOf(bytes, nestedRecord, "[", ",\n", "]\n"); }
std::string indentedSample(size_t bytes) {
    // Compact records of about a third of the size grow about threefold.
    const std::string compact = nestedSample(bytes / 3);
    std::string out;
    out.reserve(bytes + bytes / 4);
    size_t depth = 0;
    bool inString = false;
    const auto newLine = [&] {
        out += '\n';
        out.append(2 * depth, ' ');
    };
    for (size_t i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        if (inString) {
            out += c;
            if (c == '\\') {
                // Takes the escaped character along, so that an escaped quote does not end the
                // string.
                out += compact[++i];
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"': inString = true; out += c; break;
            case '{':
            // The depth rises before the line break here and falls before it at a closer, so a
            // closer lines up with the line that opened it.
            case '[': out += c; ++depth; newLine(); break;
            case '}':
            case ']': --depth; newLine(); out += c; break;
            case ',': out += c; newLine(); break;
            case ':': out += ": "; break;
            // Drops the line breaks of the compact text; newLine alone decides where lines end.
            case '\n': break;
            default: out += c; break;
        }
    }
    return out;
}

std::string nestedLines(size_t bytes) { return recordsOf(bytes, nestedRecord, "", "\n", "\n"); }

std::string deepSample(size_t depth) {
    std::string out;
    // Depth 2 gives {"a":{"a":1}}; depth 0 gives the bare scalar 1.
    for (size_t i = 0; i < depth; ++i) out += "{\"a\":";
    out += "1";
    out.append(depth, '}');
    return out;
}

std::string wideSample(size_t width) {
    std::string out = "{";
    // Width 2 gives {"member0":0,"member1":1}.
    for (size_t i = 0; i < width; ++i) out += (i ? ",\"member" : "\"member") + std::to_string(i) + "\":" + std::to_string(i);
    return out + "}";
}

}  // namespace tarnwick::bench
