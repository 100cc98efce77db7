// Writing the one file the user picked in a dialog (reading is in
// app/read_file.h). Errors name the path and the cause, in the form
// "write /a/b.json: permission denied".
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace tarnwick::app {

// Replaces the file's content without ever leaving it empty or cut: the bytes
// go to a new file beside it, reach the disk, and only then take the old
// file's place. On failure the old file is untouched and nothing is left
// behind. A symbolic link keeps pointing where it did: the file it points to
// is the one replaced. What else the old file keeps:
// - POSIX: its mode and, where allowed, its owner (a new file gets mode
//   0644); the replacement is a new file (a new inode) renamed over it.
// - Windows: the file is replaced in place (ReplaceFileW), so it keeps its
//   identity, creation time, attributes (hidden, say) and permissions; a new
//   file is moved into place with write-through. A swap refused because
//   another program (a virus scanner) briefly holds either file is tried
//   again for about a second before the save fails; a read-only file is
//   never replaced.
// Fails with: io.
Result<void> replaceFileContent(const std::string& path, std::string_view content);

// An Error unless path names an ordinary file: not a folder, a pipe or a
// device, which a read would wait on or never finish. For paths the program
// did not get from a dialog. Fails with: io.
Result<void> ordinaryFile(const std::string& path);

// The last element of a slash-separated path; trailing slashes do not count.
std::string lastPathElement(std::string_view path);

// The folder a file's path names it in: the path without its last element
// ("/" for a file at the root, "C:\\" on Windows for one at a drive's), or ""
// for a bare name.
std::string folderOfPath(std::string_view path);

}  // namespace tarnwick::app
