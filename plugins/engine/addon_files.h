// The file side of add-on installation, built so that nothing an archive
// says can write outside the folders it is installed into: checks of entry
// names and install.inf values, and folder walks that refuse symbolic links
// (every step below a trusted folder is opened relative to its parent with
// O_NOFOLLOW, so no link planted anywhere can redirect a write).
#pragma once

#include <string>
#include <string_view>

namespace palimpa {

// An archive entry name that can only name a place inside the folder it is
// extracted into: not empty, relative, "/" between parts (a backslash is
// refused, archives made on Windows use it to climb out), no empty, "." or
// ".." part (a folder entry's one trailing "/" aside), no NUL, no drive letter.
bool IsSafeArchiveEntryName(std::string_view name);
// A plug-in's subdir: one Python name (it is the module name), not "palimpa",
// the support package every plug-in imports.
bool IsValidPluginSubdir(std::string_view subdir);
// A data add-on's subdir: one or more parts separated by "/", each neither
// empty, "." nor "..", no backslash, no NUL, not absolute.
bool IsValidDataSubdir(std::string_view subdir);
// A file name without any folder part: not empty, no "/" or "\", no NUL, not
// "." or "..".
bool IsPlainFileName(std::string_view name);

// Writes all of data to fd (retrying short writes); false when writing fails.
bool WriteAllBytes(int fd, const char* data, size_t size);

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

// One of the program's own folders (its path is trusted), created with its
// parents when missing.
TFolderHandle OpenProgramFolder(const std::string& path);
// The folder at a relative path below parent, each part opened without
// following links; missing parts are created (mode 0755 under the umask) when
// create is set. An invalid handle when any part is a link or not a folder.
TFolderHandle OpenFolderBelow(const TFolderHandle& parent, std::string_view relative, bool create);

// Copies every regular file of the source tree (an extracted add-on) to the
// same relative place below target, replacing existing files (each written
// beside its name and renamed over it, so an existing link is replaced, not
// followed). Copies get mode 0644, or 0755 when the source was executable,
// and keep their modification time; links and special files in the source
// are skipped. error names what failed.
bool CopyAddonTree(const std::string& source, const TFolderHandle& target, std::string& error);
// Copies one regular file into the folder under the name; false when the
// source is not a regular file or writing fails.
bool CopyFileInto(const std::string& source, const TFolderHandle& folder, const std::string& name);

// A private working folder ("palimpa_" and six random characters, mode 0700)
// inside parent, removed with everything in it when the object goes.
class TPrivateTempFolder {
 public:
  explicit TPrivateTempFolder(const std::string& parent);
  ~TPrivateTempFolder();
  TPrivateTempFolder(const TPrivateTempFolder&) = delete;
  TPrivateTempFolder& operator=(const TPrivateTempFolder&) = delete;
  bool IsValid() const { return !Path_.empty(); }
  const std::string& Path() const { return Path_; }
  const std::string& Template() const { return Template_; }

 private:
  std::string Template_;
  std::string Path_;
};

}  // namespace palimpa
