// The completion popup's form: hosting, placement, and the hand-over of
// input and painting to the popup.
#include "widgets/completion_listbox.h"

#include <algorithm>

#include "editor/syn_edit.h"
#include "text/utf_convert.h"

namespace palimpa {

TFormKwSynEditComplete::TFormKwSynEditComplete(TKwCompletionPopup& APopup, const TPlatformServices& AServices)
    : List(AServices), FPopup(APopup) {
  List.SetCanGetFocus(false);
  List.SetShowScrollbar(false);
  List.OnClick = [this](TKwListbox*) { ListClick(); };
  List.OnDrawItem = [this](TKwListbox*, TCanvas& C, int N, const TRect& R) {
    FPopup.ListDrawItem(C, N, R, List.ClientWidthWithoutScroll());
  };
  SetBounds({0, 0, cStartWidth, cStartHeight});
  SetVisible(false);
  FPopup.SetView(this);
}

TFormKwSynEditComplete::~TFormKwSynEditComplete() {
  if (FPopup.View() == this) {
    FPopup.FormClose();
    FPopup.SetView(nullptr);
  }
}

void TFormKwSynEditComplete::HostChanged() {
  if (!Host()) return;
  Host()->SetTabStop(true);
  List.SetParentWindow(Host());
  PlaceList();
}

void TFormKwSynEditComplete::Resize() { PlaceList(); }

void TFormKwSynEditComplete::PlaceList() {
  const int b = CompletionOps.BorderSize;
  List.SetBounds({b, b, std::max(b, ClientWidth() - b), std::max(b, ClientHeight() - b)});
}

void TFormKwSynEditComplete::Paint(TCanvas& ACanvas, const TRect& /*AClip*/) {
  ACanvas.FillRect({0, 0, ClientWidth(), ClientHeight()}, CompletionOps.ColorBg);
}

void TFormKwSynEditComplete::ShowForm(TKwSynEdit& AEditor, TPixelPoint APos, int AWidth, int AHeight) {
  if (FEditor != &AEditor || !Host() || Host()->ParentHost() != AEditor.Host()) {
    FEditor = &AEditor;
    SetParentWindow(AEditor.Host());
  }
  // The form lives inside the editor's window, which cuts off what sticks
  // out: when the rows below the caret have no room for it, it goes above
  // the caret's line, and it moves left rather than out at the right.
  int x = APos.X, y = APos.Y;
  if (const TControlHost* area = AEditor.Host()) {
    const int above = APos.Y - AEditor.CharSize.Y - AHeight;
    if (y + AHeight > area->ClientHeight() && above >= 0) y = above;
    x = std::min(x, area->ClientWidth() - AWidth);
  }
  x = std::max(0, x);
  SetBounds({x, y, x + AWidth, y + AHeight});
  PlaceList();
  SetVisible(true);
  if (Host()) Host()->SetFocus();
}

void TFormKwSynEditComplete::HideForm() {
  FHiding = true;
  const bool hadFocus = Host() && Host()->Focused();
  SetVisible(false);
  // The keyboard goes back to the text, unless it went elsewhere already
  // (the popup closes because another window took it).
  if (hadFocus && FEditor && FEditor->Host()) FEditor->Host()->SetFocus();
  FHiding = false;
}

void TFormKwSynEditComplete::EditorDestroyed(const TKwSynEdit& AEditor) {
  if (FEditor != &AEditor) return;
  FEditor = nullptr;
  FHiding = true;
  SetVisible(false);
  // Out of the editor's window before it goes; the next showing makes a
  // window in the next editor's.
  SetParentWindow(nullptr);
  FHiding = false;
}

void TFormKwSynEditComplete::ListChanged() {
  const TKwCompletionOps& ops = CompletionOps;
  List.Color = ops.ColorBg;
  if (ops.FontName != "default") List.Font.Name = Utf8ToUtf16(ops.FontName);
  List.Font.Size = ops.FontSize;
  List.SetItemHeight(ops.ItemHeight);
  List.SetItemCount(FPopup.ItemCount());
  List.SetItemIndex(FPopup.ItemIndex());
  PlaceList();
  Invalidate();
  List.Invalidate();
}

void TFormKwSynEditComplete::ShowItemHint(const std::u16string& AText) {
  // Beside the popup: the description's top-left corner at its top-right.
  if (Host()) Host()->ShowHintNow(AText, ClientWidth(), 0, CompletionOps.HintWidth);
}

void TFormKwSynEditComplete::HideItemHint() {
  if (Host()) Host()->ShowHintNow(u"", 0, 0);
}

void TFormKwSynEditComplete::KeyDown(uint16_t& AKey, TShiftState AShift) { FPopup.FormKeyDown(AKey, AShift); }

bool TFormKwSynEditComplete::WantsKey(uint16_t /*AKey*/, TShiftState /*AShift*/) { return true; }

void TFormKwSynEditComplete::UTF8KeyPress(std::string& AUtf8Char) { FPopup.FormUTF8KeyPress(AUtf8Char); }

void TFormKwSynEditComplete::DoExit() {
  if (!FHiding) FPopup.FormDeactivate();
}

void TFormKwSynEditComplete::ListClick() {
  // A click below the rows leaves the selection where it was.
  if (List.ItemIndex() >= 0) FPopup.SetItemIndex(List.ItemIndex());
  FPopup.ListClick();
}

}  // namespace palimpa
