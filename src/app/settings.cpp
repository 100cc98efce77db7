/*
 * Reads the settings file into a PageSettings and writes it back. A read runs through
 * settingsBytes, the byte-order mark check, the decoder and pageSettingsFromDecoded; the first
 * step that fails leaves the defaults and a reason. SettingsStore::load reports that reason and
 * answers the settings alone, while save also puts its error in the result. Saves share a lock;
 * loads take none and rely on the file being replaced whole.
 */
#include "app/settings.h"

#include <filesystem>
#include <system_error>

#include "app/byte_order_mark.h"
#include "app/files.h"
#include "app/read_file.h"
#include "common/diagnostics.h"
#include "schema/jsonvalue.h"

namespace tarnwick::app {
namespace {

std::filesystem::path nativePath(const std::string& utf8) {
    // Goes through a u8string because path takes plain chars to be in the native narrow encoding,
    // which on Windows need not be UTF-8.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string causeOf(const std::error_code& failed) {
    std::string cause = failed.message();
    if (!cause.empty() && cause[0] >= 'A' && cause[0] <= 'Z') cause[0] = char(cause[0] - 'A' + 'a');
    return cause;
}

// The file's bytes, nullopt when there is no file, or why it cannot be used.
// A folder, a pipe or a device under that name is never read: a pipe would
// hold the page's start up for good.
Result<std::optional<std::string>> settingsBytes(const std::string& path) {
    std::error_code failed;
    const std::filesystem::file_status status = std::filesystem::status(nativePath(path), failed);
    // Tested before failed, since status may set the error code for a missing file too, and that
    // is no error here.
    if (status.type() == std::filesystem::file_type::not_found) return std::optional<std::string>();
    if (failed) return Error::io(path + ": " + causeOf(failed));
    if (status.type() != std::filesystem::file_type::regular) return Error::io(path + ": not an ordinary file");
    Result<std::string> bytes = ReadWholeFile(path);
    if (!bytes.ok()) return bytes.error();
    // Exactly 65536 bytes still pass; one more is refused as "larger than 64 KB".
    if (bytes->size() > kMaxSettingsBytes) {
        return Error::io(path + ": larger than " + std::to_string(kMaxSettingsBytes / 1024) + " KB");
    }
    return std::optional<std::string>(std::move(bytes.value()));
}

void report(const std::string& line) { Diagnose(line); }

}  // namespace

SettingsRead readSettingsFile(const std::string& path) {
    SettingsRead read;
    Result<std::optional<std::string>> bytes = settingsBytes(path);
    if (!bytes.ok()) {
        read.ignored = bytes.error();
        return read;
    }
    if (!bytes.value()) return read;
    // An editor may have put a byte-order mark in front.
    const std::string_view text = withoutByteOrderMark(std::string_view(*bytes.value()));
    Result<schema::DecodedDocument> doc = schema::decodeJSON(text);
    if (!doc.ok()) {
        read.ignored = Error(ErrorKind::Parse, path + ": not JSON: " + doc.error().text());
        return read;
    }
    std::optional<PageSettings> settings = pageSettingsFromDecoded(doc.value(), doc->root, /*strict=*/false);
    // With strict off a wrongly typed key is skipped, so nullopt can only mean that the root is
    // not an object.
    if (!settings) {
        read.ignored = Error(ErrorKind::Parse, path + ": not a JSON object");
        return read;
    }
    read.settings = std::move(*settings);
    return read;
}

Result<void> writeSettingsFile(const std::string& folder, const PageSettings& settings) {
    Result<void> made = makeFolders(folder);
    if (!made.ok()) return made.error();
    return replaceFileContent(settingsFilePath(folder), toJson(settings) + "\n");
}

LoadSettingsResult SettingsStore::load() const {
    LoadSettingsResult result;
    // Having no folder is not reported here; save answers and reports that error.
    if (!folder_.ok()) return result;
    SettingsRead read = readSettingsFile(settingsFilePath(folder_.value()));
    if (read.ignored) report("settings file ignored: " + read.ignored->text());
    result.Settings = std::move(read.settings);
    return result;
}

SaveSettingsResult SettingsStore::save(const PageSettings& settings) const {
    // Held across the write as well as the bookkeeping, so lastReported_ follows the order in
    // which the saves really ran.
    std::lock_guard lock(saving_);
    Result<void> written =
        folder_.ok() ? writeSettingsFile(folder_.value(), settings) : Result<void>(folder_.error());
    SaveSettingsResult result;
    if (written.ok()) {
        result.Saved = true;
        // A success forgets the cause, so the same failure is reported afresh if it returns: fail,
        // fail, success, fail gives two lines.
        lastReported_.clear();
        return result;
    }
    setFailure(result, written.error());
    if (result.Error != lastReported_) report("settings not saved: " + result.Error);
    lastReported_ = result.Error;
    return result;
}

}  // namespace tarnwick::app
