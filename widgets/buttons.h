// TKwButton: a custom-drawn button of four kinds (normal with caption and
// picture, drop-down with an arrow, separator line, cross), optionally flat,
// checkable and focusable, in colours shared by all buttons. And
// TKwButtonsToolbar: a row of such buttons sized from its image list.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/image_list.h"
#include "platform/base/menu.h"
#include "platform/base/panel.h"
#include "widgets/text_measure.h"

namespace palimpa {

struct TKwButtonTheme {
  std::u16string FontName = u"default";
  int FontSize = 10;
  TFontStyles FontStyles = 0;
  TColor ColorFont = RGBToColor(48, 48, 48);
  TColor ColorFontDisabled = RGBToColor(136, 128, 128);
  TColor ColorBgPassive = RGBToColor(224, 224, 224);
  TColor ColorBgOver = RGBToColor(224, 224, 224);
  TColor ColorBgChecked = RGBToColor(176, 176, 176);
  TColor ColorBgDisabled = RGBToColor(208, 192, 192);
  TColor ColorArrows = RGBToColor(128, 128, 128);
  TColor ColorBorderPassive = RGBToColor(160, 160, 160);
  TColor ColorBorderOver = RGBToColor(208, 208, 208);
  TColor ColorBorderFocused = RGBToColor(0, 0, 128);
  int MouseoverBorderWidth = 1;
  int PressedBorderWidth = 3;
  int PressedCaptionShiftY = 1;
  int PressedCaptionShiftX = 0;
};

// The theme of all buttons; the application fills it from its colour theme.
inline TKwButtonTheme ButtonTheme;

inline constexpr int cButtonArrowSize = 6;
inline constexpr int cButtonIndentInner = 3;
inline constexpr int cButtonIndentOuter = 5;

enum TKwButtonKind : uint8_t { abuNormal = 0, abuDropdown, abuSeparator, abuCross };

class TKwButton;
using TKwButtonNotifyEvent = std::function<void(TKwButton* Sender)>;

class TKwButton : public TWinControl {
 public:
  explicit TKwButton(const TPlatformServices& AServices = {});

  bool Checked() const { return FChecked; }
  void SetChecked(bool AValue);
  bool Checkable = false;
  bool Focusable() const { return FFocusable; }
  void SetFocusable(bool AValue);
  const std::u16string& Caption() const { return FCaption; }
  void SetCaption(const std::u16string& AValue);
  std::u16string DataString;
  TPicture Picture;
  TKwButtonNotifyEvent OnClick;
  const TImageList* Images = nullptr;  // not owned
  int ImageIndex = -1;
  bool Flat() const { return FFlat; }
  void SetFlat(bool AValue);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool AValue);
  TKwButtonKind Kind() const { return FKind; }
  void SetKind(TKwButtonKind AValue);
  TAlignment Alignment = taCenter;
  TPopupMenu* PopupMenu = nullptr;  // not owned
  const std::u16string& Hint() const { return FHint; }
  void SetHint(const std::u16string& AHint);
  void SetShowHint(bool AShow);
  // Repaints in the disabled look.
  void SetEnabled(bool AValue);

  bool Pressed() const { return FPressed; }
  bool Over() const { return FOver; }
  // Pressed with the pointer still over it.
  bool ShownPressed() const { return FPressed && FOver; }
  bool Focused() const { return Host() && Host()->Focused(); }
  // 0 for an empty text; else its width in the theme font.
  int GetTextWidth(const std::u16string& S);
  // Toggles a checkable button, then OnClick.
  void DoClick();
  const TPlatformServices& Services() const { return FServices; }

  void PaintTo(TCanvas& ACanvas);

  void Paint(TCanvas& ACanvas, const TRect& AClip) override;
  void HostChanged() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseMove(TShiftState AShift, int X, int Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void UTF8KeyPress(std::string& AUtf8Char) override;
  void DoEnter() override;
  void DoExit() override;

 private:
  TFont ThemeFont() const;

  TPlatformServices FServices;
  TTextMeasure FMeasure;
  bool FPressed = false;
  bool FOver = false;
  bool FChecked = false;
  bool FFocusable = true;
  bool FFlat = false;
  bool FShowCaption = true;
  TKwButtonKind FKind = abuNormal;
  std::u16string FCaption = u"Button";
  std::u16string FHint;
  bool FShowHint = false;
};

class TKwButtonsToolbar : public TPanel {
 public:
  explicit TKwButtonsToolbar(const TPlatformServices& AServices = {});
  ~TKwButtonsToolbar() override;

  const TImageList* Images = nullptr;  // not owned
  // The drop-down mark as text, for owners that write it into captions.
  const std::u16string DropdownMark = u"\u25BE";

  int ButtonCount() const { return int(FButtons.size()); }
  TKwButton* GetButton(int AIndex) const;
  TKwButton& AddButton(int AImageIndex, TKwButtonNotifyEvent AOnClick, const std::u16string& ACaption,
                       const std::u16string& AHint, const std::u16string& ADataString, bool AShowCaption);
  // Without AOnClick the button opens AMenu under itself.
  TKwButton& AddDropdown(TPopupMenu* AMenu, TKwButtonNotifyEvent AOnClick, const std::u16string& ACaption,
                         const std::u16string& AHint, const std::u16string& ADataString);
  TKwButton& AddSeparator();
  // Takes the button out of the row and frees it; nothing for a bad index.
  void DeleteButton(int AIndex);
  // Sizes the bar from its image list and the buttons from their kinds and
  // captions; nothing without an image list or buttons.
  void UpdateButtons();

  // Buttons stand in a row in the order they were added, each right after
  // the one before.
  void AlignControls() override;

 private:
  TKwButton& Append();
  std::vector<std::unique_ptr<TKwButton>> FButtons;
};

}  // namespace palimpa
