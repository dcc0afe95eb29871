// Fonts and options applied to the main window and its tabs: the three font
// commands, which write the chosen font into the user's options file, and
// the reload of that file applied to every open tab.
#include <QApplication>
#include <QFontDialog>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/documents/editor_frame.h"
#include "app/settings/app_paths.h"
#include "app/settings/key_files.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "app/settings/options_file.h"
#include "app/settings/settings_unit.h"
#include "app/window/main_menus.h"
#include "app/window/main_status_bar.h"
#include "app/window/main_toolbar.h"
#include "app/window/main_window.h"
#include "app/window/window_panels.h"
#include "lexer/adapter/adapter_vandor.h"
#include "platform/base/json_config.h"
#include "platform/base/message_box.h"
#include "platform/ui/qt_platform.h"
#include "text/utf_convert.h"
#include "widgets/buttons.h"

namespace palimpa {

namespace {

// What applying options needs of a frame.
class TFrameOptions final : public TFrameOptionsTarget {
 public:
  explicit TFrameOptions(TEditorFrame& AFrame) : FFrame(AFrame) {}
  TKwSynEdit& Editor1() override { return *FFrame.Ed1; }
  TKwSynEdit& Editor2() override { return *FFrame.Ed2; }
  bool Splitted() const override { return FFrame.Splitted(); }
  std::string LexerName() const override { return FFrame.GetLexerName(); }
  // Only the line separator switch reaches the adapter, the first two values are ignored. A frame
  // without an adapter is skipped.
  void SetAdapterOptions(bool, int, bool ALineSeparators) override {
    if (FFrame.Adapter) FFrame.Adapter->SetEnabledLineSeparators(ALineSeparators);
  }
  // Left empty because DoApplyAllOps and FrameLexerChanged call UpdateStatus themselves once the
  // options are in place.
  void UpdateStatusbar() override {}

 private:
  // A plain reference, so the object must not outlive its frame; the methods below make it on the
  // stack for the length of one step.
  TEditorFrame& FFrame;
};

// Starts from the application's font and overrides only what the options set: the name "default"
// keeps its family, and a size of 0 or less keeps its size.
QFont InterfaceFont() {
  QFont F = QApplication::font();
  if (AppUiOps.ui_font_name != "default") F.setFamily(QString::fromStdString(AppUiOps.ui_font_name));
  if (AppUiOps.ui_font_size > 0) F.setPointSize(AppUiOps.ui_font_size);
  return F;
}

}  // namespace

// Lets the user pick a font, stores it in AName and ASize and writes both keys to the user's
// options file. Nothing is redrawn here; that is the work of the ApplyFont methods. A cancelled
// dialog leaves both arguments as they were.
void TfmMain::DoDialogFont(std::string& AName, int& ASize, const std::string& ANameKey, const std::string& ASizeKey) {
  const std::string file = GetAppPath(cPathUserJson);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    // An empty JSON object gives LoadFile below something to parse. The temporary stream closes at
    // the end of this statement, and a failed write of a new file shows in the check that follows,
    // since the calls taking ec do not throw.
    std::ofstream(file) << "{\n\n}\n";
    if (!std::filesystem::exists(file, ec)) return;
  }
  // The dialog works on copies, so cancelling cannot leave a half-changed font with the caller.
  std::string name = AName;
  int size = ASize;
  // A dialog supplied through the setup takes the place of Qt's; returning false counts as cancel.
  if (FSetup.FontDialog) {
    if (!FSetup.FontDialog(name, size)) return;
  } else {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, QFont(QString::fromStdString(name), size), this);
    if (!ok) return;
    name = chosen.family().toStdString();
    size = chosen.pointSize();
  }
  AName = name;
  ASize = size;
  try {
    TJsonConfig c;
    // The existing file is loaded first so that the user's other keys survive the save.
    c.LoadFile(file);
    c.SetString(ANameKey, name);
    c.SetInt(ASizeKey, size);
    c.SaveFile(file);
  } catch (const std::exception&) {
    // The chosen font stays for this run.
    MsgBox(txtErrCannotSaveUserConfig, cMbOk | cMbIconError);
  }
}

void TfmMain::ApplyFontText() {
  for (TEditorFrame* F : Frames()) {
    // The second editor is set even while the frame is not split, so both halves carry the same
    // font.
    for (TKwSynEdit* E : {static_cast<TKwSynEdit*>(F->Ed1.get()), static_cast<TKwSynEdit*>(F->Ed2.get())}) {
      E->Font.Name = Utf8ToUtf16(AppEditorOps.font_name);
      E->Font.Size = AppEditorOps.font_size;
      E->Update(true);
    }
    // A lexer's own options file that sets a font keeps winning.
    TFrameOptions target(*F);
    ApplyLexerSpecificOptions(target);
  }
}

