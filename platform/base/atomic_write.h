// The one writer of the program's own files (settings, themes, styles, keys,
// histories, session): the safe save of file_access with the file mode a
// newly created file gets, and the creation of private folders.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/file_access.h"

namespace palimpa {

struct TAtomicWriteOptions {
  // Mode of a file that does not exist yet; unset: 0666 less the umask. An
  // existing file keeps its own mode, owner and group.
  std::optional<mode_t> NewFileMode;
};

// Files that hold what the user typed or opened (session, histories) are
// readable by their owner only.
inline constexpr mode_t cPrivateFileMode = 0600;
// The settings folder, for the same reason.
inline constexpr mode_t cPrivateFolderMode = 0700;

// Writes bytes as the whole new content of path (SaveFileSafely: a temporary
// file in the same folder, synced and renamed over the old file, with the
// in-place fallbacks). Throws FileError; on failure the old file is as it
// was and no new file is left behind.
void AtomicWriteFile(const std::string& APath, std::string_view ABytes, const TAtomicWriteOptions& AOptions = {});
void AtomicWriteFile(const std::string& APath, const ContentSource& ASource, const TAtomicWriteOptions& AOptions = {});

// Creates the folder and its missing parents; the levels it creates get
// AMode (less nothing: the umask does not widen a private folder). True
// when the folder exists afterwards. An existing folder keeps its mode.
bool EnsureFolder(const std::string& APath, mode_t AMode = 0777);

}  // namespace palimpa
