// Text output, unprinted marks and line styles on a canvas.
#include "editor/canvas_proc.h"

#include <algorithm>

#include "text/cell_widths.h"
#include "text/char_classes.h"

namespace palimpa {

// Draws rows of text and the small marks around them on a canvas, in whole pixels. CanvasTextOut
// turns the text into right edges in pixels, paints it part by part with fixed advances, and lays
// the codes of special characters, the part borders and the space and tab marks over it. Borders
// pass through DoPaintBorder to CanvasLineEx, which knows the line styles. TKwShortTextWriter
// keeps one measured digit per font for short ASCII texts. Pens and brushes stay as last set, and
// so does the font after CanvasTextOut, so a caller must set its own before drawing on.
std::u16string SpecialCharCodeText(char16_t ACh) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string s = u"x";
  const int digits = ACh < 256 ? 2 : 4;
  for (int i = digits - 1; i >= 0; --i) s += kHex[(ACh >> (4 * i)) & 0xF];
  return s;
}

namespace {

bool IsShortAscii(std::u16string_view AText) {
  // The limit matches the advances array in TKwShortTextWriter::Out; raising it alone would let
  // that array overflow.
  if (AText.size() > 32) return false;
  for (char16_t ch : AText)
    if (ch < 32 || ch > 126) return false;
  return true;
}

}  // namespace

// A short ASCII text is taken as its length times the width of "0": with a digit 8 pixels wide,
// "123" gives 24. An empty text gives width 0 and the font's height. The font colour is not
// compared, since it does not change the extent.
TSize TKwShortTextWriter::Extent(TCanvas& C, std::u16string_view AText) {
  if (!IsShortAscii(AText)) return C.TextExtent(AText);
  const TFont& f = C.Font();
  const TDigit* hit = nullptr;
  for (const TDigit& d : FDigits)
    if (d.Key.Name == f.Name && d.Key.Size == f.Size && d.Key.Style == f.Style) hit = &d;
  if (!hit) {
    constexpr size_t kFonts = 8;
    // The oldest entry goes before the new one is added, so at most eight fonts are kept. The
    // pointer is taken after the push, because both steps can move the elements.
    if (FDigits.size() >= kFonts) FDigits.erase(FDigits.begin());
    FDigits.push_back({f, C.TextExtent(u"0")});
    hit = &FDigits.back();
  }
  return {hit->Extent.cx * static_cast<int>(AText.size()), hit->Extent.cy};
}

void TKwShortTextWriter::Out(TCanvas& C, int X, int Y, std::u16string_view AText) {
  if (AText.empty()) return;
  if (!IsShortAscii(AText)) {
    C.TextOut(X, Y, AText);
    return;
  }
  const TSize ext = Extent(C, AText);
  int advances[32];
  // The width is a multiple of the length, so the division is exact, and the early return for
  // empty text keeps it from dividing by zero.
  std::fill_n(advances, AText.size(), ext.cx / static_cast<int>(AText.size()));
  C.TextOutAdvances(X, Y, {X, Y, X + ext.cx, Y + ext.cy}, C.Brush().Style == bsSolid, AText,
                    std::span<const int>(advances, AText.size()));
}

TPixelPoint GetCharSize(TCanvas& C) {
  const TSize m = C.TextExtent(u"M");
  return {m.cx, m.cy};
}

int CanvasTextWidth(std::u16string_view AText, int ATabSize, TPixelPoint ACharSize) {
  if (AText.empty()) return 0;
  std::vector<int64_t> offsets;
  CalcCharCellOffsets(AText, offsets, ATabSize);
  // Offsets are running totals in hundredths of a cell, so the last one is the whole width: 250
  // with cells 8 pixels wide gives 20. Multiplying first keeps the fraction until the end.
  return static_cast<int>(offsets.back() * ACharSize.X / 100);
}