void TfmMain::ApplyFontUi() {
  setFont(InterfaceFont());
  // Panels keep their own font record, which setFont does not fill, so "default" is turned into a
  // real font name for them.
  const std::u16string name =
      AppUiOps.ui_font_name == "default" ? std::u16string(cDefaultUiFont) : Utf8ToUtf16(AppUiOps.ui_font_name);
  auto apply = [&](TPanel& P) {
    P.Font.Name = name;
    P.Font.Size = AppUiOps.ui_font_size;
    P.Invalidate();
  };
  for (int g = 1; g <= 6; ++g) apply(FGroups->Pages(g).Tabs);
  apply(*FStatus);
  apply(FStatusBar->StatusAlt());
  // The button theme must have the new font before the toolbar is updated below.
  ButtonTheme.FontName = name;
  ButtonTheme.FontSize = AppUiOps.ui_font_size;
  FToolbar->UpdateToolbar();
}

void TfmMain::ApplyFontOutput() { FPanels->SetOutputFont(AppUiOps.ui_font_output_name, AppUiOps.ui_font_output_size); }

// Goes from general to specific: fonts and window options first, then each frame's. ApplyFontText
// already applies the lexer's own options, but DoApplyFrameOps then sets the general ones over
// them, so they are applied again last.
void TfmMain::DoApplyAllOps() {
  ApplyFontText();
  ApplyFontUi();
  ApplyFontOutput();
  ApplyUiOptions();
  for (TEditorFrame* F : Frames()) {
    TFrameOptions target(*F);
    DoApplyFrameOps(target, AppEditorOps, false);
    ApplyLexerSpecificOptions(target);
  }
  UpdateStatus();
}

void TfmMain::ApplyUiOptions() {
  const TUiOps& U = AppUiOps;
  // The tab strips of the six groups.
  const std::pair<TKwGroupsTabOption, int> tabs[] = {
      {tabOptBottom, U.ui_tab_bottom},
      {tabOptShowClose, U.ui_tab_show_x},
      {tabOptShowPlus, U.ui_tab_show_plus},
      {tabOptShowEntireColor, U.ui_tab_fullcolor},
      {tabOptDoubleClickClose, U.ui_tab_2click_closes},
      {tabOptAngle, U.ui_tab_angle},
      {tabOptWidthMax, U.ui_tab_size_x},
      {tabOptTabHeight, U.TabHeight},
      {tabOptStripHeight, U.ui_tab_size_y},
      {tabOptIndentTop, 0},
      {tabOptIndentInit, U.ui_tab_indent_x},
      {tabOptIndentColor, 4},
      {tabOptModifiedMark, '*'},
      {tabOptShowNumbers, U.ui_tab_numbers},
  };
  for (auto [option, value] : tabs) FGroups->SetTabOption(option, value);
  // Done once, after all the tab options are set, rather than for each of them.
  FGroups->AlignControls();
  // A height of 0 or below becomes 1 pixel. Hiding the bar is a separate setting, kept in the
  // history as ShowStatus.
  TQtPlatform::HostWidget(*FStatusHost)->setFixedHeight(std::max(1, U.ui_statusbar_height));
  FStatusBar->UpdateStatusbarPanels(U.ui_statusbar_panels);
  ApplyThemeColors();
  UpdateCaption();
}

void TfmMain::FrameLexerChanged(TEditorFrame& AFrame) {
  TFrameOptions target(AFrame);
  // What the previous lexer's file set does not stay with the new lexer.
  DoApplyFrameOps(target, AppEditorOps, false);
  ApplyLexerSpecificOptions(target);
  // Only the current frame switches the keymap; a lexer change in a background tab leaves the keys
  // in use alone.
  if (&AFrame == CurrentFrame()) FMenus->LoadKeymapFor(AFrame.GetLexerName(), false);
  UpdateStatus();
}

void TfmMain::DoOpsReloadAndApply() {
  // A file that does not parse is reported there and nothing of it is taken.
  LoadOptions(GetAppPath(cPathUserJson), AppEditorOps, AppUiOps);
  // Reads the global option records that the load has just filled, so it has to come second.
  DoApplyAllOps();
  MsgStatus(txtStatusReadingOptions);
}

}  // namespace palimpa
