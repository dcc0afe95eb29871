// The file side of add-on installation, built so that nothing an archive
// says can write outside the folders it is installed into: checks of entry
// names and install.inf values (the folders themselves are walked through
// handles that refuse links, platform/base/folder_handle.h), and the private
// working folder an archive is unpacked into.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/folder_handle.h"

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
