// Changing a tab's encoding and line ends from the commands and menus.
#pragma once

#include <string>

namespace palimpa {

class TEditorFrame;

// The encoding name a "change encoding" command sets; empty for other codes.
std::string EncodingNameOfCommand(int ACode);
// Whether the command reloads the file in the encoding.
inline bool IsEncodingReloadCommand(int ACode) { return ACode >= 2750 && ACode <= 2778; }

// Sets the frame's encoding; without reload the text is marked modified so
// the next save writes it in the new encoding, with reload the file is read
// again in it. Returns the status message, empty when nothing changed.
std::string SetFrameEncoding(TEditorFrame& AFrame, const std::string& AName, bool AReload);

}  // namespace palimpa