void CanvasTextOut(TCanvas& C, int APosX, int APosY, std::u16string_view AText, int ATabSize, TPixelPoint ACharSize,
                   bool AMainText, bool AShowUnprintedSpaces, TColor AColorUnprinted, TColor AColorHex,
                   int ACharsSkipped, const TKwLineParts& AParts, const TKwSynEditDrawLineEvent& ADrawEvent,
                   int ATextOffsetFromLine, int AVisibleWidth, int& ATextWidth, TColor AColorUnder) {
  // Set before the early return, so that an empty text reports width 0; the draw event is not
  // raised for it.
  ATextWidth = 0;
  if (AText.empty()) return;
  std::vector<int64_t> offsets;
  CalcCharCellOffsets(AText, offsets, ATabSize, ACharsSkipped);
  const int total = static_cast<int>(AText.size());
  TKwIntArray dx(static_cast<size_t>(total));
  for (int i = 0; i < total; ++i) dx[i] = static_cast<int32_t>(offsets[i] * ACharSize.X / 100);

  // Characters past the visible width are not drawn (the first one always
  // is).
  int len = total;
  // The edges are right edges, so a character that straddles the limit is dropped too: with edges
  // 10, 20, 30 and a visible width of 25, two characters are drawn.
  for (int i = 1; i < total; ++i)
    if (dx[i] > AVisibleWidth) {
      len = i;
      break;
    }
  const std::u16string_view text = AText.substr(0, static_cast<size_t>(len));
  std::vector<int> adv(static_cast<size_t>(len));
  // Advances are differences of rounded edges, so rounding errors do not add up along the row.
  // Offsets 150 and 300 with cells 9 pixels wide give edges 13 and 27, hence advances 13 and 14.
  for (int i = 0; i < len; ++i) adv[i] = i == 0 ? dx[0] : dx[i] - dx[i - 1];

  // Taken once before the loop, because each part replaces the canvas font; otherwise bold or
  // italic of one part would carry over into the next.
  const TFontStyles baseStyle = C.Font().Style & ~(fsBold | fsItalic | fsStrikeOut | fsUnderline);
  std::u16string piece;
  for (int n = 0; n < TKwLineParts::cMaxParts; ++n) {
    const TKwLinePart& part = AParts[n];
    // The first empty part ends the list, and so does the first one starting past the cut. Parts
    // must therefore be in text order without empty entries between them.
    if (part.Len == 0 || part.Offset < 0 || part.Offset >= len) break;
    const int e = std::min(part.Offset + part.Len, len);
    if (e <= part.Offset) break;

    TFontStyles style = baseStyle;
    if (part.FontBold) style |= fsBold;
    if (part.FontItalic) style |= fsItalic;
    if (part.FontStrikeOut) style |= fsStrikeOut;
    TFont font = C.Font();
    font.Style = style;
    font.Color = part.ColorFont;
    C.SetFont(font);
    C.SetBrush({part.ColorBG, bsSolid});

    const int x1 = part.Offset > 0 ? dx[part.Offset - 1] : 0;
    const int x2 = dx[e - 1];
    piece.assign(text.substr(static_cast<size_t>(part.Offset), static_cast<size_t>(e - part.Offset)));
    bool hasSpecial = false;
    // Replacements are one for one, so the piece keeps its length and still matches the advances,
    // which are indexed by position in the row.
    for (char16_t& ch : piece) {
      if (ch == u'\t') {
        ch = u' ';
      } else if (IsSpecialChar(ch)) {
        ch = u'?';
        hasSpecial = true;
      }
    }
    const TRect cell{APosX + x1, APosY, APosX + x2, APosY + ACharSize.Y};
    const bool opaque = part.ColorBG != clNone && part.ColorBG != AColorUnder;
    C.TextOutAdvances(APosX + x1, APosY + ATextOffsetFromLine, cell, opaque, piece,
                      std::span<const int>(adv).subspan(static_cast<size_t>(part.Offset)));

    if (hasSpecial) {
      // Special characters are shown by their codes, each in its own cell.
      TFont hex = C.Font();
      hex.Color = AColorHex;
      C.SetFont(hex);
      int x = APosX + x1;
      for (int i = part.Offset; i < e; ++i) {
        const char16_t ch = text[i];
        if (IsSpecialChar(ch)) {
          const int y = APosY + ATextOffsetFromLine;
          C.TextRect({x, y, x + adv[i], y + ACharSize.Y}, x, y, SpecialCharCodeText(ch), true);
        }
        // Ordinary characters move x as well, so that each code lands on the cell of its own
        // character.
        x += adv[i];
      }
    }
    // Borders come after the part's text and background, which would otherwise cover them.
    if (AMainText) {
      DoPaintBorder(C, part.ColorBorder, cell, part.BorderDown, 3);
      DoPaintBorder(C, part.ColorBorder, cell, part.BorderUp, 2);
      DoPaintBorder(C, part.ColorBorder, cell, part.BorderLeft, 0);
      DoPaintBorder(C, part.ColorBorder, cell, part.BorderRight, 1);
    }
  }

  // A separate pass after all the parts, so no background hides a mark. It reads the row's text,
  // since in the pieces tabs have already become spaces.
  if (AShowUnprintedSpaces) {
    for (int i = 0; i < len; ++i) {
      const char16_t ch = text[i];
      if (ch != u' ' && ch != u'\t') continue;
      const TRect cell{APosX + (i > 0 ? dx[i - 1] : 0), APosY, APosX + dx[i], APosY + ACharSize.Y};
      if (ch == u' ')
        DoPaintUnprintedDot(C, cell, AColorUnprinted, OptUnprintedSpaceDotScale);
      else
        DoPaintUnprintedArrow(C, cell, AColorUnprinted, ACharSize.X * OptUnprintedTabCharLength, true);
    }
  }

  // The width covers the whole text, including characters that were cut. It must be read before
  // the edges are shortened to the drawn text for the event.
  ATextWidth = dx[total - 1];
  if (ADrawEvent) {
    dx.resize(static_cast<size_t>(len));
    ADrawEvent(nullptr, C, APosX, APosY, text, ACharSize, dx);
  }
}

