// The main window's part in history.json: read once when the window first
// shows (and through it the session), written once when it closes (and the
// session after it).
#include <QScreen>
#include <filesystem>

#include "app/dialogs/find_form.h"
#include "app/documents/session.h"
#include "app/settings/app_paths.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "app/window/main_menus.h"
#include "app/window/main_window.h"
#include "app/window/panel_area.h"
#include "app/window/plugin_hook.h"
#include "app/window/window_panels.h"
#include "platform/base/file_stat.h"
#include "platform/base/message_box.h"
#include "platform/ui/qt_platform.h"

namespace palimpa {

void TfmMain::LoadHistory() {
  if (!FSetup.HistoryFilename.empty()) {
    const THistoryFileResult r = LoadHistoryFile(FSetup.HistoryFilename, FHistory);
    if (!r.Ok())
      MsgBox(txtErrCannotReadConfig + "\r" + FSetup.HistoryFilename + "\r\r" + r.Error, cMbOk | cMbIconError);
    if (const QScreen* S = screen()) {
      const QRect area = S->availableGeometry();
      ClampWindowToScreen(FHistory, area.width(), area.height());
    }
    setGeometry(FHistory.PosX, FHistory.PosY, FHistory.SizeX, FHistory.SizeY);
    if (FHistory.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
    FListRecents = FHistory.RecentFiles;
    FMenus->UpdateMenuRecents(nullptr);
    TQtPlatform::HostWidget(*FStatusHost)->setVisible(FHistory.ShowStatus);
    SetGroupsLayout(FHistory.Groups);
    // A session name without a folder lies in the settings folder.
    if (!FSetup.SessionFilename.empty() && !FHistory.Session.empty()) {
      std::filesystem::path p(FHistory.Session);
      if (p.is_relative()) p = std::filesystem::path(GetAppPath(cPathSettings)) / p;
      FSetup.SessionFilename = p.string();
    }
  }
  // The stored language (none without a history file); this also builds
  // the Translations menu.
  SetLanguageFromHistory(FHistory.Lang);
  // The finder's options as the last run left them; without a history file
  // the finder keeps its own start values.
  if (!FSetup.HistoryFilename.empty() && StatFile(FSetup.HistoryFilename).Exists) {
    const std::array<bool, 6>& o = FHistory.Finder;
    Finder.OptRegex = o[0];
    Finder.OptCase = o[1];
    Finder.OptWords = o[2];
    Finder.OptBack = o[3];
    Finder.OptConfirmReplace = o[4];
    Finder.OptWrapped = o[5];
  }
  FPanels->SetSizes(FHistory.SizeSide, FHistory.SizeBottom);
  FPanels->SetShowSidePanel(FHistory.ShowSidePanel);
  FPanels->SetShowBottom(FHistory.ShowBottom);
  FPlugins->ReadHistory(FHistory);
  SetThemeUi(FHistory.ThemeUi);
  SetThemeSyntax(FHistory.ThemeSyntax);
  if (!FSetup.SessionFilename.empty() && AppUiOps.ui_reopen_session && FSessionOwner.Own(FSetup.SessionFilename))
    LoadSession(*this, FSetup.SessionFilename);
}

void TfmMain::RestoreSideTab() {
  // A caption no tab has (yet) is kept as read, so the next close writes it
  // back unchanged.
  if (const int tab = FPanels->Side().IndexOfCaption(FHistory.TabLeft); tab >= 0) FPanels->Side().Select(tab, false);
}

void TfmMain::SaveHistory() {
  if (FSetup.HistoryFilename.empty()) return;
  THistoryWriteParts written;
  written.Window = !isFullScreen();
  FHistory.Maximized = isMaximized();
  if (!FHistory.Maximized) {
    const QRect R = geometry();
    FHistory.PosX = R.x();
    FHistory.PosY = R.y();
    FHistory.SizeX = R.width();
    FHistory.SizeY = R.height();
  }
  FHistory.ShowStatus = !TQtPlatform::HostWidget(*FStatusHost)->isHidden();
  FHistory.RecentFiles = FListRecents;
  FHistory.ThemeUi = ThemeUi;
  FHistory.ThemeSyntax = ThemeSyntax;
  FHistory.Groups.Mode = FGroups->Mode();
  FHistory.ShowSidePanel = FPanels->GetShowSidePanel();
  FHistory.ShowBottom = FPanels->GetShowBottom();
  FHistory.SizeSide = FPanels->SideSize();
  FHistory.SizeBottom = FPanels->BottomSize();
  const std::vector<std::string> sideTabs = FPanels->Side().Captions();
  if (const int tab = FPanels->Side().TabIndex(); tab >= 0 && tab < int(sideTabs.size()))
    FHistory.TabLeft = sideTabs[size_t(tab)];
  FHistory.Finder = {Finder.OptRegex, Finder.OptCase,           Finder.OptWords,
                     Finder.OptBack,  Finder.OptConfirmReplace, Finder.OptWrapped};
  // The find bar's inputs, once it was made this run (else the file keeps them).
  if (FFindForm) {
    written.FindDialog = true;
    written.FindDialogFloating = FFindForm->SeparateLayout();
    FHistory.ListFind = FFindForm->edFind.HistoryItems;
    FHistory.ListReplace = FFindForm->edRep.HistoryItems;
    FHistory.FindMultiLine = FFindForm->MultiLine();
    if (written.FindDialogFloating) {
      FHistory.FindPosX = FFindForm->x();
      FHistory.FindPosY = FFindForm->y();
    }
  }
  FHistory.Lang = AppLanguageName();
  FPlugins->WriteHistory(FHistory);
  // The session in the settings folder is kept by its name alone, so a
  // portable folder that moves still finds it.
  if (!FSetup.SessionFilename.empty()) {
    const std::filesystem::path p(FSetup.SessionFilename);
    FHistory.Session =
        p.parent_path() == std::filesystem::path(GetAppPath(cPathSettings)) ? p.filename().string() : p.string();
  }
  const THistoryFileResult r = SaveHistoryFile(FSetup.HistoryFilename, FHistory, written);
  if (!r.Ok()) MsgBox(txtErrCannotSaveFile + "\r" + FSetup.HistoryFilename + "\r\r" + r.Error, cMbOk | cMbIconError);
}

}  // namespace palimpa
