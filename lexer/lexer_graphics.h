// Colour, font and pen values that lexer styles and block rules store. They
// are plain values: nothing in the lexer engine draws.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/font.h"
#include "platform/base/graphics.h"
#include "platform/base/system_colors.h"

namespace palimpa {

// Colours are the platform's (graphics.h): 0x00BBGGRR, clNone for no
// colour, and the platform's system colours (system_colors.h), resolved when
// painting. Lexer files name system colours by the class library's numbers;
// lexer_idents.h converts between the two when reading and writing, so
// files keep their bytes while everything in memory paints as it reads.
inline constexpr TColor cColorNone = clNone;
inline constexpr TColor cColorDefault = clDefault;
inline constexpr TColor cColorSysHighlight = clHighlight;
inline constexpr TColor cColorSysHighlightText = clHighlightText;
inline constexpr TColor cColorSysWindowText = clWindowText;
inline constexpr TColor cColorBlack = clBlack;

// Font character sets by their numbers; 1 is the default set.
inline constexpr int cCharsetAnsi = 0;
inline constexpr int cCharsetDefault = 1;

// Font styles are the platform's bit set (font.h: fsBold, fsItalic,
// fsUnderline, fsStrikeOut).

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
// The pen's mode and style as lexer files store them (the class library's
// full sets; the platform canvas has only the few it draws, under the same
// short names, so these are scoped).
enum class TvdPenMode : uint8_t {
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
enum class TvdPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psInsideFrame, psPattern, psClear };

struct TvdPen {
  TColor Color = cColorBlack;
  bool Cosmetic = true;
  TPenEndCap EndCap = pecRound;
  TPenJoinStyle JoinStyle = pjsRound;
  TvdPenMode Mode = TvdPenMode::pmCopy;
  TvdPenStyle Style = TvdPenStyle::psSolid;
  int Width = 1;

  friend bool operator==(const TvdPen&, const TvdPen&) = default;
};

}  // namespace palimpa
