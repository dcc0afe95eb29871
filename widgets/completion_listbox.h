// The completion popup's visible form: a list box with a border of the
// popup's background, placed over the editor being completed (a child window
// of the editor's), taking the keyboard while shown and handing keys, typed
// characters, clicks and row painting to the popup.
#pragma once

#include "editor/completion_popup.h"
#include "widgets/listbox.h"

namespace palimpa {

class TKwSynEdit;

class TFormKwSynEditComplete : public TWinControl, public IKwCompletionView {
 public:
  // Width and height until first placed.
  static constexpr int cStartWidth = 320;
  static constexpr int cStartHeight = 240;

  explicit TFormKwSynEditComplete(TKwCompletionPopup& APopup, const TPlatformServices& AServices = {});
  ~TFormKwSynEditComplete() override;

  TKwScrolledListbox List;

  // The form of the view.
  void ShowForm(TKwSynEdit& AEditor, TPixelPoint APos, int AWidth, int AHeight) override;
  void HideForm() override;
  void ListChanged() override;
  int VisibleItems() const override { return List.VisibleItems(); }
  void ShowItemHint(const std::u16string& AText) override;
  void HideItemHint() override;
  void EditorDestroyed(const TKwSynEdit& AEditor) override;

  void HostChanged() override;
  void Resize() override;
  void Paint(TCanvas& ACanvas, const TRect& AClip) override;
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  bool WantsKey(uint16_t AKey, TShiftState AShift) override;
  void UTF8KeyPress(std::string& AUtf8Char) override;
  void DoExit() override;

 private:
  void ListClick();
  void PlaceList();

  TKwCompletionPopup& FPopup;
  TKwSynEdit* FEditor = nullptr;  // the editor the form is over; not owned
  bool FHiding = false;
};

}  // namespace palimpa
