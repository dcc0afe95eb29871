// Name checks and the working folder of add-on installation.
#include "plugins/engine/addon_files.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "plugins/engine/python_text.h"

namespace palimpa {

bool IsSafeArchiveEntryName(std::string_view name) {
  // Only one slash is dropped: "docs/" is checked as "docs", while "docs//" still ends in an empty
  // part.
  if (!name.empty() && name.back() == '/') name.remove_suffix(1);
  return IsRelativeFolderPath(name);
}

bool IsValidPluginSubdir(std::string_view subdir) { return subdir != "palimpa" && IsPythonIdentifier(subdir); }

bool IsValidDataSubdir(std::string_view subdir) { return IsRelativeFolderPath(subdir); }

TPrivateTempFolder::TPrivateTempFolder(const std::string& parent) {
  Template_ = (parent.empty() ? std::string("/tmp") : parent) + "/palimpa_XXXXXX";
  // mkdtemp overwrites the six X characters in place, so it needs a writable, NUL-terminated copy.
  // Template_ keeps the pattern for an error text when no folder could be made and Path_ stays
  // empty.
  std::vector<char> buffer(Template_.begin(), Template_.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data())) Path_ = buffer.data();
}

TPrivateTempFolder::~TPrivateTempFolder() {
  if (Path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(Path_, ec);  // removes links, never what they point to
}

}  // namespace palimpa
