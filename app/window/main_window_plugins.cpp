// The main window's side of the plug-in host and of its panels: the hook the
// host plugs in, the panel commands, Esc, and the panel state kept in the
// history file.
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "app/dialogs/find_form.h"
#include "app/documents/history_file.h"
#include "app/documents/text_commands.h"
#include "app/settings/option_records.h"
#include "app/window/app_commands.h"
#include "app/window/main_window.h"
#include "app/window/panel_area.h"
#include "app/window/plugin_hook.h"
#include "app/window/window_panels.h"

namespace palimpa {

namespace {

// The hook of a window without plug-ins: every call keeps its default.
TWindowPluginHook& NoPluginHook() {
  static TWindowPluginHook hook;
  return hook;
}

}  // namespace

void TfmMain::SetPluginHook(TWindowPluginHook* AHook) {
  FPlugins = AHook ? AHook : &NoPluginHook();
  // Frames made before the hook came are named to it now.
  if (AHook)
    for (auto& F : FFrames) FPlugins->FrameCreated(*F);
}

QWidget* TfmMain::BuildPanels(QWidget* AGroups) {
  FPanels = std::make_unique<TWindowPanels>(FPlatform, AGroups, AGroups->parentWidget());
  FPanels->FocusEditor = [this] { FocusCurrentEditor(); };
  FPanels->Side().TakeColorsOf(FGroups->Pages(1).Tabs);
  FPanels->Bottom().TakeColorsOf(FGroups->Pages(1).Tabs);
  // Esc is the window's before it is any control's.
  qApp->installEventFilter(this);
  InitPanelHandlers();
  return FPanels->Root();
}

void TfmMain::FocusCurrentEditor() {
  if (TKwSynEdit* E = CurrentEditor()) EditorFocus(*E);
}

void TfmMain::DoShowConsole(bool AFocus) { FPanels->ShowBottomTab(TWindowPanels::cTabConsole, AFocus); }

void TfmMain::DoShowSidePanel(const std::string& ACaption) {
  if (ACaption == "-")
    FPanels->SetShowSidePanel(false);
  else
    FPanels->ShowSideTab(ACaption);
}

bool TfmMain::DoPanelCommand(int ACode) {
  switch (ACode) {
    case cmd_UiToggleSidePanel:
      FPanels->SetShowSidePanel(!FPanels->GetShowSidePanel());
      return true;
    case cmd_UiToggleBottomPanel:
      FPanels->SetShowBottom(!FPanels->GetShowBottom());
      return true;
    case cmd_UiShowBottomPanelConsole:
      DoShowConsole(true);
      return true;
    case cmd_UiShowBottomPanelOutput:
      FPanels->ShowBottomTab(TWindowPanels::cTabOutput, false);
      return true;
    case cmd_UiShowBottomPanelValidate:
      FPanels->ShowBottomTab(TWindowPanels::cTabValidate, false);
      return true;
    case cmd_UiShowBottomPanelSearchResults:
      // The fourth tab: the first panel a plug-in added.
      FPanels->ShowBottomTab(TWindowPanels::cTabValidate + 1, false);
      return true;
    case cmd_UiShowSidePanel:
      DoShowSidePanel("");
      return true;
    case cmd_UiShowSidePanelSyntaxTree:
      DoShowSidePanel("Tree");
      return true;
    case cmd_UiHideSidePanel:
      DoShowSidePanel("-");
      return true;
    default:
      return false;
  }
}

bool TfmMain::eventFilter(QObject* AObject, QEvent* AEvent) {
  if (AEvent->type() != QEvent::KeyPress) return QMainWindow::eventFilter(AObject, AEvent);
  const auto* key = static_cast<QKeyEvent*>(AEvent);
  auto* target = qobject_cast<QWidget*>(AObject);
  // Keys of this window, not of its dialogs. A key the control ignores
  // comes by again at its parents: answered the same way, so harmless.
  // Esc in the find bar closes the bar.
  if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && target && target->window() == this &&
      !(FindDialog() && FindDialog()->FocusInside()))
    return HandleEscape();
  return QMainWindow::eventFilter(AObject, AEvent);
}

bool TfmMain::HandleEscape() {
  FPlugins->SetEscapePressed();
  // A running plug-in may be polling for it: nothing else happens.
  if (FPlugins->PluginCallRunning()) return true;
  if (FPanels->Bottom().HasFocusInside(TWindowPanels::cTabConsole)) {
    if (AppUiOps.ui_esc_close_console)
      FPanels->SetShowBottom(false);
    else
      FocusCurrentEditor();
    return true;
  }
  // The other panels (lists, trees) hand the focus back to the text.
  if (FPanels->Bottom().HasFocusInside() || FPanels->Side().HasFocusInside()) {
    FocusCurrentEditor();
    return true;
  }
  if (AppUiOps.ui_esc_close) {
    // After the key: closing may free the control that has it.
    QTimer::singleShot(0, this, [this] { close(); });
    return true;
  }
  return false;
}

void TfmMain::RaiseStartEvents() {
  TKwSynEdit* E = CurrentEditor();
  FPlugins->DoPyEvent(E, cEventOnFocus, {});
  FPlugins->DoPyEvent(E, cEventOnStart, {});
}

}  // namespace palimpa