void DoPaintUnprintedDot(TCanvas& C, const TRect& ARect, TColor AColor, int AScale) {
  // A height of 20 at 15 percent gives 3 pixels; a height of 10 gives 1, which is raised to 2 to
  // stay visible.
  const int side = std::max(2, ARect.Height() * AScale / 100);
  const int cx = (ARect.Left + ARect.Right) / 2, cy = (ARect.Top + ARect.Bottom) / 2;
  const int x = cx - side / 2, y = cy - side / 2;
  C.FillRect({x, y, x + side, y + side}, AColor);
}

void DoPaintUnprintedArrow(TCanvas& C, const TRect& ARect, TColor AColor, int AArrowLen, bool AToRight) {
  const int x1 = ARect.Left + 1;
  int x2 = ARect.Right - 1;
  // The limit moves the end of the shaft, and the head with it: in a cell from 10 to 42 a length
  // of 8 ends the arrow at 19 instead of 41.
  if (AArrowLen != 0) x2 = std::min(x2, x1 + AArrowLen);
  const int y = (ARect.Top + ARect.Bottom) / 2;
  const int d = ARect.Height() * OptUnprintedTabPointerScale / 100;
  C.SetPen({AColor, psSolid, 1, pmCopy});
  C.Line(x1, y, x2, y);
  const int tip = AToRight ? x2 : x1;
  const int back = AToRight ? tip - d : tip + d;
  C.Line(tip, y, back, y - d);
  C.Line(tip, y, back, y + d);
}

void DoPaintUnprintedEol(TCanvas& C, std::u16string_view AStrEol, TPixelPoint APoint, TPixelPoint ACharSize,
                         TColor AColorFont, TColor AColorBG, bool ADetails, TKwShortTextWriter* AWriter) {
  if (AStrEol.empty()) return;
  if (ADetails) {
    // The name is written in a reduced font, and the caller's font is put back afterwards; the
    // brush is not.
    const TFont saved = C.Font();
    TFont f = saved;
    f.Size = saved.Size * OptUnprintedEndFontScale / 100;
    f.Color = AColorFont;
    C.SetFont(f);
    C.SetBrush({AColorBG, bsSolid});
    if (AWriter)
      AWriter->Out(C, APoint.X + OptUnprintedEndFontDx, APoint.Y + OptUnprintedEndFontDy, AStrEol);
    else
      C.TextOut(APoint.X + OptUnprintedEndFontDx, APoint.Y + OptUnprintedEndFontDy, AStrEol);
    C.SetFont(saved);
    return;
  }
  const TRect cell{APoint.X, APoint.Y, APoint.X + ACharSize.X, APoint.Y + ACharSize.Y};
  if (!OptUnprintedEndArrowOrDot) {
    DoPaintUnprintedDot(C, cell, AColorFont, OptUnprintedEndDotScale);
    return;
  }
  const int h = cell.Height();
  const int x = (cell.Left + cell.Right) / 2;
  const int len = h * OptUnprintedEndArrowLength / 100;
  // Centres the shaft in the cell: for a height of 20 from the top 0, 70 percent is 14 pixels,
  // from 3 to 17.
  const int y1 = (cell.Top + cell.Bottom - len) / 2, y2 = y1 + len;
  const int d = h * OptUnprintedTabPointerScale / 100;
  C.SetPen({AColorFont, psSolid, 1, pmCopy});
  C.Line(x, y1, x, y2);
  C.Line(x, y2, x - d, y2 - d);
  C.Line(x, y2, x + d, y2 - d);
}

