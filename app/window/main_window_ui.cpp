// The main window's menus, toolbar and status bar as the window drives
// them: the commands they own, showing and hiding the bars, the status
// messages, the lexer chosen for the current tab and the status cells'
// popup menus.
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>

#include "app/documents/editor_frame.h"
#include "app/settings/option_records.h"
#include "app/window/app_commands.h"
#include "app/window/main_menus.h"
#include "app/window/main_status_bar.h"
#include "app/window/main_toolbar.h"
#include "app/window/main_window.h"
#include "lexer/syntax_manager.h"
#include "platform/ui/qt_platform.h"

namespace palimpa {

// Builds the menus, toolbar and status cells, then routes user actions to them. Commands come in
// through DoUiCommand and clicks on status cells through StatusPanelClick; both can open the popup
// menus held by FMenus. BuildUi has to run first, since the status messages, the toolbar toggle
// and the popups use the objects it creates. The current tab is looked up again at every action,
// and lexer or popup requests do nothing when it is missing or holds no text.
void TfmMain::BuildUi(QWidget& ACentral) {
  FStatusBar = std::make_unique<TMainStatusBar>(FPlatform, *FStatus, *TQtPlatform::HostWidget(*FStatusHost),
                                                [this] { return CurrentFrame(); });
  FMenus = std::make_unique<TMainMenus>(*this);
  FMenus->Build(*menuBar());
  // The toolbar takes a reference to the menus, so FMenus has to exist by now.
  FToolbar = std::make_unique<TMainToolbar>(*this, *FMenus, FPlatform, &ACentral);
  // Hooked once both FStatusBar and FMenus exist, because StatusPanelClick uses the two of them.
  FStatus->OnPanelClick = [this](TKwStatus*, int AIndex) { StatusPanelClick(AIndex); };
  FMenus->UpdateMenuLexers();
  ApplyFontUi();
  ApplyUiOptions();
  // Shown once the window is: the program still runs, without colours.
  if (!FLexers || FLexers->AnalyzerCount() == 0) MsgStatusAlt("Cannot find lexer files: data/lexlib/*.lcf", 3);
}

TClipboard* TfmMain::Clipboard() const { return FPlatform.Services().Clipboard; }

void TfmMain::UpdateFrame(TEditorFrame& AFrame, bool ATextChanged) {
  if (!AFrame.IsText()) return;
  for (TKwSynEdit* E : {static_cast<TKwSynEdit*>(AFrame.Ed1.get()), static_cast<TKwSynEdit*>(AFrame.Ed2.get())}) {
    // Carets left below a shortened text move up to its last line: with 10 lines, last is 9 and a
    // caret at 14 goes to 9. An empty list gives 0, not -1. Only the row changes.
    const int last = std::max(0, E->GetStrings().Count() - 1);
    for (int i = 0; i < E->Carets.Count(); ++i)
      if (TKwCaretItem* C = E->Carets.Items(i); C->PosY > last) C->PosY = last;
  }
  AFrame.Ed1->Update(ATextChanged);
  AFrame.Ed2->Update();
  // Raised on the first editor alone, so one text change gives one event here.
  if (ATextChanged) AFrame.Ed1->DoEventChange();
}

void TfmMain::MsgStatus(const std::string& AText) { FStatusBar->MsgStatus(AText); }

void TfmMain::MsgStatusAlt(const std::string& AText, int ASeconds) { FStatusBar->MsgStatusAlt(AText, ASeconds); }

// isHidden tells whether the toolbar itself was hidden. While the window is not shown yet,
// isVisible would be false even for a toolbar that is switched on.
bool TfmMain::GetShowToolbar() const { return !FToolbar->Widget()->isHidden(); }

void TfmMain::SetShowToolbar(bool AValue) { FToolbar->Widget()->setVisible(AValue); }

bool TfmMain::GetShowStatus() const { return !TQtPlatform::HostWidget(*FStatusHost)->isHidden(); }

void TfmMain::SetShowStatus(bool AValue) { TQtPlatform::HostWidget(*FStatusHost)->setVisible(AValue); }

void TfmMain::SetLexerByIndex(int AIndex) {
  TEditorFrame* F = CurrentFrame();
  if (!F || !F->IsText()) return;
  // A bad index is not ignored: it clears the lexer. With 5 analyzers, 4 picks the last one, while
  // 5 or -1 passes null to SetLexer.
  const bool valid = FLexers && AIndex >= 0 && AIndex < FLexers->AnalyzerCount();
  F->SetLexer(valid ? FLexers->Analyzers(AIndex) : nullptr);
  UpdateFrame(*F, false);
  UpdateStatus();
}

void TfmMain::StatusPanelClick(int AIndex) {
  TEditorFrame* F = CurrentFrame();
  if (!F || !F->IsText()) return;
  const char* popup = nullptr;
  // The click gives a cell's position, which is mapped to its kind first. Encoding and line ends
  // stay closed for a read-only tab; lexer and tab size open regardless.
  switch (FStatusBar->Cells().KindOfCell(AIndex)) {
    case sckEnc:
      if (!F->GetReadOnly()) popup = "PopupEnc";
      break;
    case sckEnds:
      if (!F->GetReadOnly()) popup = "PopupEnds";
      break;
    case sckLexer:
      popup = "PopupLex";
      break;
    case sckTabSize:
      popup = "PopupTabSize";
      break;
    default:
      break;
  }
  if (popup) FMenus->Popup(popup)->popup(QCursor::pos());
}

void TfmMain::DoDialogPlaceNearEditor(QWidget& AForm) {
  TEditorFrame* F = CurrentFrame();
  if (!F || !F->Editor().Host()) return;
  const TKwSynEdit& E = F->Editor();
  const TPixelPoint origin = E.Host()->ClientToScreen({0, 0});
  // Centred over the editor: origin 200, editor width 800 and form width 400 give 200 + 400 / 2 =
  // 400. A form wider than the editor shifts left, but not below 0.
  const int left = std::max(0, origin.X + (E.Host()->ClientWidth() - AForm.width()) / 2);
  AForm.setGeometry(left, std::max(0, origin.Y), AForm.width(), AppUiOps.ui_listbox_size_y);
}

// True means the code belongs to this method, even when the command had nothing to act on; false
// leaves it to the caller.
bool TfmMain::DoUiCommand(int ACode) {
  if (ACode >= cmd_FirstLexerCommand && ACode <= cmd_LexerNone) {
    // Lexer commands form one run of codes, so the offset from the first is the index: first + 3
    // selects analyzer 3.
    SetLexerByIndex(ACode - cmd_FirstLexerCommand);
    return true;
  }
  TEditorFrame* F = CurrentFrame();
  auto groups = [this](TKwGroupsMode AMode) {
    FGroups->SetMode(AMode);
    // Groups count from 1 here. With 3 groups visible, a current group 4 falls back to group 1,
    // while group 3 stays. The mode is set first so that the count is the new one.
    if (FGroups->PagesIndexOf(&CurrentPages()) > FGroups->PagesVisibleCount())
      FGroups->PagesCurrent = &FGroups->Pages(1);
  };
  switch (ACode) {
    case cmd_UiToggleToolbar:
      SetShowToolbar(!GetShowToolbar());
      return true;
    case cmd_SettingsSelectFontText:
      DoDialogFont(AppEditorOps.font_name, AppEditorOps.font_size, "font_name", "font_size");
      ApplyFontText();
      return true;
    case cmd_SettingsSelectFontUi:
      DoDialogFont(AppUiOps.ui_font_name, AppUiOps.ui_font_size, "ui_font_name", "ui_font_size");
      ApplyFontUi();
      return true;
    case cmd_SettingsSelectFontOutputPanel:
      DoDialogFont(AppUiOps.ui_font_output_name, AppUiOps.ui_font_output_size, "ui_font_output_name",
                   "ui_font_output_size");
      ApplyFontOutput();
      return true;
    case cmd_SettingsReload_ApplyConfig:
      DoOpsReloadAndApply();
      return true;
    case cmd_SettingsClearRecentFilesHistory:
      FMenus->OnRecentsClear();
      return true;
    case cmd_MenuEncodings:
    case cmd_MenuLineEnds:
    case cmd_MenuLexers: {
      if (!F || !F->IsText() || !F->Editor().Host()) return true;
      const char* name = ACode == cmd_MenuEncodings ? "PopupEnc" : ACode == cmd_MenuLineEnds ? "PopupEnds" : "PopupLex";
      // The menu opens at the editor's top left corner, not at the mouse as for a status cell.
      const TPixelPoint at = F->Editor().Host()->ClientToScreen({0, 0});
      FMenus->Popup(name)->popup(QPoint(at.X, at.Y));
      return true;
    }
    case cmd_Groups3GroupsHorz:
      groups(gm3h);
      return true;
    case cmd_Groups1_2GroupsVert:
      groups(gm1plus2v);
      return true;
    case cmd_Groups1_2GroupsHorz:
      groups(gm1plus2h);
      return true;
    case cmd_Groups4GroupsVert:
      groups(gm4v);
      return true;
    case cmd_Groups4GroupsHorz:
      groups(gm4h);
      return true;
    default:
      return false;
  }
}

}  // namespace palimpa
