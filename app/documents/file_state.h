// What the program remembers of one document between runs (lexer, encoding,
// view options, folded ranges, tab colour, caret, bookmarks) and its form in
// JSON: the members of one object, the same in the per-file history and in
// each tab of a session. Plain data, so readers can be tested and fuzzed
// without an editor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/json_config.h"

namespace palimpa {

struct TFileState {
  std::string Lexer;  // empty: none
  std::string Enc;    // an encoding name of the frame
  int Top = 0;        // top line, from 0
  int WrapMode = 0;
  bool ReadOnly = false;
  bool Ruler = false;
  bool Minimap = false;
  int TabSize = 8;
  bool TabSpaces = false;
  bool UnprintedShow = false;
  bool UnprintedSpaces = false;
  bool UnprintedEnds = false;
  bool UnprintedEndDetails = false;
  bool Nums = true;
  std::string Folded;              // start lines of folded ranges, each followed by ","
  uint32_t Color = 0x1FFFFFFF;     // tab colour; 0x1FFFFFFF: none
  bool HasCaret = false;           // written only when the editor has a caret
  int CaretX = 0, CaretY = 0;      // first caret
  int CaretX2 = -1, CaretY2 = -1;  // its selection end; -1, -1: none
  std::vector<int> Bookmarks;      // lines, ascending
  friend bool operator==(const TFileState&, const TFileState&) = default;
};

// Writes the members under APath in their fixed order.
void WriteFileState(TJsonConfig& AConfig, const TJsonKey& APath, const TFileState& AState);

// Reads the members under APath; nothing (no entry) when "top" is missing or
// below 0. A member that is missing or of an unusable type keeps the value
// of ACurrent, except the caret (0, 0, -1, -1) and the colour (none).
// Bookmark items that are no whole number of 0 or more are skipped; lines
// past the text are the caller's to skip.
std::optional<TFileState> ReadFileState(const TJsonConfig& AConfig, const TJsonKey& APath, const TFileState& ACurrent);

// Bookmark kinds that the state keeps (they come back as kind 1).
bool IsBookmarkKindSaved(int AKind);

}  // namespace palimpa
