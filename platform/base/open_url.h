// Opening a link with the system's handler: a web or mail address in the
// browser or mail program, a local file with the program registered for its
// type. The text is never handed to a shell.
#pragma once

#include <functional>
#include <string>

namespace palimpa {

enum TUrlKind : uint8_t {
  ukRefused = 0,  // not a link that may be opened
  ukWeb,          // http, https, ftp
  ukMail,         // mailto
  ukFile,         // an existing local file or folder that is not a program
};

// What ALink is, for the opener: a URL with one of the schemes above, or a
// path of an existing file (absolute, or a file: URL). Files that are
// programs (executable bits, desktop launchers) are refused: a click on a
// label must never run something.
TUrlKind ClassifyUrl(const std::u16string& ALink);

// Opens a link; false when it is refused or the system could not open it.
using TUrlOpener = std::function<bool(const std::u16string& ALink)>;

}  // namespace palimpa
