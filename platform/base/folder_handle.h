// Folders opened as handles, and files written into them, so that no link
// planted below a trusted folder can redirect a write: every step below it is
// opened relative to its parent without following links, and a file is
// written beside its name and renamed over it, replacing whatever stood there
// (a file or a link) instead of writing through it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace palimpa {

// An open folder, closed with the object.
class TFolderHandle {
 public:
  TFolderHandle() = default;
  explicit TFolderHandle(int fd) : Fd_(fd) {}
  ~TFolderHandle();
  TFolderHandle(TFolderHandle&& other) noexcept;
  TFolderHandle& operator=(TFolderHandle&& other) noexcept;
  TFolderHandle(const TFolderHandle&) = delete;
  TFolderHandle& operator=(const TFolderHandle&) = delete;
  int Fd() const { return Fd_; }
  explicit operator bool() const { return Fd_ >= 0; }

 private:
  int Fd_ = -1;
};

// Relative path components separated by "/", none of them empty, "." or ".."; no
// backslash, no NUL, no drive letter.
bool IsRelativeFolderPath(std::string_view path);
// A file name without any folder part: not empty, no "/" or "\", no NUL, not
// "." or "..".
bool IsPlainFileName(std::string_view name);

// One of the program's own folders (its path is trusted), created with its
// parents when missing.
TFolderHandle OpenProgramFolder(const std::string& path);
// The folder at a relative path below parent, each part opened without
// following links; missing components are created (mode 0755 under the umask) when
// create is set. An invalid handle when any part is a link or not a folder.
TFolderHandle OpenFolderBelow(const TFolderHandle& parent, std::string_view relative, bool create);

// Writes all of data to fd (retrying short writes); false when writing fails.
bool WriteAllBytes(int fd, const char* data, size_t size);
// Copies one regular file into the folder under the name, replacing what
// stood there; the copy gets mode 0644, or 0755 when the source was
// executable (never set-id bits or others' write rights), and keeps its
// modification time. False when the source is not a regular file or writing
// fails (nothing is left behind then).
bool CopyFileInto(const std::string& source, const TFolderHandle& folder, const std::string& name);

}  // namespace palimpa
