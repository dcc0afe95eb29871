// File access for the text storage: reading a file whole or in pieces, and
// saving that never destroys the old file on a failed write.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace palimpa {

// A failed file operation; the message names the file and the OS reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An open file read from its start.
class FileReader {
 public:
  explicit FileReader(const std::string& path);  // throws FileError
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  uint64_t Size() const { return size_; }
  // Reads up to n bytes; returns how many (0 at the end). Throws FileError.
  size_t Read(char* buf, size_t n);

 private:
  std::string path_;
  int fd_ = -1;
  uint64_t size_ = 0;
};

std::string ReadWholeFile(const std::string& path);

// Writes bytes as the new content of path. An existing file is replaced by
// writing a temporary file next to it, syncing it and renaming it over the
// file (a symbolic link is followed and its target replaced; mode, owner and
// group are kept where allowed). When the folder is not writable or the file
// has several hard links, the file is written in place. Throws FileError with
// the OS message; on failure the old file is left as it was (except for an
// in-place write that fails midway).
void SaveFileSafely(const std::string& path, std::string_view bytes);

// The same with the content made piece by piece: source points piece at its
// next bytes (valid until it is called again) and returns false with the
// last piece.
using ContentSource = std::function<bool(std::string_view& piece)>;
void SaveFileSafely(const std::string& path, const ContentSource& source);

}  // namespace palimpa