void CanvasLineEx(TCanvas& C, TColor AColor, TKwLineStyle AStyle, bool AtDown, TPixelPoint P1, TPixelPoint P2) {
  if (AStyle == cLineStyleNone) return;
  // Equal Y means horizontal, anything else is drawn as vertical. P1 must be the left or upper
  // point, because the dotted and wave loops only count upwards.
  const bool horz = P1.Y == P2.Y;
  // The end point included: the canvas leaves a line's end out.
  auto solid = [&](TPixelPoint A, TPixelPoint B) {
    if (horz)
      C.Line(A.X, A.Y, B.X + 1, B.Y);
    else
      C.Line(A.X, A.Y, B.X, B.Y + 1);
  };
  C.SetPen({AColor, psSolid, 1, pmCopy});
  switch (AStyle) {
    case cLineStyleSolid:
      solid(P1, P2);
      break;
    case cLineStyleDash:
      C.SetPen({AColor, psDot, 1, pmCopy});
      solid(P1, P2);
      C.SetPen({AColor, psSolid, 1, pmCopy});
      break;
    case cLineStyleSolid2px: {
      solid(P1, P2);
      // The second line lies on the inner side of a border: a bottom edge at 19 adds 18, a top
      // edge at 0 adds 1.
      const int dx = horz ? 0 : (AtDown ? -1 : 1), dy = horz ? (AtDown ? -1 : 1) : 0;
      solid({P1.X + dx, P1.Y + dy}, {P2.X + dx, P2.Y + dy});
      break;
    }
    case cLineStyleDotted:
      if (horz) {
        for (int x = P1.X; x <= P2.X; x += 2) C.SetPixel(x, P1.Y, AColor);
      } else {
        for (int y = P1.Y; y <= P2.Y; y += 2) C.SetPixel(P1.X, y, AColor);
      }
      break;
    case cLineStyleRounded:
      if (horz) {
        const int s = AtDown ? -1 : 1;
        // Both ends bend two pixels to the inner side. The last point lies one step further along
        // its diagonal because the end of a line is left out, so the last pixel drawn mirrors the
        // first.
        const TPixelPoint pts[] = {{P1.X, P1.Y + 2 * s}, {P1.X + 2, P1.Y}, {P2.X - 2, P2.Y}, {P2.X + 1, P2.Y + 3 * s}};
        C.Polyline(pts);
      } else {
        // Covers P1.Y + 2 to P2.Y - 2, leaving the corners to the bends of the horizontal sides.
        C.Line(P1.X, P1.Y + 2, P2.X, P2.Y - 1);
      }
      break;
    case cLineStyleWave: {
      const int s = AtDown ? -1 : 1;
      std::vector<TPixelPoint> pts;
      // Points alternate between the line and two pixels to its inner side, giving a zigzag that
      // repeats every four pixels.
      if (horz)
        for (int x = P1.X; x <= P2.X; x += 2) pts.push_back({x, P2.Y + s * (((x - P1.X) / 2) % 2 ? 2 : 0)});
      else
        pts.push_back(P1);
      C.Polyline(pts);
      break;
    }
    default:
      break;
  }
}

void DoPaintBorder(TCanvas& C, TColor AColor, const TRect& ARect, TKwLineStyle AStyle, int ASide) {
  if (AStyle == cLineStyleNone) return;
  // The right and bottom of a rectangle lie just outside it, so one is subtracted to reach the
  // last pixels inside; the next part's background would otherwise paint over the right border.
  const TRect r{ARect.Left, ARect.Top, ARect.Right - 1, ARect.Bottom - 1};
  switch (ASide) {
    case 0:
      CanvasLineEx(C, AColor, AStyle, false, {r.Left, r.Top}, {r.Left, r.Bottom});
      break;
    case 1:
      CanvasLineEx(C, AColor, AStyle, true, {r.Right, r.Top}, {r.Right, r.Bottom});
      break;
    case 2:
      CanvasLineEx(C, AColor, AStyle, false, {r.Left, r.Top}, {r.Right, r.Top});
      break;
    case 3:
      CanvasLineEx(C, AColor, AStyle, true, {r.Left, r.Bottom}, {r.Right, r.Bottom});
      break;
    default:
      break;
  }
}

