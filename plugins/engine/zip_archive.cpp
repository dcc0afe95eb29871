// Add-on zip archives through libzip.
#include "plugins/engine/zip_archive.h"

#include <sys/stat.h>
#include <zip.h>

#include "plugins/engine/addon_files.h"

namespace palimpa {

// Lists a zip archive's entries up front and later streams single entries to a file descriptor.
// Open fills Entries_ in archive order, so a position in that list is also the index ExtractTo
// passes to libzip. ExtractTo needs a successful Open and an index below Entries().size(). The
// handle stays open between calls, even after a listing error, and is released here by
// zip_discard, which writes nothing back.
TZipArchive::~TZipArchive() {
  if (Zip_) zip_discard(Zip_);
}

bool TZipArchive::Open(const std::string& path) {
  int code = 0;
  Zip_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!Zip_) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    Error_ = zip_error_strerror(&error);
    zip_error_fini(&error);
    return false;
  }
  const zip_int64_t count = zip_get_num_entries(Zip_, 0);
  if (count < 0) {
    Error_ = "cannot list the archive";
    return false;
  }
  Entries_.reserve(static_cast<size_t>(count));
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    // The size must be present because ExtractTo uses it as its limit.
    if (zip_stat_index(Zip_, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
        !(st.valid & ZIP_STAT_SIZE)) {
      Error_ = "cannot read entry " + std::to_string(i);
      return false;
    }
    TZipEntry e;
    e.Name = st.name;
    e.Size = st.size;
    e.IsFolder = !e.Name.empty() && e.Name.back() == '/';
    e.Encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    if (st.valid & ZIP_STAT_MTIME) e.ModTime = st.mtime;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(Zip_, static_cast<zip_uint64_t>(i), 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
      // Unix archivers keep the file mode in the upper 16 bits: 0x81ED0000 gives octal 100755, a
      // regular file with x bits set.
      const unsigned mode = attributes >> 16;
      e.UnixType = mode & S_IFMT;
      e.UnixExecutable = (mode & 0111) != 0;
    }
    Entries_.push_back(std::move(e));
  }
  return true;
}

bool TZipArchive::ExtractTo(size_t index, int fd) {
  zip_file_t* file = zip_fopen_index(Zip_, index, 0);
  if (!file) return false;
  const uint64_t limit = Entries_[index].Size;
  uint64_t written = 0;
  bool ok = true;
  char buffer[64 * 1024];
  for (;;) {
    const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
    if (n < 0) {
      ok = false;  // damaged data (the CRC check fails here too)
      break;
    }
    if (n == 0) break;
    written += static_cast<uint64_t>(n);
    // The total is checked before writing, so a block that passes the limit is not written at all.
    // Blocks written earlier stay in fd after a failure.
    if (written > limit || !WriteAllBytes(fd, buffer, static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  if (zip_fclose(file) != 0) ok = false;
  return ok;
}

}  // namespace palimpa
