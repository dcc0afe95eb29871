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
#include "app/documents/history_file.h"
#include "app/documents/session.h"
#include "app/window/command_line.h"
#include "app/window/hand_over_message.h"
#include "widgets/groups.h"
#include "widgets/status.h"

class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QTimer;

namespace palimpa {

class TvdSyntaxManager;

class TQtPlatform;
class TSaveTabsDialog;

// The seam the window keeps for what it needs of the world outside it: the
// file dialogs and the save-tabs question (Qt's when empty).
struct TMainWindowSetup {
  // The command line's parameters as given, read (flags, folders, files with
  // their line and column) when the window has shown.
  std::vector<std::string> Files;
  bool ReadOnly = false;  // files of the command line read-only (as "--ro")
  TSaveTabsDialog* SaveTabs = nullptr;
  // Names to open; empty: cancelled.
  std::function<std::vector<std::string>(const std::string& AFolder)> OpenDialog;
  // A frame's save dialog; null: Qt's.
  std::function<std::unique_ptr<TFrameSaveDialog>()> SaveDialog;
  // Hands an add-on archive (".zip") to the installer; null: archives open
  // as any other file.
  std::function<void(const std::string& AFileName)> InstallZip;
  // The session file; empty: none written or read.
  std::string SessionFilename;
  // history.json; empty: none written or read.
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

  // ---- Files as documents (main_window_files.cpp) ----
  // Runs a file command; false when the code is none of them.
  bool DoFileCommand(int ACode);
  void DoFileOpenDialog();
  void DoFileSaveAll();
  void DoFileReopen();
  void DoFileCloseAndDelete();
  // Closes a set of tabs around the current tab (or the right-clicked one);
  // false when a question was cancelled.
  bool DoCloseTabs(TKwTabCloseId AId, bool AForPopupMenu = false);
  bool IsFilenameOpened(const std::string& AName);
  // The recent files, newest first.
  const std::vector<std::string>& RecentFiles() const { return FListRecents; }
  // The frame's file joins the recent files, with its per-file history
  // unless the caller writes that for many frames at once.
  void FrameAddRecent(TEditorFrame& AFrame, bool AWriteHistory = true);
  void MenuRecentsClick(int AIndex);
  void DoClearRecentFiles();
  // A menu item's command: editor commands only with an editor focused.
  void MenuMainClick(int ACode);

  // ---- Tabs (main_window_tabs.cpp) ----
  // The frames counted over the groups in order, tab by tab.
  int FrameCount() const;
  TEditorFrame* GetFrame(int AIndex);
  // The active editor of the current frame; null without one.
  TKwSynEdit* CurrentEditor();
  TEditorFrame* FrameOfEditor(const TKwSynEdit& AEditor);
  // The other view of the editor's frame.
  TKwSynEdit* BrotherEditor(const TKwSynEdit& AEditor);
  // Activates the frame's tab in its group; false when no tab holds it.
  bool SetFrame(TEditorFrame& AFrame);
  // The tab context menu and the tab it was opened on.
  QMenu* PopupTab();
  void PopupTabPopup();
  TEditorFrame* FrameOfPopupTab();
  // Moves the right-clicked tab to the end of the group (1 to 6); with one
  // group, group 2 is made first.
  void MoveTabToGroup(int AGroup);

  // ---- Files from outside (main_window_outside.cpp) ----
  void OpenCommandLineFiles();
  // A later start's command line.
  void HandOverFiles(const THandOverMessage& AMessage);
  // Files dropped at a point of the screen.
  void FormDropFiles(const std::vector<std::string>& ANames, QPoint AScreenPos);
  // Hand-overs and drops wait while a modal dialog is up: a document opened
  // behind it would change what the dialog's caller is working on.
  bool OutsideFilesWait() const;

  // ---- history.json (main_window_history.cpp) ----
  void LoadHistory();
  void SaveHistory();
  void RestoreSideTab();

 protected:
  void closeEvent(QCloseEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  void dragEnterEvent(QDragEnterEvent* AEvent) override;
  void dropEvent(QDropEvent* AEvent) override;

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
  bool FHandledOnShow = false;
  bool FClosing = false;
  bool FWritingSession = false;

  // The file flow's own members (main_window_files.cpp, main_window_outside.cpp,
  // main_window_history.cpp).
  void DoOnTabClose(TKwTabs* ATabs, int AIndex, bool& ACanClose, bool& ACanContinue);
  TEditorFrame* OpenOrOfferToCreate(const std::string& AFileName, int AGroup = 0);
  void PlaceCaretFromCommandLine(TEditorFrame& AFrame, int ALine, int AColumn);
  void WhenNoModal(std::function<void()> AWork);
  void RunWaitingOutsideFiles();
  int GroupAtScreenPos(QPoint AScreenPos);
  int GroupOfStrip(const TKwTabs* ATabs);
  void InitTabEvents();
  void InitFrameFileEvents(TEditorFrame& AFrame);
  QMenu* FPopupTab = nullptr;
  std::vector<std::string> FListRecents;
  std::string FLastDir;
  bool FAllowOnOpenPre = true;
  std::vector<std::string> FFilesDroppedEarly;
  std::deque<std::function<void()>> FOutsideWaiting;
  QObject* FModalWatcher = nullptr;
  bool FRunningOutside = false;  // waiting work is being run
  THistoryState FHistory;
};

}  // namespace palimpa