void CanvasPaintPlusMinus(TCanvas& C, TColor AColorBorder, TColor AColorBG, TPixelPoint ACenter, int ASize,
                          bool APlus) {
  const int x = ACenter.X, y = ACenter.Y, s = ASize;
  C.SetBrush({AColorBG, bsSolid});
  C.SetPen({AColorBorder, psSolid, 1, pmCopy});
  C.Rectangle({x - s, y - s, x + s + 1, y + s + 1});
  // The bar stops one pixel short of the frame on both sides: for a size of 4 the frame is at x -
  // 4 and x + 4, the bar from x - 2 to x + 2.
  C.Line(x - s + 2, y, x + s - 1, y);
  if (APlus) C.Line(x, y - s + 2, x, y + s - 1);
}

void CanvasPaintTriangleDown(TCanvas& C, TColor AColor, TPixelPoint ACoord, int ASize) {
  const TPixelPoint corners[] = {
      {ACoord.X - ASize, ACoord.Y}, {ACoord.X + ASize, ACoord.Y}, {ACoord.X, ACoord.Y + ASize}};
  C.SetBrush({AColor, bsSolid});
  C.SetPen({AColor, psSolid, 1, pmCopy});
  C.Polygon(corners);
}

void CanvasPaintTriangleRight(TCanvas& C, TColor AColor, TPixelPoint ACoord, int ASize) {
  const TPixelPoint corners[] = {
      {ACoord.X, ACoord.Y - ASize}, {ACoord.X + ASize, ACoord.Y}, {ACoord.X, ACoord.Y + ASize}};
  C.SetBrush({AColor, bsSolid});
  C.SetPen({AColor, psSolid, 1, pmCopy});
  C.Polygon(corners);
}

void CanvasDottedVertLine(TCanvas& C, TColor AColor, int AX, int AY1, int AY2) {
  // An even start moves to the next odd pixel, 4 to 5, while 5 stays. Segments drawn by separate
  // calls, such as 0 to 19 and 20 to 39, thus join in one even pattern.
  for (int y = AY1 | 1; y <= AY2; y += 2) C.SetPixel(AX, y, AColor);
}

void CanvasInvertRect(TCanvas& C, const TRect& ARect, TColor AColor) { C.InvertRect(ARect, AColor); }

void CanvasPaintScrollMark(TCanvas& C, TPixelPoint ATopLeft) {
  // Grey on white, readable over any text colours.
  constexpr TColor kRing = RGBToColor(0x60, 0x60, 0x60), kFill = clWhite;
  constexpr int kArrow = 4;  // half the width of an arrow head, and its height
  const int x = ATopLeft.X, y = ATopLeft.Y, n = kScrollMarkSize;
  const int cx = x + n / 2, cy = y + n / 2;
  C.SetPen({kRing, psSolid, 1, pmCopy});
  C.SetBrush({kFill, bsSolid});
  C.Ellipse({x, y, x + n, y + n});
  // The white brush was for the disc only; the arrows are filled in the ring's grey.
  C.SetBrush({kRing, bsSolid});
  const int near = 3, far = near + kArrow;  // arrow tips this far inside the ring
  const TPixelPoint up[] = {{cx, y + near}, {cx - kArrow, y + far}, {cx + kArrow, y + far}};
  // The far side is counted from the last pixel, n - 1: with 32 pixels the upper tip is at 3 and
  // the lower at 28.
  const TPixelPoint down[] = {{cx, y + n - 1 - near}, {cx - kArrow, y + n - 1 - far}, {cx + kArrow, y + n - 1 - far}};
  const TPixelPoint left[] = {{x + near, cy}, {x + far, cy - kArrow}, {x + far, cy + kArrow}};
  const TPixelPoint right[] = {{x + n - 1 - near, cy}, {x + n - 1 - far, cy - kArrow}, {x + n - 1 - far, cy + kArrow}};
  C.Polygon(up);
  C.Polygon(down);
  C.Polygon(left);
  C.Polygon(right);
  C.FillRect({cx - 1, cy - 1, cx + 2, cy + 2}, kRing);
}

}  // namespace palimpa
