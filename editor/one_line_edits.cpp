// TKwEdit and TKwComboEdit (one_line_edits.h).
#include "editor/one_line_edits.h"

#include <algorithm>

#include "editor/canvas_proc.h"
#include "editor/commands.h"
#include "text/char_classes.h"
#include "text/string_items.h"
#include "text/utf_convert.h"

namespace palimpa {

// ---- TKwEdit ----

TKwEdit::TKwEdit(const TPlatformServices& AServices) : TKwSynEdit(AServices), FServices(AServices) {
  WantTabs = false;
  WantReturns = false;
  SetOneLine(true);
  Keymap = &OneLineKeymap();
  OptBorderVisible = true;
  OptShowURLs = false;
  OptTextOffsetLeft = 2;
  OptTextOffsetTop = 3;
}

void TKwEdit::SetOptMaxLen(int AValue) {
  if (AValue == FOptMaxLen) return;
  FOptMaxLen = AValue;
  const TKwStrings& strings = GetStrings();
  if (AValue > 0 && strings.Count() > 0 && strings.GetLineLength(0) > AValue) DoEventChange();
}

std::u16string TKwEdit::DoGetText() {
  std::u16string text = TKwSynEdit::DoGetText();
  if (OneLine())
    while (!text.empty() && IsEolChar(text.back())) text.pop_back();
  return text;
}

void TKwEdit::DoEventChange() {
  TKwSynEdit::DoEventChange();
  DoCaretSingleAsIs();
  TKwStrings& strings = GetStrings();
  if (strings.Count() == 0) {
    strings.AddLineRaw(u"", cEndNone);
    Update(true, true);
  }
  if (!OneLine()) return;
  SetLineTop(0);
  TKwCaretItem& caret = *Carets.Items(0);
  if (caret.PosY > 0) {
    DoCaretSingle(0, 0);
    SetColumnLeft(0);
  }
  if (FOptMaxLen > 0 && strings.GetLineLength(0) > FOptMaxLen) {
    const std::u16string line = strings.GetLine(0);
    // The cut keeps a character whole: never half of a surrogate pair.
    size_t cut = static_cast<size_t>(FOptMaxLen);
    // With a limit of 5 and a high surrogate at index 4, the cut moves to 4 and the pair goes as a
    // whole. With a limit of 1 and a leading pair, the line becomes empty.
    if (line[cut - 1] >= 0xD800 && line[cut - 1] <= 0xDBFF) --cut;
    strings.SetLine(0, std::u16string_view(line).substr(0, cut));
    // The caret goes to the end of the kept text, wherever the edit was, since its old column may
    // lie past the cut.
    DoCaretSingle(static_cast<int>(cut), 0);
    Update(true, true);
  }
}

// ---- TKwComboEdit ----

TKwComboEdit::TKwComboEdit(const TPlatformServices& AServices) : TKwEdit(AServices) {
  WantReturns = true;
  OptMicromapWidth = 22;
  SetOptMicromapVisible(true);
  OnClickMicromap = [this](TKwSynEdit&, int, int) { ShowHistoryMenu(); };
  OnDrawMicromap = [this](TKwSynEdit&, TCanvas& C, const TRect& ARect) { PaintArrow(C, ARect); };
}

void TKwComboEdit::PaintArrow(TCanvas& C, const TRect& ARect) const {
  C.FillRect(ARect, Colors.ComboboxArrowBG);
  // The point is the triangle's left corner, so the arrow sits centred.
  const int a = OptComboboxArrowSize;
  // For a 22 by 26 rectangle at the origin and size 4, corner is (7, 11) and the point passed on
  // is (11, 11), its x back at the middle.
  const TPixelPoint corner{(ARect.Left + ARect.Right) / 2 - a, (ARect.Top + ARect.Bottom) / 2 - a / 2};
  CanvasPaintTriangleDown(C, Colors.ComboboxArrow, {corner.X + a, corner.Y}, a);
}

void TKwComboEdit::AddToHistory(std::u16string_view AText, int AMaxItems) {
  // The next step then starts from the newest entry.
  HistoryIndex = -1;
  palimpa::AddToHistory(Utf16ToUtf8(AText), HistoryItems, AMaxItems);
}

void TKwComboEdit::DoCommand(int ACommand, std::u16string_view AText) {
  TKwEdit::DoCommand(ACommand, AText);
  if (ACommand == cCmdComboboxRecentItemsMenu)
    ShowHistoryMenu();
  else if (OneLine() && (ACommand == cCmdCaretLineUp || ACommand == cCmdCaretLineDown))
    StepHistory(ACommand == cCmdCaretLineDown);
}

void TKwComboEdit::BuildHistoryMenu() {
  HistoryMenu.Items.clear();
  for (size_t i = 0; i < HistoryItems.size(); ++i) {
    TMenuItem item;
    item.Caption = Utf8ToUtf16(HistoryItems[i]);
    item.Tag = static_cast<int>(i);
    item.OnClick = [this](TPopupMenu&, const TMenuItem& AItem) { ChooseHistoryItem(AItem.Tag); };
    HistoryMenu.Items.push_back(std::move(item));
  }
}

void TKwComboEdit::ShowHistoryMenu() {
  BuildHistoryMenu();
  if (Services().PopupMenu && Host())
    Services().PopupMenu(HistoryMenu, Host()->ClientToScreen({ClientWidth() - OptMicromapWidth, ClientHeight()}));
}

void TKwComboEdit::ChooseHistoryItem(int AIndex) {
  // The index may come from a menu built before the history changed, so it is checked again here.
  if (AIndex < 0 || AIndex >= static_cast<int>(HistoryItems.size())) return;
  SetText(Utf8ToUtf16(HistoryItems[AIndex]));
  // Applies the length limit before the selection is made, so that the selection covers the text
  // as cut.
  DoEventChange();
  SetColumnLeft(0);
  // This comes back through the override above, where select-all matches neither branch and so
  // cannot start another history step.
  DoCommand(cCmdSelectionSelectAll, u"");
}

// Down moves towards older entries and the ends do not wrap: with three entries, repeated downs
// show 0, 1, 2, 2. A choice from the menu leaves HistoryIndex alone, so stepping goes on from the
// entry last stepped to.
void TKwComboEdit::StepHistory(bool ADown) {
  if (HistoryItems.empty()) return;
  const int last = static_cast<int>(HistoryItems.size()) - 1;
  // From no entry, the first step either way shows the newest.
  HistoryIndex = HistoryIndex < 0 ? 0 : std::clamp(HistoryIndex + (ADown ? 1 : -1), 0, last);
  ChooseHistoryItem(HistoryIndex);
}

}  // namespace palimpa
