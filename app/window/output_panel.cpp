// An output-like list: positions of its lines, drawing and keys.
#include "app/window/output_panel.h"

#include "app/window/window_panels.h"
#include "platform/base/clipboard.h"

namespace palimpa {

// Connects a listbox to a line parser: the constructor sends the list's painting and key events to
// DrawItem and KeyDown. Painting a row parses its text again through PositionOf, so changed
// properties show at the next repaint.
TOutputList::TOutputList(TKwListbox& AList) : FList(AList) {
  Props.ListBox = &AList;
  FList.OnDrawItem = [this](TKwListbox*, TCanvas& C, int AIndex, const TRect& ARect) { DrawItem(C, AIndex, ARect); };
  FList.OnKeyDown = [this](TKwListbox*, uint16_t& AKey, TShiftState AShift) { KeyDown(AKey, AShift); };
}

TOutputPosition TOutputList::PositionOf(int AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int>(FList.Items.size())) return {};
  // PropsOf replaces Props entirely; its null result does not fall back to Props.
  const TAppPanelProps* props = PropsOf ? PropsOf() : &Props;
  if (!props) return {};
  return FParser.Parse(*props, FList.Items[static_cast<size_t>(AIndex)].Text);
}

void TOutputList::DrawItem(TCanvas& C, int AIndex, const TRect& ARect) {
  if (AIndex < 0) return;
  TWindowPanels::DrawListRow(FList, C, AIndex, ARect, PositionOf(AIndex).NamesFile());
}

void TOutputList::KeyDown(uint16_t& AKey, TShiftState AShift) {
  // Other state bits are dropped, so the exact comparisons below see these modifiers alone.
  const TShiftState mods = AShift & (ssShift | ssAlt | ssCtrl);
  if (AKey == VK_ESCAPE && mods == 0) {
    if (FocusEditor) FocusEditor();
    AKey = 0;
    return;
  }
  const int index = FList.ItemIndex();
  const bool valid = index >= 0 && index < static_cast<int>(FList.Items.size());
  if (valid && mods == ssCtrl && (AKey == 'C' || AKey == 'D')) {
    std::u16string text;
    if (AKey == 'D') {
      text = FList.Items[static_cast<size_t>(index)].Text;
    } else {
      for (size_t i = 0; i < FList.Items.size(); ++i) {
        // Breaks go between lines only, with none after the last.
        if (i > 0) text += u'\n';
        text += FList.Items[i].Text;
      }
    }
    if (TClipboard* clip = Clipboard ? Clipboard() : nullptr) clip->TakeText(std::move(text));
    AKey = 0;
    return;
  }
  if (AKey != VK_DELETE || (mods & ~ssCtrl) != 0) return;
  if (mods == ssCtrl) FList.Items.clear();
  const int count = static_cast<int>(FList.Items.size());
  FList.SetItemCount(count);
  // After Ctrl+Delete with row 2 selected, count is 0, so the index becomes -1, no selection.
  if (FList.ItemIndex() >= count) FList.SetItemIndex(count - 1);
  FList.Invalidate();
  AKey = 0;
}

}  // namespace palimpa
