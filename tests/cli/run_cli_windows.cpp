/*
 * Does the same job with Win32 calls: inheritable file handles become the child's standard
 * streams, and the arguments are joined into the single command line that CreateProcessW takes.
 * Quoting therefore has to be undone exactly by the child's own parser. The files have fixed names
 * in a folder per process id, so calls within one process must not overlap.
 */
#include <windows.h>

#include <fstream>
#include <sstream>

#include "common/wide_text.h"
#include "run_cli.h"

namespace tarnwick::cli::testing {
namespace {

// One argument as the C runtime's command-line parser reads it back.
std::wstring asArgument(const std::wstring& arg) {
    // An empty argument must be quoted too, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    for (size_t i = 0;; ++i) {
        size_t slashes = 0;
        while (i < arg.size() && arg[i] == L'\\') ++i, ++slashes;
        if (i == arg.size()) {
            out.append(slashes * 2, L'\\');
            break;
        }
        if (arg[i] == L'"') {
            // Before a quote, double the backslashes and add one for the quote itself: one
            // backslash and a quote become three backslashes and a quote.
            out.append(slashes * 2 + 1, L'\\');
        } else {
            // Backslashes before any other character are literal and stay as they are.
            out.append(slashes, L'\\');
        }
        out += arg[i];
    }
    return out + L"\"";
}

HANDLE inheritable(const std::filesystem::path& path, DWORD access, DWORD disposition) {
    // TRUE marks the handle as inheritable; without it the child could not use it as a standard
    // stream.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.wstring().c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::filesystem::path scratchFolder() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tarnwick-cli-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(dir);
    return dir;
}

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Outcome runCli(const std::vector<std::string>& arguments, const std::string& input, const std::string& stdoutPath) {
    const std::filesystem::path dir = scratchFolder();
    std::ofstream(dir / "in", std::ios::binary) << input;
    HANDLE in = inheritable(dir / "in", GENERIC_READ, OPEN_EXISTING);
    const std::filesystem::path outPath = stdoutPath.empty() ? dir / "out" : pathOf(stdoutPath);
    HANDLE out = inheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE err = inheritable(dir / "err", GENERIC_WRITE, CREATE_ALWAYS);

    std::wstring program = Widen(TARNWICK_CLI);
    std::wstring commandLine = asArgument(program);
    for (const std::string& arg : arguments) commandLine += L" " + asArgument(Widen(arg));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    Outcome r;
    // CreateProcessW may write into the command line, so it gets a mutable buffer. The TRUE passes
    // the inheritable handles on. If the start fails, status keeps its initial -1.
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        if (GetExitCodeProcess(process.hProcess, &code)) r.status = int(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    r.out = stdoutPath.empty() ? slurp(dir / "out") : "";
    r.err = slurp(dir / "err");
    return r;
}

}  // namespace tarnwick::cli::testing
