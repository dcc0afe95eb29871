// Editor controls of the console and the plug-in menu dialog.
#include "plugins/host/console_edits.h"

#include <algorithm>

#include "editor/commands.h"
#include "text/utf_convert.h"

namespace palimpa {

// Adds the console's behaviour to the base editor controls. In the input line, presses and
// commands go to the base class first and then to StepHistory or ShowHistoryMenu; a step or a
// chosen menu item ends in ShowHistoryEntry, which replaces the text. The log moves its caret to
// the clicked place, and its caret position decides whether a resize scrolls to the end. History
// belongs to someone else and may be null, so it is checked before use.
TConsoleInputEdit::TConsoleInputEdit(const TPlatformServices& AServices) : TOneLineEdit(AServices) {
  WantReturns = true;
  OptMicromapWidth = cArrowAreaWidth;
  SetOptMicromapVisible(true);
}

void TConsoleInputEdit::Paint(TCanvas& ACanvas, const TRect& AClip) {
  TOneLineEdit::Paint(ACanvas, AClip);
  TRect r = RectMicromap;
  // The control's border stays around the arrow's area.
  if (OptBorderVisible) r = {r.Left, r.Top + 1, r.Right - 1, r.Bottom - 1};
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  ACanvas.FillRect(r, Colors.ComboboxArrowBG);
  // For an area from 100 to 122 across and 0 to 26 down, x is 107 and y is 11, giving the corners
  // (107,11), (115,11) and (111,15).
  const int a = cArrowSize;
  const int x = (r.Left + r.Right) / 2 - a, y = (r.Top + r.Bottom) / 2 - a / 2;
  const TPixelPoint arrow[] = {{x, y}, {x + 2 * a, y}, {x + a, y + a}};
  ACanvas.SetPen({Colors.ComboboxArrow});
  ACanvas.SetBrush({Colors.ComboboxArrow});
  ACanvas.Polygon(arrow);
}

void TConsoleInputEdit::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  TOneLineEdit::MouseDown(AButton, AShift, X, Y);
  if (AButton == mbLeft && RectMicromap.Contains(X, Y)) ShowHistoryMenu();
}

void TConsoleInputEdit::DoCommand(int ACommand, std::u16string_view AText) {
  TOneLineEdit::DoCommand(ACommand, AText);
  if (ACommand == cCmdComboboxRecentItemsMenu)
    ShowHistoryMenu();
  else if (OneLine() && (ACommand == cCmdCaretLineUp || ACommand == cCmdCaretLineDown))
    StepHistory(ACommand == cCmdCaretLineDown);
}

// Callers must have checked that History is set and AIndex is in range. The closing select-all
// lets the next typed key replace the whole entry.
void TConsoleInputEdit::ShowHistoryEntry(int AIndex) {
  SetText(Utf8ToUtf16((*History)[AIndex]));
  DoEventChange();
  SetColumnLeft(0);
  DoCommand(cCmdSelectionSelectAll, u"");
}

void TConsoleInputEdit::StepHistory(bool ADown) {
  if (!History || History->empty()) return;
  // With three entries last is 2: steps down show 0, 1, 2 and stay at 2, and steps up stop at 0,
  // never returning to -1.
  const int last = static_cast<int>(History->size()) - 1;
  // From no entry, the first step either way shows the newest.
  HistoryIndex = HistoryIndex < 0 ? 0 : std::clamp(HistoryIndex + (ADown ? 1 : -1), 0, last);
  ShowHistoryEntry(HistoryIndex);
}

void TConsoleInputEdit::ShowHistoryMenu() {
  FHistoryMenu.Items.clear();
  if (History)
    for (size_t i = 0; i < History->size(); ++i) {
      TMenuItem item;
      item.Caption = Utf8ToUtf16((*History)[i]);
      item.Tag = static_cast<int>(i);
      item.OnClick = [this](TPopupMenu&, const TMenuItem& AItem) {
        // The item carries only an index, so the history is checked again in case it changed while
        // the menu was open.
        if (History && AItem.Tag >= 0 && AItem.Tag < static_cast<int>(History->size())) ShowHistoryEntry(AItem.Tag);
      };
      FHistoryMenu.Items.push_back(std::move(item));
    }
  if (FServices.PopupMenu && Host())
    FServices.PopupMenu(FHistoryMenu, Host()->ClientToScreen({ClientWidth() - OptMicromapWidth, ClientHeight()}));
}

TConsoleLogEdit::TConsoleLogEdit(const TPlatformServices& AServices) : TKwSynEdit(AServices), FServices(AServices) {}

void TConsoleLogEdit::Resize() {
  const TKwCaretItem* caret = Carets.Items(0);
  const bool followsEnd = caret && caret->PosY >= GetStrings().Count() - 1;
  TKwSynEdit::Resize();
  // A control without height has no room to show a line, so the jump waits for a resize that gives
  // it some.
  if (followsEnd && ClientHeight() > 0) DoCommand(cCmdGoToTextEnd, u"");
}

void TConsoleLogEdit::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  TKwSynEdit::MouseDown(AButton, AShift, X, Y);
  if (AButton == mbLeft || (AButton == mbRight && OptMouseRightClickMovesCaret)) {
    TKwPosDetails details;
    const TPoint pos = ClientPosToCaretPos({X, Y}, details);
    // A click that maps to no existing line leaves the caret where the base class put it.
    if (GetStrings().IsIndexValid(pos.Y)) {
      DoCaretSingle(pos.X, pos.Y);
      Update(false, true);
    }
  }
  if (Host() && !Host()->Focused()) Host()->SetFocus();
}

void TConsoleLogEdit::DblClick() {
  bool handled = false;
  if (OnClickDouble) OnClickDouble(*this, handled);
  if (!handled) TKwSynEdit::DblClick();
}

void TConsoleLogEdit::ContextPopup(int X, int Y, bool& AHandled) {
  TPopupMenu* menu = PopupText ? PopupText : PopupTextDefault.get();
  // AHandled is left as it came when no menu can be shown. A PopupText, if set, takes the place of
  // the default menu.
  if (!menu || !FServices.PopupMenu || !Host()) return;
  AHandled = true;
  FServices.PopupMenu(*menu, Host()->ClientToScreen({X, Y}));
}

}  // namespace palimpa
