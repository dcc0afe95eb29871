// TfmMain: the main window. Menus built from the command table, groups of
// tabs each holding an editor frame, the status bar and the caption; the
// file commands and the close path that never loses text (the save-tabs
// question, then the session). Commands arrive by code: from the editors'
// key map (which does all key dispatch; menus show shortcuts as text only)
// and from the menus.
#pragma once

#include <QMainWindow>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/documents/editor_frame.h"
#include "app/documents/session.h"
#include "widgets/groups.h"
#include "widgets/status.h"

class QMenu;
class QTimer;

namespace palimpa {

class TvdSyntaxManager;

class TQtPlatform;
class TSaveTabsDialog;
class TWindowPanels;
class TWindowPluginHook;

// The seam the window keeps for what it needs of the world outside it: the
// file dialogs and the save-tabs question (Qt's when empty).
struct TMainWindowSetup {
  std::vector<std::string> Files;  // opened once the window shows
  bool ReadOnly = false;           // files of the command line read-only
  TSaveTabsDialog* SaveTabs = nullptr;
  // Names to open; empty: cancelled.
  std::function<std::vector<std::string>(const std::string& AFolder)> OpenDialog;
  // A frame's save dialog; null: Qt's.
  std::function<std::unique_ptr<TFrameSaveDialog>()> SaveDialog;
  // The session file; empty: none written or read.
  std::string SessionFilename;
  // The history file (history.json); empty: none written or read.
  std::string HistoryFilename;
};

class TfmMain final : public QMainWindow, public TSessionHost {
 public:
  TfmMain(TQtPlatform& APlatform, TMainWindowSetup ASetup);
  ~TfmMain() override;

  // ---- Commands ----
  // Runs an application command; false when the code is not one.
  bool DoCommand(int ACode);
  TEditorFrame* CurrentFrame();
  TKwPages& CurrentPages();
  TEditorFrame* DoFileNew(int AGroup = 0);
  // Opens (or activates) the file in the group (0: the current one).
  TEditorFrame* DoFileOpen(const std::string& AFileName, int AGroup = 0);
  bool DoFileSave(TEditorFrame& AFrame, bool ASaveAs);
  // Closes the frame's tab (asking about unsaved text); false when kept.
  bool DoFileClose(TEditorFrame& AFrame);
  void OpenStartupFiles();
  int CountModifiedFrames();
  std::string StatusText(int ACell) const;
  TKwGroups& Groups() { return *FGroups; }
  TKwStatus& Status() { return *FStatus; }

  // ---- TSessionHost ----
  std::vector<TEditorFrame*> Frames() override;
  int GroupOfFrame(const TEditorFrame& AFrame) override;
  void GetLayout(TSessionData& AData) override;
  void SetGroupsLayout(const TGroupsLayout& ALayout) override;
  void SetTabsAndPanels(const TSessionData& AData) override;
  bool CloseAllTabs() override;
  TEditorFrame* OpenFile(const std::string& AFileName, int AGroup) override;

  void UpdateCaption();
  void UpdateStatus();
  // The status bar's message cell.
  static constexpr int cStatusMessageCell = 5;
  void SetStatusMessage(const std::string& AText);

  // ---- Plug-ins and panels (main_window_plugins.cpp) ----
  // The plug-in host's hook; null: none (every call does nothing).
  void SetPluginHook(TWindowPluginHook* AHook);
  TWindowPluginHook& PluginHook() { return *FPlugins; }
  TWindowPanels& Panels() { return *FPanels; }
  TKwSynEdit* CurrentEditor();
  void FocusCurrentEditor();
  // The bottom panel on its Console tab; with AFocus the input line focused.
  void DoShowConsole(bool AFocus);
  // The side panel shown on the tab of that caption (any tab when empty);
  // "-" hides it.
  void DoShowSidePanel(const std::string& ACaption);

 protected:
  void closeEvent(QCloseEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  // Sees keys before the focused control does (Esc).
  bool eventFilter(QObject* AObject, QEvent* AEvent) override;

 private:
  TEditorFrame& NewFrame(int AGroup);
  TEditorFrame* FrameOfTab(TKwTabs* ATabs, int AIndex);
  void RemoveFrame(TEditorFrame* AFrame);
  // The frame's caption and modified mark onto its tab.
  void SyncTab(TEditorFrame& AFrame);
  // Frees the frames no tab shows any more.
  void PruneFrames();
  void BuildMenus();
  void AddCommandItem(QMenu* AMenu, int ACode, const QString& ACaption = {});
  void EditorCommand(int ACode, bool& AHandled);
  bool IsOpenElsewhere(const TEditorFrame& AFrame, const std::string& AName);
  // Writes the session; on an error the user may keep the window open.
  bool WriteSessionOrAsk();
  // main_window_plugins.cpp
  QWidget* BuildPanels(QWidget* AGroups);
  bool DoPanelCommand(int ACode);
  bool HandleEscape();
  void ReadHistoryFile();
  void WriteHistoryFile();
  void RaiseStartEvents();

  TQtPlatform& FPlatform;
  TMainWindowSetup FSetup;
  // The lexers every frame picks from (before the frames: they go first).
  std::unique_ptr<TvdSyntaxManager> FLexers;
  std::unique_ptr<TKwGroups> FGroups;
  std::unique_ptr<TKwStatus> FStatus;
  std::unique_ptr<TControlHost> FGroupsHost, FStatusHost;
  std::vector<std::unique_ptr<TEditorFrame>> FFrames;
  // Frames whose unsaved texts the closing session leaves out.
  std::vector<TEditorFrame*> FDropUnsaved;
  TEditorFrameSetup FFrameSetup;
  // Deferred commands wait for the editor to finish its key, in arrival
  // order.
  QTimer* FTimerCmd = nullptr;
  std::deque<int> FPendingCmds;
  std::unique_ptr<TWindowPanels> FPanels;
  TWindowPluginHook* FPlugins;
  bool FAllowOnOpenPre = true;  // opening a file asks the plug-ins (on_open_pre)
  bool FHandledOnShow = false;
  bool FClosing = false;
  bool FWritingSession = false;
};

}  // namespace palimpa
