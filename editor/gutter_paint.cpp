// The gutter and the ruler of the editor: sizing of the numbers band, the
// text of a line number, one gutter row, and the column ruler.
#include <stdexcept>
#include <string>

#include "editor/syn_edit.h"

namespace palimpa {

namespace {

std::u16string NumberText(int64_t AValue) {
  const std::string s = std::to_string(AValue);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

void TKwSynEdit::UpdateGutterAutosize(TCanvas& C) {
  // The digit must be measured in the font size the numbers are painted with, or the band would
  // not fit them; the editor's own size is set back below.
  if (OptNumbersFontSize != 0) C.SetFontSize(OptNumbersFontSize);
  const int w = FShortText.Extent(C, u"0").cx;
  int digits = 0;
  // Counts decimal digits with a minimum of two, so the band keeps its width while the text grows
  // from 1 to 99 lines. A count of 1000 goes 1000, 100, 10, 1 and gives 4.
  for (int n = std::max(10, GetStrings().Count()); n > 0; n /= 10) ++digits;
  Gutter.Items(GutterBandNumbers)->Size = digits * w + OptNumbersIndentLeft + OptNumbersIndentRight;
  if (OptNumbersFontSize != 0) C.SetFontSize(Font.Size);
  // Changing Size alone moves nothing: this recomputes the edges of the numbers band and of those
  // after it.
  Gutter.Update();
}

std::u16string TKwSynEdit::DoFormatLineNumber(int ANumber) const {
  // ANumber counts from 1 while the caret test takes a line index from 0. Both options win over
  // the style, so even cNumbersNone shows these numbers.
  if ((OptNumbersShowCarets && IsLineWithCaret(ANumber - 1)) || (OptNumbersShowFirst && ANumber == 1) ||
      OptNumbersStyle == cNumbersAll)
    return NumberText(ANumber);
  switch (OptNumbersStyle) {
    case cNumbersNone:
      return OptNumbersSkippedChar;
    case cNumbersEach10th:
      // Tens must be tested before fives, since they divide by 5 too: 20 gives "20", 15 gives "-",
      // 13 the skipped text.
      if (ANumber % 10 == 0) return NumberText(ANumber);
      if (ANumber % 5 == 0) return u"-";
      return OptNumbersSkippedChar;
    case cNumbersEach5th:
      return ANumber % 5 == 0 ? NumberText(ANumber) : OptNumbersSkippedChar;
    default:
      throw std::runtime_error("Unknown num-style");
  }
}

void TKwSynEdit::DoPaintGutterBandBG(TCanvas& C, int ABand, TColor AColor, int ATop, int ABottom) {
  const TKwGutterItem* band = Gutter.Items(ABand);
  if (!band) return;
  // A negative ATop asks for the whole gutter height, and ABottom is then ignored.
  if (ATop < 0) {
    ATop = RectGutter.Top;
    ABottom = RectGutter.Bottom;
  }
  C.FillRect({band->Left, ATop, band->Right, ABottom}, AColor);
}

void TKwSynEdit::DoPaintGutterOfRow(TCanvas& C, int ALine, int ATop, bool AFirstRow, bool ALineWithCaret) {
  const int bottom = ATop + CharSize.Y;
  const TKwStrings& s = GetStrings();
  // The row is cleared first and the bands are painted over it, so a hidden band or one without a
  // colour of its own shows GutterBG.
  C.FillRect({RectGutter.Left, ATop, RectGutter.Right, bottom}, Colors.GutterBG);

  const TKwGutterItem* numbers = Gutter.Items(GutterBandNumbers);
  if (numbers && numbers->Visible) {
    TColor font = Colors.GutterFont;
    if (ALineWithCaret && OptShowGutterCaretBG) {
      DoPaintGutterBandBG(C, GutterBandNumbers, Colors.GutterCaretBG, ATop, bottom);
      font = Colors.GutterCaretFont;
    }
    if (AFirstRow) {
      if (OptNumbersFontSize != 0) C.SetFontSize(OptNumbersFontSize);
      C.SetFontColor(font);
      // A clear brush keeps the band's background, perhaps the caret colour, visible behind the
      // digits.
      C.SetBrush({clNone, bsClear});
      const std::u16string text = DoFormatLineNumber(ALine + 1);
      const TSize ext = FShortText.Extent(C, text);
      int x;
      switch (OptNumbersAlignment) {
        case taLeftJustify:
          x = numbers->Left + OptNumbersIndentLeft;
          break;
        case taRightJustify:
          x = numbers->Right - ext.cx - OptNumbersIndentRight;
          break;
        default:
          // Centring ignores both indents: a band from 0 to 40 with text 20 wide starts it at 10.
          x = (numbers->Left + numbers->Right - ext.cx) / 2;
          break;
      }
      // Text of another size is centred in the row: with a row 20 high and text 12 high it starts
      // at ATop + 4.
      const int y = OptNumbersFontSize != 0 ? ATop + CharSize.Y / 2 - ext.cy / 2 : ATop;
      FShortText.Out(C, x, y, text);
      if (OptNumbersFontSize != 0) C.SetFontSize(Font.Size);
    }
  }

  const TKwGutterItem* bookmarks = Gutter.Items(GutterBandBookmarks);
  if (bookmarks && bookmarks->Visible && AFirstRow && s.GetLineBookmark(ALine) != 0 && OnDrawBookmarkIcon)
    OnDrawBookmarkIcon(*this, C, ALine, {bookmarks->Left, ATop, bookmarks->Right, bottom});

  const TKwGutterItem* folding = Gutter.Items(GutterBandFolding);
  if (folding && folding->Visible) DoPaintGutterBandBG(C, GutterBandFolding, Colors.GutterFoldBG, ATop, bottom);

  const TKwGutterItem* states = Gutter.Items(GutterBandStates);
  if (states && states->Visible) {
    // clNone stands for a line without a state to show; the band then stays as cleared.
    TColor c = clNone;
    switch (s.GetLineState(ALine)) {
      case cEditStateChanged:
        c = Colors.StateChanged;
        break;
      case cEditStateAdded:
        c = Colors.StateAdded;
        break;
      case cEditStateSaved:
        c = Colors.StateSaved;
        break;
      default:
        break;
    }
    if (c != clNone) DoPaintGutterBandBG(C, GutterBandStates, c, ATop, bottom);
  }

  const TKwGutterItem* separator = Gutter.Items(GutterBandSeparator);
  if (separator && separator->Visible)
    DoPaintGutterBandBG(C, GutterBandSeparator, Colors.GutterSeparatorBG, ATop, bottom);
  const TKwGutterItem* empty = Gutter.Items(GutterBandEmpty);
  if (empty && empty->Visible) DoPaintGutterBandBG(C, GutterBandEmpty, GetColorTextBG(), ATop, bottom);
}

void TKwSynEdit::DoPaintRulerTo(TCanvas& C) {
  const int savedSize = C.Font().Size;
  if (OptRulerFontSize != 0) C.SetFontSize(OptRulerFontSize);
  C.SetFontColor(Colors.RulerFont);
  C.SetPen({Colors.RulerFont, psSolid, 1, pmCopy});
  C.SetBrush({Colors.RulerBG, bsSolid});
  C.FillRect(RectRuler, Colors.RulerBG);
  const int bottom = RectRuler.Bottom - 1;
  C.Line(RectRuler.Left, bottom, RectRuler.Right, bottom);
  C.SetBrush({clNone, bsClear});
  // The loop includes last, so marks run one column past the visible count: from 0 with 80
  // columns, they go to 81.
  const int first = ScrollHorz.NPos, last = ScrollHorz.NPos + GetVisibleColumns() + 1;
  for (int i = first; i <= last; ++i) {
    // Columns are placed relative to the scroll position: with first 20 and characters 8 wide,
    // column 30 lies 80 pixels right of RectMain.Left.
    const int x = RectMain.Left + (i - first) * CharSize.X;
    const int len = i % 5 == 0 ? OptRulerMarkSizeBig : OptRulerMarkSizeSmall;
    C.Line(x, bottom, x, bottom - len);
    if (i % 10 == 0) {
      const std::u16string text = NumberText(i);
      FShortText.Out(C, x - FShortText.Extent(C, text).cx / 2, OptRulerTextIndent, text);
    }
  }
  C.SetFontSize(savedSize);
}

}  // namespace palimpa
