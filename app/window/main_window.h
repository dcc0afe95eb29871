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
#include <unordered_map>
#include <vector>

#include "app/documents/editor_frame.h"
#include "app/documents/history_file.h"
#include "app/documents/session.h"
#include "app/window/command_line.h"
#include "app/window/hand_over_message.h"
#include "app/window/output_line.h"
#include "app/window/session_owner.h"
#include "editor/finder.h"
#include "platform/base/open_url.h"
#include "widgets/groups.h"
#include "widgets/status.h"

class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QTimer;

namespace palimpa {

class TvdSyntaxManager;
class TvdSyntaxFormat;
struct TAppTheme;

class TClipboard;
class TMainMenus;
class TMainStatusBar;
class TMainToolbar;
class TQtPlatform;
class TSaveTabsDialog;
class TfmCharmaps;
class TFormKwSynEditComplete;
class TfmGoto;
class TfmFind;
class TWindowPanels;
class TWindowPluginHook;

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
  // The session file; empty: none written or read.
  std::string SessionFilename;
  // history.json; empty: none written or read.
  std::string HistoryFilename;
  // The font dialog (name and size in and out; false: cancelled); null: Qt's.
  std::function<bool(std::string& AName, int& ASize)> FontDialog;
};

class TIniFile;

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
  const std::string& SessionFilename() const { return FSetup.SessionFilename; }
  // The session file the window writes and names in its caption.
  void SetSessionFilename(const std::string& AName) {
    FSetup.SessionFilename = AName;
    UpdateCaption();
  }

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

  // ---- Plug-ins and panels (main_window_plugins.cpp) ----
  // The plug-in host's hook; null: none (every call does nothing).
  void SetPluginHook(TWindowPluginHook* AHook);
  TWindowPluginHook& PluginHook() { return *FPlugins; }
  TWindowPanels& Panels() { return *FPanels; }
  void FocusCurrentEditor();
  // The bottom panel on its Console tab; with AFocus the input line focused.
  void DoShowConsole(bool AFocus);
  // The side panel shown on the tab of that caption (any tab when empty);
  // "-" hides it.
  void DoShowSidePanel(const std::string& ACaption);
  // ---- Code tree and output lists (main_window_panels.cpp) ----
  // AFill: the tree filled from the current document's parse; AOnlyWhenShown:
  // nothing while the side panel is hidden; AParse: the text parsed anew first.
  void UpdateTree(bool AFill, bool AOnlyWhenShown, bool AParse);
  // A double click on the tree: the caret to the start of the node's range.
  void TreeClick();
  void TreeMouseMove();
  // A double click on an output line: its file opened at its position, or
  // the line handed to the plug-ins.
  void ListboxOutClick(TKwListbox* AList);
  void ApplySplitterColors();
  // ---- Menus, toolbar, status bar (main_window_ui.cpp) ----
  TMainMenus& Menus() { return *FMenus; }
  TMainToolbar& Toolbar() { return *FToolbar; }
  TMainStatusBar& StatusBar() { return *FStatusBar; }
  const TvdSyntaxManager* Lexers() const { return FLexers.get(); }
  // The same library for what adds lexers to it while the program runs.
  TvdSyntaxManager* LexerLibrary() { return FLexers.get(); }
  TClipboard* Clipboard() const;
  // The commands of the menus, toolbar and status bar; false for others.
  bool DoUiCommand(int ACode);
  // Repaints both editors of the tab (carets past the end moved onto the
  // last line); with ATextChanged the lexer parses again.
  void UpdateFrame(TEditorFrame& AFrame, bool ATextChanged);
  void MsgStatus(const std::string& AText);
  void MsgStatusAlt(const std::string& AText, int ASeconds);
  bool GetShowToolbar() const;
  void SetShowToolbar(bool AValue);
  bool GetShowStatus() const;
  void SetShowStatus(bool AValue);
  // The panels and full-screen mode answer these; until they are set the
  // panels count as hidden and full screen as off.
  std::function<bool()> IsSidePanelShown, IsBottomShown, IsFullScreen;
  bool GetShowSidePanel() const { return IsSidePanelShown && IsSidePanelShown(); }
  bool GetShowBottom() const { return IsBottomShown && IsBottomShown(); }
  bool FullScreen() const { return IsFullScreen && IsFullScreen(); }
  // Lexer number AIndex of the library for the current tab; none when out
  // of range.
  void SetLexerByIndex(int AIndex);
  void StatusPanelClick(int AIndex);
  // Puts a list dialog over the current editor: centred across it, at its
  // top, ui_listbox_size_y high (never above or left of the screen's origin).
  void DoDialogPlaceNearEditor(QWidget& AForm);

  // ---- Palette, go-to bar, bookmark list (main_window_palette.cpp) ----
  // The commands that open them; false for others.
  bool DoListDialogCommand(int ACode);
  void DoDialogCommands();
  void DoDialogGoto();
  // The go-to bar's answer: "x" or "gotoline".
  void GotoDialogDone(const std::string& AAction);
  void DoDialogGotoBookmark();
  // Made on first use; null before.
  TfmGoto* GotoBar() const { return FfmGoto; }

  // ---- Editing commands (main_window_commands.cpp) ----
  // The window's own editing, link, completion, plug-in query and macro
  // commands; false for other codes.
  bool DoEditingCommand(int ACode);
  void DoCopyLine();
  void DoAutoComplete();
  // The completion list's form, one for the window and its plug-ins; made
  // on first use.
  void EnsureCompletionForm();
  void DoPluginDuplicateLine();
  void DoGotoDefinition();
  void DoShowFuncHint();
  // The link at the first caret (AOfPopup: where the text menu was opened)
  // opened, or put on the clipboard.
  void DoLinkCommand(bool AOfPopup, bool AOpen);
  // The console's and the macro recorder's events; false when a plug-in
  // answered "False".
  bool DoOnConsole(const std::string& AText);
  bool DoOnConsoleNav(const std::string& AText);
  bool DoOnMacro(const std::string& AText);
  // The group (0..5, -2 when no tab shows the editor) and the tab index of
  // the editor's frame; returns the group.
  int GetEditorGroupAndTab(const TKwSynEdit& AEditor, int& AGroup, int& ATab);
  // Opens links and files with the system's handler; the platform's when
  // empty.
  TUrlOpener OpenUrl;
  // Opens through OpenUrl; false when nothing opened.
  bool DoOpenUrl(const std::u16string& ALink);

  // ---- Dialogs, export and help (main_window_dialogs.cpp) ----
  bool DoDialogCommand(int ACode);
  void DoExportHtml();
  void DoHelpWiki();
  void DoHelpLexers();
  void DoHelpIssues();
  void DoHelpHotkeys();
  void DoDialogAbout();
  void DoDialogCharMap();
  // The tab colour chooser (a plug-in's palette): the colour, or -1.
  int DoDialogColorPalette(int AColor);
  void mnuTabColorClick();
  // Made on first use; null before.
  TfmCharmaps* CharMap() const { return FfmCharmaps; }

  // ---- Fonts and options (main_window_options.cpp) ----
  // Asks for a font and writes it into user.json; the names keep the
  // chosen font when the file cannot be written.
  void DoDialogFont(std::string& AName, int& ASize, const std::string& ANameKey, const std::string& ASizeKey);
  void ApplyFontText();
  void ApplyFontUi();
  void ApplyFontOutput();
  // The status bar's layout and the caption from the interface options.
  void ApplyUiOptions();
  void DoApplyAllOps();
  void DoOpsReloadAndApply();
  // A tab's lexer changed: the global editor options and then that lexer's
  // own file, and the key map for the current tab's lexer.
  void FrameLexerChanged(TEditorFrame& AFrame);

  // ---- Translation (main_window_lang.cpp) ----
  // The Translations menu: "English (built-in)", then one item a file of
  // the lang folder (the window's own menu without an argument).
  void UpdateMenuLangs(QMenu& AMenu);
  void UpdateMenuLangs();
  // A Translations item chosen by its tag: -1 English, else an index into
  // LangFiles.
  void DoLangMenuClick(int ATag);
  // Applies the chosen language's file to the window and its dialogs.
  void DoLocalize();
  // The language history.json names: matched to a file of the lang folder,
  // chosen and applied.
  void SetLanguageFromHistory(const std::string& AName);
  const std::vector<std::string>& LangFiles() const { return FLangFiles; }
  // The dialogs that live longer than one use, localised from the one
  // reading of the file DoLocalize made.
  void LocalizeDialogs(const TIniFile& AIni);
  // ---- Themes (main_window_theme.cpp) ----
  // The current UI and syntax theme names; empty: the built-in defaults.
  std::string ThemeUi, ThemeSyntax;
  // The theme files of the themes folder, sorted ignoring case; the menu
  // items' tags index them.
  std::vector<std::string> ListThemesUi, ListThemesSyntax;
  // Loads the theme of that name (empty: both halves to the defaults) and
  // applies it; nothing when the name is the current one.
  void SetThemeUi(const std::string& AName);
  void SetThemeSyntax(const std::string& AName);
  void UpdateMenuThemes(bool AIsUi);
  void MenuThemeDefaultClick(bool AIsUi);
  void MenuThemesUiClick(int ATag);
  void MenuThemesSyntaxClick(int ATag);
  // The current theme into every control the window owns.
  void ApplyThemeColors();
  // The focused group's active tab in "TabActive", the others' in
  // "TabActiveOthers".
  void UpdateTabsActiveColor();
  // The colour dialog commands; false for other codes.
  bool DoThemeCommand(int ACode);
  void DoDialogConfigTheme(bool AIsUi);
  // The colour dialog on a copy of ATheme; true (and ATheme replaced) on OK.
  bool DoDialogColorSetup(TAppTheme& ATheme, bool AIsUi);
  // The colour dialog's Apply: the theme becomes the current one at once.
  void FormColorsApply(const TAppTheme& ATheme);
  // Empties the list of lexers already themed from their map files, so each
  // takes its styles from the theme again. Null: no such list.
  std::function<void()> ClearLexerStylesMapCache;
  // The lexer style dialog on one theme style; true when changed. Null: the
  // colour dialog's style page changes nothing.
  std::function<bool(TvdSyntaxFormat& AStyle)> ConfigLexerStyle;
  // ---- Lexer dialogs (main_window_lexers.cpp) ----
  // The lexer properties, library, style map and styles restore commands;
  // false for other codes.
  bool DoLexerDialogCommand(int ACode);
  void DoDialogLexerProp();
  void DoDialogLexerLib();
  void DoDialogLexerMap();
  void DoDialogRestoreLexerStyles();
  // Before a frame takes a lexer: its styles themed, the style map dialog
  // offered for a lexer with unmapped styles.
  void CheckLexerStylesMap(TvdSyntAnalyzer& ALexer);

  // ---- Find and replace (main_window_find.cpp) ----
  // The one finder of the program; regex on from the start.
  TKwEditorFinder Finder;
  // Set by the status bar's Cancel button; a long run stops at its next
  // progress call.
  bool CancelRequested = false;
  // Runs a find action ("findfirst", "findnext", "findprev", "rep",
  // "repstop", "repall", "findcnt", "findsel", "findmark", "x"); ASender is
  // the find bar, or null when a macro replays the action.
  void DoFindAction(TfmFind* ASender, const std::string& AAction);
  void DoDialogFind(bool AReplaceMode);
  void InitFindDialog();
  // The find bar; null until first used.
  TfmFind* FindDialog() const { return FFindForm.get(); }
  void DoFindFirst();
  void DoFindNext(bool ANext);
  void DoFindCurrentWordOrSel(bool ANext, bool AWordOnly);
  void DoFindMarkAll(int AMode);
  // A recorded find: action, find text, replace text and option letters,
  // separated by the code-1 character.
  void DoMacroFindAction(const std::string& AText);
  void DoFindMarkingInit(int AMode);
  void FinderFound(TPoint APos1, TPoint APos2);
  void FinderProgress(int ACurPos, int AMaxPos, bool& AContinue);
  void FinderConfirmReplace(TPoint APos1, TPoint APos2, bool AForMany, bool& AConfirm, bool& AContinue);
  void FinderBadRegex();
  void FinderUpdateEditor(bool ATextChanged);
  void DoFindResult(bool AFound);
  std::string FinderOptionsAsText() const;
  void SetFinderBusy(bool ABusy);
  std::string FinderOptionsToStr() const;
  void FinderOptionsFromStr(const std::string& S);
  void GetFinderStrings(std::string& AFind, std::string& AReplace) const;
  // The find commands; false for other codes.
  bool DoFindCommand(int ACode, const std::string& AText);

 protected:
  void closeEvent(QCloseEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  void dragEnterEvent(QDragEnterEvent* AEvent) override;
  void dropEvent(QDropEvent* AEvent) override;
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
  // Menus, toolbar, status bar cells (main_window_ui.cpp).
  void BuildUi(QWidget& ACentral);
  void EditorCommand(int ACode, bool& AHandled);
  bool IsOpenElsewhere(const TEditorFrame& AFrame, const std::string& AName);
  // Writes the session; on an error the user may keep the window open.
  bool WriteSessionOrAsk();
  // main_window_plugins.cpp
  QWidget* BuildPanels(QWidget* AGroups);
  bool DoPanelCommand(int ACode);
  // main_window_panels.cpp
  void InitPanelHandlers();
  void InitFramePanelEvents(TEditorFrame& AFrame);
  void TreeFrameFocused();
  void GotoOutputPosition(TEditorFrame& AFrame, const TOutputPosition& APos);
  bool DoTreeCommand(int ACode);
  std::unordered_map<const TEditorFrame*, TKwSubscription> FTreeParseDone;
  bool FTreeJumping = false;  // caret moves of a jump from the tree
  bool HandleEscape();
  void RaiseStartEvents();
  // Every frame's lexer themed again and both editors repainted, with the
  // theme's editor colours when AEditorColors (main_window_theme.cpp).
  void ThemeFrames(bool AEditorColors);
  void SetThemeOfKind(bool AIsUi, const std::string& AName);
  // ListThemesUi and ListThemesSyntax brought up to the themes folder.
  void RefreshThemeLists();
  // The themes folder's time when last listed (0: missing; -1: never).
  int64_t FThemesFolderStamp = -1;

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
  std::unique_ptr<TMainStatusBar> FStatusBar;
  std::unique_ptr<TMainMenus> FMenus;
  std::unique_ptr<TMainToolbar> FToolbar;
  // Deferred commands wait for the editor to finish its key, in arrival
  // order.
  QTimer* FTimerCmd = nullptr;
  std::deque<int> FPendingCmds;
  std::unique_ptr<TWindowPanels> FPanels;
  // The session file this window restores and writes (not one another
  // running window holds).
  TSessionOwner FSessionOwner;
  TWindowPluginHook* FPlugins;
  bool FAllowOnOpenPre = true;  // opening a file asks the plug-ins (on_open_pre)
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
  std::vector<std::string> FFilesDroppedEarly;
  std::deque<std::function<void()>> FOutsideWaiting;
  QObject* FModalWatcher = nullptr;
  bool FRunningOutside = false;  // waiting work is being run
  THistoryState FHistory;
  TfmGoto* FfmGoto = nullptr;           // the window owns it, as its child
  TfmCharmaps* FfmCharmaps = nullptr;   // the window owns it, as its child
  std::vector<std::string> FLangFiles;  // the Translations items' files, by tag
  // The completion popup's form, made on first use.
  std::unique_ptr<TFormKwSynEditComplete> FCompletionForm;

  // Lexer dialogs (main_window_lexers.cpp).
  void InitLexerDialogs();
  void LexersChanged();

  // Find and replace (main_window_find.cpp).
  void InitFinder();
  std::unique_ptr<TfmFind> FFindForm;
  QWidget* FEditorArea = nullptr;  // the groups and, docked under them, the find bar
  int FConfirmAnswer = 0;          // 0, or a "to all" answer remembered for the run
  int FMarkingMode = 0;            // 0 go to, 1 add a caret, 2 a marker, 3 a bookmark
  bool FMarkingClearCarets = false;
  bool FFinderBusy = false;  // between the two SetFinderBusy calls of a run
};

}  // namespace palimpa
