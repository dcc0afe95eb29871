// Enumerations, records and flags of the editor control that its options,
// painting and commands share.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/graphics.h"
#include "platform/base/scroll_info.h"

namespace palimpa {

class TKwSynGapItem;

enum TKwSynWrapMode : uint8_t { cWrapOff = 0, cWrapOn, cWrapAtMargin };

enum TKwFoldStyle : uint8_t {
  cFoldHereWithDots = 0,
  cFoldHereWithTruncatedText,
  cFoldFromEndOfLine,
  cFoldFromEndOfLineAlways,
  cFoldFromNextLine,
};

enum TKwSynCaretShape : uint8_t {
  cCaretShapeFull = 0,
  cCaretShapeVertPixels1,
  cCaretShapeVertPixels2,
  cCaretShapeVertPixels3,
  cCaretShapeVertPixels4,
  cCaretShapeVertPercents10,
  cCaretShapeVertPercents15,
  cCaretShapeVertPercents20,
  cCaretShapeVertPercents25,
  cCaretShapeVertPercents30,
  cCaretShapeVertPercents35,
  cCaretShapeVertPercents40,
  cCaretShapeVertPercents50,
  cCaretShapeHorzPixels1,
  cCaretShapeHorzPixels2,
  cCaretShapeHorzPixels3,
  cCaretShapeHorzPixels4,
  cCaretShapeHorzPixels5,
  cCaretShapeHorzPercents10,
  cCaretShapeHorzPercents15,
  cCaretShapeHorzPercents20,
  cCaretShapeHorzPercents25,
  cCaretShapeHorzPercents30,
  cCaretShapeHorzPercents35,
  cCaretShapeHorzPercents40,
  cCaretShapeHorzPercents50,
  cCaretShapeFrameFull,
};

enum TKwPasteCaret : uint8_t {
  cPasteCaretNoChange = 0,
  cPasteCaretLeftBottom,
  cPasteCaretRightBottom,
  cPasteCaretRightTop,
  cPasteCaretColumnLeft,
  cPasteCaretColumnRight,
};

enum TKwLineStyle : uint8_t {
  cLineStyleNone = 0,
  cLineStyleSolid,
  cLineStyleDash,
  cLineStyleSolid2px,
  cLineStyleDotted,
  cLineStyleRounded,
  cLineStyleWave,
};

enum TKwGutterIconsKind : uint8_t { cGutterIconsPlusMinus = 0, cGutterIconsTriangles };
enum TKwSynNumbersStyle : uint8_t { cNumbersAll = 0, cNumbersNone, cNumbersEach10th, cNumbersEach5th };
enum TKwPageUpDownSize : uint8_t { cPageSizeFull = 0, cPageSizeFullMinus1, cPageSizeHalf };
enum TKwAutoIndentKind : uint8_t { cIndentAsIs = 0, cIndentSpaces, cIndentTabsSpaces, cIndentTabsOnly };
enum TKwAlignment : uint8_t { taLeftJustify = 0, taRightJustify, taCenter };

// What a click on a gap between lines gives (ClientPosToCaretPos).
enum TKwGapClickMode : uint8_t {
  cGapClickPlain = 0,         // the row above the gap, at the point's x
  cGapClickLineEndAbove = 1,  // the end of the row above the gap
  cGapClickNextLine = 2,      // the row below the gap, at the point's x
};

struct TKwPosDetails {
  // The point lies right of the text of a row that continues on the next row.
  bool EndOfWrappedLine = false;
  const TKwSynGapItem* OnGapItem = nullptr;
  // The point relative to the gap (its picture's left edge, or the text
  // area's left edge without picture; the gap's top).
  TPixelPoint OnGapPos;
};

// Scroll state in the editor's units (columns, wrap rows).
struct TKwSynScrollInfo {
  int32_t NMin = 0;
  int32_t NMax = 1;
  int32_t NPage = 1;
  int32_t NPos = 0;
  int32_t NPosLast = 0;

  void Reset() {
    NMin = 0;
    NMax = 1;
    NPage = 1;
    NPos = 0;
  }
  bool SameAs(const TKwSynScrollInfo& B) const {
    return NMin == B.NMin && NMax == B.NMax && NPage == B.NPage && NPos == B.NPos;
  }
};

// Bits of PaintFlags.
using TKwPaintFlags = uint32_t;
inline constexpr TKwPaintFlags cPaintFlagBitmap = 0x1;       // repaint the whole picture
inline constexpr TKwPaintFlags cPaintFlagScrollbars = 0x2;   // recompute scroll infos after painting
inline constexpr TKwPaintFlags cPaintFlagCaretCoords = 0x4;  // recompute caret pixel positions
inline constexpr TKwPaintFlags cPaintFlagCaretBlink = 0x8;   // toggle the carets

// Indexes of the gutter bands.
inline constexpr int GutterBandBookmarks = 0;
inline constexpr int GutterBandNumbers = 1;
inline constexpr int GutterBandStates = 2;
inline constexpr int GutterBandFolding = 3;
inline constexpr int GutterBandSeparator = 4;
inline constexpr int GutterBandEmpty = 5;

// Width and height of the editor's own scroll bars (a unit-level setting
// that a theme may change before editors are created) and their border.
inline int ScrollbarWidth = 14;
inline int ScrollbarBorderSize = 0;

// The word before the line number in the hint shown while the thumb of the
// vertical scroll bar is dragged; the application replaces it when it
// translates its interface.
inline std::u16string MsgScrollHintLine = u"Line";
// Painted while painting is locked; also replaced by a translation.
inline std::u16string MsgEditorWait = u"Wait...";

// A scroll message: from a platform scroll bar (Msg cScrollMsgPlatform) or
// built by the editor for its own bars (Msg cScrollMsgOwnBar).
inline constexpr uint32_t cScrollMsgOwnBar = 0;
inline constexpr uint32_t cScrollMsgPlatform = 1;
struct TKwScrollMessage {
  uint32_t Msg = cScrollMsgPlatform;
  TScrollCode ScrollCode = scrEndScroll;
  int32_t Pos = 0;
};

}  // namespace palimpa
