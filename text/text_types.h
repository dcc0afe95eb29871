// Types shared by the text storage and everything above it: line-end kinds,
// line states, change kinds, encodings, text points and caret arrays.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace palimpa {

enum TKwLineEnds : uint8_t { cEndNone = 0, cEndWin = 1, cEndUnix = 2, cEndMac = 3 };

enum TKwLineEditState : uint8_t {
  cEditStateNone = 0,
  cEditStateChanged = 1,
  cEditStateAdded = 2,
  cEditStateSaved = 3,
};

enum TKwLineChangeKind : uint8_t {
  cLineChangeEdited = 0,
  cLineChangeAdded = 1,
  cLineChangeDeleted = 2,
  cLineChangeAllCleared = 3,
};

enum TKwTextEncoding : uint8_t {
  cTextEncAnsi = 0,
  cTextEncUtf8 = 1,
  cTextEncUtf16LE = 2,
  cTextEncUtf16BE = 3,
};

// Line-end strings (UTF-16) and the short names drawn at line ends, indexed by
// TKwLineEnds.
inline constexpr std::array<std::u16string_view, 4> cLineEndStrings = {u"", u"\r\n", u"\n", u"\r"};
inline constexpr std::array<std::string_view, 4> cLineEndNiceNames = {"", "win", "un", "mac"};

// A point of the text: X is the column (UTF-16 units), Y the line, both from 0.
struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A rectangle in pixels; Right and Bottom are exclusive.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

// Carets as pairs: item 2k = (PosX, PosY) of caret k, item 2k+1 = (EndX, EndY).
using TKwPointArray = std::vector<TPoint>;

}  // namespace palimpa
