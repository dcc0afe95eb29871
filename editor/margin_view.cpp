// The margin view: its bands, sizing of the numbers band, the text of a line
// number, one gutter row, and the column ruler.
#include "editor/margin_view.h"

#include <stdexcept>
#include <string>

#include "editor/syn_edit.h"

namespace palimpa {

namespace {

// Decimal digits and the minus sign are ASCII, so widening each char to one UTF-16 unit is the
// whole conversion.
std::u16string NumberText(int64_t AValue) {
  const std::string s = std::to_string(AValue);
  return std::u16string(s.begin(), s.end());
}

// Sizes of the gutter bands at creation: bookmarks, numbers, states,
// folding, separator (hidden), empty.
constexpr int kGutterBandSizes[] = {16, 10, 3, 14, 1, 2};

}  // namespace

TKwMarginView::TKwMarginView(TKwSynEdit& AEdit, TKwEditModel& AModel, const TKwMouseState& AMouse)
    : FEdit(AEdit), FModel(AModel), FMouse(AMouse) {
  // A size's place in the array becomes the band's index, so the order must agree with the
  // GutterBand... constants passed to Gutter.Items.
  for (int size : kGutterBandSizes) Gutter.Add(size);
  Gutter.Items(GutterBandSeparator)->Visible = false;
  Gutter.Update();
}

// The digit "0" is measured in the font the numbers are painted with, so a separate numbers font
// size is selected first and the text size put back afterwards; an option value of 0 means the
// text font is used as it is.
void TKwMarginView::UpdateGutterAutosize(TCanvas& C) {
  if (FEdit.OptNumbersFontSize != 0) C.SetFontSize(FEdit.OptNumbersFontSize);
  const int w = FShortText.Extent(C, u"0").cx;
  int digits = 0;
  for (int n = std::max(10, FModel.GetStrings().Count()); n > 0; n /= 10) ++digits;
  Gutter.Items(GutterBandNumbers)->Size = digits * w + FEdit.OptNumbersIndentLeft + FEdit.OptNumbersIndentRight;
  if (FEdit.OptNumbersFontSize != 0) C.SetFontSize(FEdit.Font.Size);
  Gutter.Update();
}

// The caret line, the first line and cNumbersAll are settled before the style is looked at, so the
// switch needs no case for cNumbersAll. ANumber counts from 1 while the carets' line list counts
// from 0.
std::u16string TKwMarginView::DoFormatLineNumber(int ANumber) const {
  if ((FEdit.OptNumbersShowCarets && FModel.Carets.IsLineListed(ANumber - 1)) ||
      (FEdit.OptNumbersShowFirst && ANumber == 1) || FEdit.OptNumbersStyle == cNumbersAll)
    return NumberText(ANumber);
  switch (FEdit.OptNumbersStyle) {
    case cNumbersNone:
      return FEdit.OptNumbersSkippedChar;
    case cNumbersEach10th:
      if (ANumber % 10 == 0) return NumberText(ANumber);
      if (ANumber % 5 == 0) return u"-";
      return FEdit.OptNumbersSkippedChar;
    case cNumbersEach5th:
      return ANumber % 5 == 0 ? NumberText(ANumber) : FEdit.OptNumbersSkippedChar;
    default:
      throw std::runtime_error("Unknown num-style");
  }
}

void TKwMarginView::DoPaintGutterBandBG(TCanvas& C, int ABand, TColor AColor, int ATop, int ABottom) {
  const TKwGutterItem* band = Gutter.Items(ABand);
  if (!band) return;
  // A negative ATop replaces both limits, so ABottom is ignored then.
  if (ATop < 0) {
    ATop = FEdit.RectGutter.Top;
    ABottom = FEdit.RectGutter.Bottom;
  }
  C.FillRect({band->Left, ATop, band->Right, ABottom}, AColor);
}

// The whole row is filled first and the bands are painted over it, so hidden bands and those
// without content keep GutterBG. The number and the bookmark appear only on a line's first wrap
// row; the other bands are painted on continuation rows too.
void TKwMarginView::DoPaintGutterOfRow(TCanvas& C, int ARow, int ALine, int ATop, bool AFirstRow, bool ALineWithCaret) {
  const int bottom = ATop + FEdit.CharSize.Y;
  const TKwStrings& s = FModel.GetStrings();
  C.FillRect({FEdit.RectGutter.Left, ATop, FEdit.RectGutter.Right, bottom}, FEdit.Colors.GutterBG);

  const TKwGutterItem* numbers = Gutter.Items(GutterBandNumbers);
  if (numbers && numbers->Visible) {
    TColor font = FEdit.Colors.GutterFont;
    if (ALineWithCaret && FEdit.OptShowGutterCaretBG) {
      DoPaintGutterBandBG(C, GutterBandNumbers, FEdit.Colors.GutterCaretBG, ATop, bottom);
      font = FEdit.Colors.GutterCaretFont;
    }
    if (AFirstRow) {
      if (FEdit.OptNumbersFontSize != 0) C.SetFontSize(FEdit.OptNumbersFontSize);
      C.SetFontColor(font);
      // A clear brush keeps the text output from covering the caret row's background filled just
      // above.
      C.SetBrush({clNone, bsClear});
      const std::u16string text = DoFormatLineNumber(ALine + 1);
      const TSize ext = FShortText.Extent(C, text);
      int x;
      switch (FEdit.OptNumbersAlignment) {
        case taLeftJustify:
          x = numbers->Left + FEdit.OptNumbersIndentLeft;
          break;
        case taRightJustify:
          x = numbers->Right - ext.cx - FEdit.OptNumbersIndentRight;
          break;
        default:
          // Centring ignores both indents: a band from 16 to 56 with a text 20 wide gives x = 26,
          // leaving 10 pixels on either side.
          x = (numbers->Left + numbers->Right - ext.cx) / 2;
          break;
      }
      // A number in its own font size is centred in the row: with a row 20 high and a text 12 high
      // it starts 4 below ATop.
      const int y = FEdit.OptNumbersFontSize != 0 ? ATop + FEdit.CharSize.Y / 2 - ext.cy / 2 : ATop;
      FShortText.Out(C, x, y, text);
      if (FEdit.OptNumbersFontSize != 0) C.SetFontSize(FEdit.Font.Size);
    }
  }

  const TKwGutterItem* bookmarks = Gutter.Items(GutterBandBookmarks);
  if (bookmarks && bookmarks->Visible && AFirstRow && s.GetLineBookmark(ALine) != 0 && FEdit.OnDrawBookmarkIcon)
    FEdit.OnDrawBookmarkIcon(FEdit, C, ALine, {bookmarks->Left, ATop, bookmarks->Right, bottom});

  const TKwGutterItem* folding = Gutter.Items(GutterBandFolding);
  if (folding && folding->Visible) {
    DoPaintGutterBandBG(C, GutterBandFolding, FEdit.Colors.GutterFoldBG, ATop, bottom);
    DoPaintGutterFolding(C, ARow, folding->Left, folding->Right, ATop, bottom);
  }

  const TKwGutterItem* states = Gutter.Items(GutterBandStates);
  if (states && states->Visible) {
    // clNone means nothing to paint, both for a line without a listed state and for a state whose
    // colour is set to clNone.
    TColor c = clNone;
    switch (s.GetLineState(ALine)) {
      case cEditStateChanged:
        c = FEdit.Colors.StateChanged;
        break;
      case cEditStateAdded:
        c = FEdit.Colors.StateAdded;
        break;
      case cEditStateSaved:
        c = FEdit.Colors.StateSaved;
        break;
      default:
        break;
    }
    if (c != clNone) DoPaintGutterBandBG(C, GutterBandStates, c, ATop, bottom);
  }

  const TKwGutterItem* separator = Gutter.Items(GutterBandSeparator);
  if (separator && separator->Visible)
    DoPaintGutterBandBG(C, GutterBandSeparator, FEdit.Colors.GutterSeparatorBG, ATop, bottom);
  const TKwGutterItem* empty = Gutter.Items(GutterBandEmpty);
  if (empty && empty->Visible) DoPaintGutterBandBG(C, GutterBandEmpty, FEdit.GetColorTextBG(), ATop, bottom);
}

// Only the font size is restored at the end; the font colour, pen and clear brush stay set on the
// canvas.
void TKwMarginView::DoPaintRulerTo(TCanvas& C) {
  const int savedSize = C.Font().Size;
  if (FEdit.OptRulerFontSize != 0) C.SetFontSize(FEdit.OptRulerFontSize);
  C.SetFontColor(FEdit.Colors.RulerFont);
  C.SetPen({FEdit.Colors.RulerFont, psSolid, 1, pmCopy});
  C.SetBrush({FEdit.Colors.RulerBG, bsSolid});
  C.FillRect(FEdit.RectRuler, FEdit.Colors.RulerBG);
  const int bottom = FEdit.RectRuler.Bottom - 1;
  C.Line(FEdit.RectRuler.Left, bottom, FEdit.RectRuler.Right, bottom);
  C.SetBrush({clNone, bsClear});
  // The loop includes last: scrolled to column 40 with 80 visible columns, it marks 40 to 121.
  const int first = FEdit.ScrollHorz.NPos, last = FEdit.ScrollHorz.NPos + FEdit.GetVisibleColumns() + 1;
  for (int i = first; i <= last; ++i) {
    const int x = FEdit.RectMain.Left + (i - first) * FEdit.CharSize.X;
    const int len = i % 5 == 0 ? FEdit.OptRulerMarkSizeBig : FEdit.OptRulerMarkSizeSmall;
    C.Line(x, bottom, x, bottom - len);
    if (i % 10 == 0) {
      const std::u16string text = NumberText(i);
      // The label is centred on its mark: 14 pixels wide at x = 100, it starts at 93.
      FShortText.Out(C, x - FShortText.Extent(C, text).cx / 2, FEdit.OptRulerTextIndent, text);
    }
  }
  C.SetFontSize(savedSize);
}

}  // namespace palimpa
