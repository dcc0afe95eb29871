// Line parts: the coloured segments of one painted row (offset, length,
// colours, font style, borders), and the operations that lay one part over
// an array of them.
#pragma once

#include <array>
#include <cstdint>

#include "editor/editor_types.h"
#include "editor/markers.h"
#include "platform/base/graphics.h"

namespace palimpa {

struct TKwLinePart {
  int32_t Offset = 0;  // first character, 0-based, from the start of the calculated piece
  int32_t Len = 0;     // 0 ends the list
  TColor ColorFont = 0;
  TColor ColorBG = 0;  // clNone: none yet
  TColor ColorBorder = 0;
  bool FontBold = false;
  bool FontItalic = false;
  bool FontStrikeOut = false;
  TKwLineStyle BorderUp = cLineStyleNone;
  TKwLineStyle BorderDown = cLineStyleNone;
  TKwLineStyle BorderLeft = cLineStyleNone;
  TKwLineStyle BorderRight = cLineStyleNone;
  friend bool operator==(const TKwLinePart&, const TKwLinePart&) = default;
};

// The parts of a row, in order of Offset without overlap; the first part
// with Len 0 ends the list. Invariant: every entry after the terminating one
// is all zero as well, so clearing only touches the used entries and a
// cleared array is all zero. Writers append in order.
class TKwLineParts {
 public:
  static constexpr int cMaxParts = 1000;
  // No operation produces more parts than this (the last slot stays the
  // terminator).
  static constexpr int cMaxFilled = 999;

  TKwLinePart& operator[](int N) { return FItems[N]; }
  const TKwLinePart& operator[](int N) const { return FItems[N]; }
  // The number of parts before the first one with Len 0.
  int Count() const;
  // Zeroes the used entries (and the terminator).
  void Clear();
  // Appends when the list holds fewer than cMaxFilled parts and ALen > 0;
  // returns whether it did.
  bool Append(const TKwLinePart& APart);
  // Copies the used entries of another array and zeroes the rest that this
  // one used.
  void Assign(const TKwLineParts& AOther);

 private:
  std::array<TKwLinePart, cMaxParts> FItems{};
};

// A part held by an attribute marker (links, plug-in attributes).
class TKwLinePartClass : public TKwMarkerData {
 public:
  TKwLinePart Data;
};

// Finds the part holding the character AOffset: AIndex is its index (or the
// append position right after the last part), AOffsetInPart the offset in
// it; AIndex -1 when the offset lies before the first part or between parts.
void DoPartFind(const TKwLineParts& AParts, int AOffset, int& AIndex, int& AOffsetInPart);
// Lays APart over the array. With AKeepFontStyles (the selection) the
// covered parts keep their styles and borders and take APart's colours;
// without it (attributes) APart replaces what it covers. False, and nothing
// changed, when APart cannot be placed.
bool DoPartInsert(TKwLineParts& AParts, TKwLinePart APart, bool AKeepFontStyles);
// Gives every part the background AColor: all of them with AForceColor,
// otherwise only those without one.
void DoPartSetColorBG(TKwLineParts& AParts, TColor AColor, bool AForceColor);
// Fills holes between parts, and the tail up to ACount characters, with
// parts of AColorFont on AColorBG, so that every character is drawn and can
// be selected.
void DoPartsFillGaps(TKwLineParts& AParts, int ACount, TColor AColorFont, TColor AColorBG);

}  // namespace palimpa
