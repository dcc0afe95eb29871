// Drawing procedures of the editor's painter: a row of text from its line
// parts with exact per-character advances, the unprinted marks (spaces,
// tabs, line ends, end of text, special characters by code), part borders
// in seven line styles, a dotted vertical line and the inverting rectangle
// of carets. With the settings of the unprinted marks.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "editor/line_parts.h"
#include "platform/base/canvas.h"

namespace palimpa {

class TKwSynEdit;

// Settings of the unprinted marks; the application sets them from its
// options before painting.
inline int OptUnprintedTabCharLength = 1;     // tab arrow length in cells
inline int OptUnprintedTabPointerScale = 22;  // arrow heads, percent of the cell height
inline int OptUnprintedEofCharLength = 1;     // end-of-text arrow length in cells
inline int OptUnprintedSpaceDotScale = 15;    // space dot, percent of the cell height
inline int OptUnprintedEndDotScale = 30;      // line-end dot, percent of the cell height
inline int OptUnprintedEndFontScale = 80;     // line-end name, percent of the font size
inline int OptUnprintedEndFontDx = 3;         // line-end name offset in pixels
inline int OptUnprintedEndFontDy = 2;
inline bool OptUnprintedEndArrowOrDot = true;  // line end as a down arrow (else a dot)
inline int OptUnprintedEndArrowLength = 70;    // line-end arrow, percent of the cell height

// Right edges of the characters of a row, in pixels from the text start.
using TKwIntArray = std::vector<int32_t>;

// After a non-empty row is written. The sender is null: the text writer
// does not know the editor.
using TKwSynEditDrawLineEvent =
    std::function<void(TKwSynEdit* ASender, TCanvas& C, int AX, int AY, std::u16string_view AStr, TPixelPoint ACharSize,
                       const TKwIntArray& AExtent)>;

// Writes the short ASCII texts of gutters, rulers and line ends on a grid of
// the "0" width of the canvas font (the editor's fonts are monospaced),
// remembering that width per font instead of measuring and shaping every
// text; other texts go through the canvas as they are.
class TKwShortTextWriter {
 public:
  TSize Extent(TCanvas& C, std::u16string_view AText);
  // Opaque with a solid brush, like TCanvas::TextOut.
  void Out(TCanvas& C, int X, int Y, std::u16string_view AText);

 private:
  struct TDigit {
    TFont Key;  // name, size and style count
    TSize Extent;
  };
  std::vector<TDigit> FDigits;  // of "0", newest last
};

// Writes one row of text from its parts at (APosX, APosY). ACharsSkipped is
// the cell column the text starts at (for tab stops); text beyond
// AVisibleWidth pixels is not drawn. ATextWidth: the width of the whole
// text in pixels. AColorUnder: the colour the row already shows under the
// text, if known; parts of that background need not fill it again.
void CanvasTextOut(TCanvas& C, int APosX, int APosY, std::u16string_view AText, int ATabSize, TPixelPoint ACharSize,
                   bool AMainText, bool AShowUnprintedSpaces, TColor AColorUnprinted, TColor AColorHex,
                   int ACharsSkipped, const TKwLineParts& AParts, const TKwSynEditDrawLineEvent& ADrawEvent,
                   int ATextOffsetFromLine, int AVisibleWidth, int& ATextWidth, TColor AColorUnder = clNone);

// The pixel extent of "M" in the canvas font.
TPixelPoint GetCharSize(TCanvas& C);
// The width of a text in pixels by the cell model (in cells when
// ACharSize.X is 1).
int CanvasTextWidth(std::u16string_view AText, int ATabSize, TPixelPoint ACharSize);

// The line-end mark at APoint: the end's name with ADetails, else a down
// arrow or a dot in the cell. Nothing for an empty name.
void DoPaintUnprintedEol(TCanvas& C, std::u16string_view AStrEol, TPixelPoint APoint, TPixelPoint ACharSize,
                         TColor AColorFont, TColor AColorBG, bool ADetails, TKwShortTextWriter* AWriter = nullptr);
// A horizontal arrow in ARect, at most AArrowLen pixels long (0: the whole
// width).
void DoPaintUnprintedArrow(TCanvas& C, const TRect& ARect, TColor AColor, int AArrowLen, bool AToRight);
// A filled square of AScale percent of the rectangle's height, centred.
void DoPaintUnprintedDot(TCanvas& C, const TRect& ARect, TColor AColor, int AScale);
// A horizontal or vertical line from P1 to P2 in a style; AtDown makes the
// thick and curved styles lean up (or left).
void CanvasLineEx(TCanvas& C, TColor AColor, TKwLineStyle AStyle, bool AtDown, TPixelPoint P1, TPixelPoint P2);
// One side of ARect: 0 left, 1 right, 2 top, 3 bottom.
void DoPaintBorder(TCanvas& C, TColor AColor, const TRect& ARect, TKwLineStyle AStyle, int ASide);
// The pixels (AX, y) with AY1 <= y <= AY2 and y odd.
void CanvasDottedVertLine(TCanvas& C, TColor AColor, int AX, int AY1, int AY2);
// The fold icons of the gutter: a boxed plus or minus 2 * ASize + 1 pixels
// wide centred at ACenter; filled triangles pointing down (apex ASize below
// ACoord, base 2 * ASize wide through it) and right (apex ASize right of
// ACoord, base 2 * ASize high through it).
void CanvasPaintPlusMinus(TCanvas& C, TColor AColorBorder, TColor AColorBG, TPixelPoint ACenter, int ASize, bool APlus);
void CanvasPaintTriangleDown(TCanvas& C, TColor AColor, TPixelPoint ACoord, int ASize);
void CanvasPaintTriangleRight(TCanvas& C, TColor AColor, TPixelPoint ACoord, int ASize);
// Inverts ARect with AColor; twice restores the picture.
void CanvasInvertRect(TCanvas& C, const TRect& ARect, TColor AColor);

// The mark of middle-button scrolling, kScrollMarkSize pixels square with
// its top-left corner at ATopLeft: a ring with arrows to the four sides and
// a dot at the origin. Transparent around the ring.
inline constexpr int kScrollMarkSize = 32;
void CanvasPaintScrollMark(TCanvas& C, TPixelPoint ATopLeft);

// "x" and the code in upper-case hexadecimal: 2 digits below 256, else 4.
std::u16string SpecialCharCodeText(char16_t ACh);

}  // namespace palimpa
