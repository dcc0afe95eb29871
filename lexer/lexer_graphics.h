// Colour, font and pen values that lexer styles and block rules store. They
// are plain values: nothing in the lexer engine draws.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace palimpa {

// A colour in the class library's form: red in the low byte (0x00BBGGRR);
// values with the high bit set (0x80000000 | n) are system colours resolved
// when painting; cColorNone stands for no colour.
using TColor = int32_t;
inline constexpr TColor cColorNone = 0x1FFFFFFF;
inline constexpr TColor cColorDefault = 0x20000000;
inline constexpr TColor cColorSysHighlight = static_cast<TColor>(0x8000000D);
inline constexpr TColor cColorSysHighlightText = static_cast<TColor>(0x8000000E);
inline constexpr TColor cColorSysWindowText = static_cast<TColor>(0x80000008);
inline constexpr TColor cColorBlack = 0x000000;

// Font character sets by their numbers; 1 is the default set.
inline constexpr int cCharsetAnsi = 0;
inline constexpr int cCharsetDefault = 1;

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;  // bit set of TFontStyle

enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };
enum TFontQuality : uint8_t {
  fqDefault,
  fqDraft,
  fqProof,
  fqNonAntialiased,
  fqAntialiased,
  fqCleartype,
  fqCleartypeNatural
};

// Screen resolution at which font sizes (points) and heights (pixels) convert.
inline constexpr int cFontDpi = 96;

struct TvdFont {
  // The values a font has before anybody sets it; a lexer file stores only
  // what differs from them.
  static constexpr TColor cDefaultColor = cColorSysWindowText;
  static constexpr int cDefaultHeight = 0;
  static constexpr const char* cDefaultName = "default";

  int CharSet = cCharsetDefault;
  TColor Color = cDefaultColor;
  // Negative: the character height in pixels; 0: the system's size.
  int Height = cDefaultHeight;
  std::string Name = cDefaultName;
  int Orientation = 0;
  TFontPitch Pitch = fpDefault;
  TFontQuality Quality = fqDefault;
  TFontStyles Style = 0;

  int Size() const;
  void SetSize(int points);

  friend bool operator==(const TvdFont&, const TvdFont&) = default;
};

enum TPenEndCap : uint8_t { pecRound, pecSquare, pecFlat };
enum TPenJoinStyle : uint8_t { pjsRound, pjsBevel, pjsMiter };
enum TPenMode : uint8_t {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psInsideFrame, psPattern, psClear };

struct TvdPen {
  TColor Color = cColorBlack;
  bool Cosmetic = true;
  TPenEndCap EndCap = pecRound;
  TPenJoinStyle JoinStyle = pjsRound;
  TPenMode Mode = pmCopy;
  TPenStyle Style = psSolid;
  int Width = 1;

  friend bool operator==(const TvdPen&, const TvdPen&) = default;
};

}  // namespace palimpa
