// TfmColorSetup, the colour theme dialog: one page lists the interface
// colours (description and a swatch, changed through the colour picker or
// set to none), the other the syntax styles (each edited in the style
// dialog). It edits its own copy of a theme; OK hands the copy back, Apply
// hands it to the window at once and keeps the dialog open.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/settings/app_theme.h"
#include "platform/base/control.h"
#include "widgets/listbox.h"

class QDialogButtonBox;
class QListWidget;
class QPushButton;

namespace palimpa {

class TIniFile;
class TQtPlatform;
class TvdSyntaxFormat;

// The picker's twenty custom colours, as the class library writes colours:
// blue in the high byte, red in the low one ("000080" is maroon). Qt's
// colour dialog keeps only the first 16 of them.
inline constexpr std::array<TColor, 20> cColorSetupCustomColors = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080, 0xC0C0C0, 0x0000FF,
    0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0};

// Qt's colour dialog on AInitial with the custom colours above; none when
// cancelled. The none colour opens the dialog on black.
std::optional<TColor> PickColorWithQt(QWidget* AParent, TColor AInitial);

class TfmColorSetup : public QDialog {
 public:
  static constexpr int cColorRectWidth = 32;
  static constexpr int cColorRectOffset = 1;

  explicit TfmColorSetup(TQtPlatform& APlatform, QWidget* AParent = nullptr);
  ~TfmColorSetup() override;

  QDialogButtonBox* ButtonPanel1 = nullptr;
  QPushButton* bOk = nullptr;
  QPushButton* bCancel = nullptr;
  QPushButton* bApply = nullptr;  // "&Apply"
  QWidget* PanelUi = nullptr;
  TKwListbox List;
  QPushButton* bChange = nullptr;
  QPushButton* bNone = nullptr;
  QWidget* PanelSyntax = nullptr;
  QListWidget* ListStyles = nullptr;
  QPushButton* bStyle = nullptr;

  // The theme being edited: the dialog's own copy.
  TAppTheme Theme;
  // Raised by Apply with the edited theme.
  std::function<void(TfmColorSetup& Sender, const TAppTheme& ATheme)> OnApply;
  // Picks a colour starting from AInitial; none: cancelled. Set to Qt's
  // colour dialog; tests script it.
  std::function<std::optional<TColor>(TColor AInitial)> PickColor;
  // The lexer style dialog on one style, writing it back on OK; false when
  // cancelled. Null: the style page edits nothing.
  std::function<bool(TvdSyntaxFormat& AStyle)> ConfigStyle;

  // The interface colours (true) or the syntax styles (false).
  void ShowPage(bool AIsUi);
  void Localize(const TIniFile& AIni);
  void UpdateList();

  // Handlers.
  void FormShow();
  void bChangeClick();
  void bNoneClick();
  void bStyleClick();
  void HelpButtonClick();
  void ListKeyDown(uint16_t& AKey, TShiftState AShift);
  void ListDrawItem(TCanvas& C, int AIndex, const TRect& ARect);
  // The window that shows List.
  QWidget* ListWidget() const;

 protected:
  void showEvent(QShowEvent* AEvent) override;

 private:
  std::unique_ptr<TControlHost> FListHost;
};

}  // namespace palimpa
