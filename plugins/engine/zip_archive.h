// Reading add-on zip archives (libzip): the list of entries with what is
// needed to judge them before anything is written, and extracting one entry
// into a folder the caller holds open.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

struct zip;

namespace palimpa {

struct TZipEntry {
  std::string Name;   // as stored, "/" between folders; a folder ends with "/"
  uint64_t Size = 0;  // uncompressed bytes, as the central directory says
  bool IsFolder = false;
  // The file type bits of a Unix archiver (S_IFMT), 0 when the archive has
  // none; S_IFLNK marks a symbolic link.
  unsigned UnixType = 0;
  bool UnixExecutable = false;  // an x bit was set
  bool Encrypted = false;
  std::time_t ModTime = 0;
};

class TZipArchive {
 public:
  TZipArchive() = default;
  ~TZipArchive();
  TZipArchive(const TZipArchive&) = delete;
  TZipArchive& operator=(const TZipArchive&) = delete;

  // Opens and lists the archive; false (Error() says why) for a file that is
  // not a readable zip archive.
  bool Open(const std::string& path);
  const std::vector<TZipEntry>& Entries() const { return Entries_; }
  const std::string& Error() const { return Error_; }

  // Writes entry index into the new file fd (its data, nothing else). Stops
  // with false when the data is damaged or longer than the entry's size, or
  // when writing fails.
  bool ExtractTo(size_t index, int fd);

 private:
  zip* Zip_ = nullptr;
  std::vector<TZipEntry> Entries_;
  std::string Error_;
};

}  // namespace palimpa
