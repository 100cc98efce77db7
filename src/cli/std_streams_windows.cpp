// The C runtime would turn "\n" into "\r\n" and write UTF-8 bytes to a
// console that shows them in its own code page. Here pipes and files get the
// bytes as they are, and a console gets UTF-16 through WriteConsoleW.
#include <windows.h>
// After windows.h, which it builds on.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>
#include <streambuf>

#include "cli/std_streams.h"
#include "common/wide_text.h"

namespace tarnwick::cli {
namespace {

class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) {
            pending_ += char(c);
            if (c == '\n') flushWhole();
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        pending_.append(s, size_t(n));
        if (pending_.find('\n') != std::string::npos || pending_.size() > 4096) flushWhole();
        return n;
    }
    int sync() override {
        flushWhole();
        return 0;
    }

private:
    // Only whole UTF-8 sequences are converted; a sequence cut between two
    // writes waits for its end.
    void flushWhole() {
        size_t end = pending_.size();
        size_t back = 0;
        while (back < 3 && back < end && (static_cast<unsigned char>(pending_[end - 1 - back]) & 0xC0) == 0x80) ++back;
        if (back < end) {
            unsigned char lead = static_cast<unsigned char>(pending_[end - 1 - back]);
            size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (need > back + 1) end -= back + 1;
        }
        std::wstring wide = Widen(std::string_view(pending_).substr(0, end));
        const wchar_t* data = wide.data();
        size_t left = wide.size();
        while (left > 0) {
            DWORD written = 0;
            if (!WriteConsoleW(console_, data, DWORD(left), &written, nullptr) || written == 0) break;
            data += written;
            left -= written;
        }
        pending_.erase(0, end);
    }

    HANDLE console_;
    std::string pending_;
};

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

}  // namespace

void setUpStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Never freed: the streams flush through them after every static object
    // is gone, at the very end of the program.
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (isConsole(out)) std::cout.rdbuf(new ConsoleBuffer(out));
    if (isConsole(err)) std::cerr.rdbuf(new ConsoleBuffer(err));
}

}  // namespace tarnwick::cli
