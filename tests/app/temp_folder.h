// A fresh folder per test, removed with everything in it afterwards. Names
// go in and out as UTF-8 text on every platform.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tarnwick::app::testing {

// Going through char8_t makes the path constructor decode UTF-8. From plain char it would use the
// native narrow encoding, which on Windows need not be UTF-8.
inline std::filesystem::path pathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string textOf(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A text as it appears inside a JSON string: Windows paths carry backslashes.
inline std::string inJson(const std::string& text) {
    // Only backslash and quote are escaped, so C:\a becomes C:\\a; control characters pass through
    // unchanged.
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out;
}

// Owns the folder from constructor to destructor, so paths from file() and text() are of use only
// while the object lives.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        for (;;) {
            path_ = std::filesystem::temp_directory_path() / ("tarnwick-app-" + std::to_string(random()));
            // create_directory answers false when the folder already exists. The loop then draws
            // another number, so two tests never share a folder; other failures throw.
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        // A test may have taken permissions away, so the owner's are added back before the
        // removal. Errors go into a code because a destructor must not throw.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return textOf(path_ / pathOf(name)); }
    const std::filesystem::path& path() const { return path_; }
    std::string text() const { return textOf(path_); }

    void write(const std::string& name, const std::string& content) const {
        // Binary mode keeps line ends as given on Windows. The unnamed stream closes at the end of
        // the statement, so the content is in the file when write() returns.
        std::ofstream(path_ / pathOf(name), std::ios::binary) << content;
    }
    // A file that cannot be opened reads as empty text, so an expected empty result does not prove
    // that the file exists.
    static std::string read(const std::string& path) {
        std::ifstream in(pathOf(path), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Lists the top level only, in the directory iterator's order, which the standard leaves
    // unspecified.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            all.push_back(textOf(entry.path().filename()));
        }
        return all;
    }

private:
    std::filesystem::path path_;
};

}  // namespace tarnwick::app::testing
