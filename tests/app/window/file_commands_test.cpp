// The main window's file commands as a table: each case starts a fresh
// window on fresh files, runs commands, answers the questions it expects,
// and looks at the tabs, the questions' texts and the files on disk.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <functional>

#include "tests/app/window/main_window_fixture.h"

namespace palimpa::test {
namespace {

// Runs a table of cases, each on a fresh window: files are opened, commands run, and then the
// questions asked, the tabs and the disk are compared with what the case expects. The folder, the
// options and the prepared answers belong to the fixture or are global and outlive a window, so
// the loop resets them before each case. Answers are used in order, and one left over fails the
// case.
class FileCommands : public MainWindow {
 protected:
  void Forget() {
    // The flags are cleared first so that destroying the window with changed tabs raises no
    // question; the next case can then open its own.
    for (TEditorFrame* F : Form->Frames()) F->Editor().SetModified(false);
    Form.reset();
  }
  // The first line of each question asked, "|" between them.
  std::string Questions() const {
    std::string r;
    // The text after the first carriage return, such as a file name, is dropped. In a text without
    // one, find gives npos and substr keeps the whole.
    for (const auto& B : Box.Shown) r += (r.empty() ? "" : "|") + B.Text.substr(0, B.Text.find('\r'));
    return r;
  }
};

TEST_F(FileCommands, Table) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Files;  // opened at start, below the fixture folder
    std::function<void(TfmMain&)> Run;
    // One for each message box, in the order the boxes come.
    std::vector<int> Answers;
    const char* Questions;
    // Each tab as group number, colon and caption, with a star if modified, in tab order.
    const char* Tabs;
    std::function<void()> Check;  // the files on disk afterwards
  };
  // AFrame counts from 0 in Frames(). The text goes in before the file's own, so typing "1" into
  // a.txt makes "1a".
  auto type = [](TfmMain& W, int AFrame, const std::u16string& AText) { Type(*W.Frames()[size_t(AFrame)], AText); };
  // Reads when called, so a Check sees the disk as the commands left it.
  auto disk = [this](const char* AName) { return TTempFolder::Read(Dir.Path(AName)); };
  const std::vector<TCase> cases = {
      {"close tab: the last empty tab stays",
       {},
       [](TfmMain& W) { W.DoCommand(cmd_FileCloseTab); },
       {},
       "",
       "1:Untitled",
       {}},
      {"close tab: a modified untitled one asks first",
       {},
       [&](TfmMain& W) {
         // The first close is cancelled and keeps the text, so the second has to ask again; No
         // then drops the text and an empty tab remains.
         type(W, 0, u"x");
         W.DoCommand(cmd_FileCloseTab);
         W.DoCommand(cmd_FileCloseTab);
       },
       {cIdCancel, cIdNo},
       "Tab is modified:|Tab is modified:",
       "1:Untitled",
       {}},
      {"close others in the group",
       {"a.txt", "b.txt", "c.txt"},
       [&](TfmMain& W) {
         // Only a.txt is modified, so closing a.txt and c.txt asks once. No discards the typed
         // text, and the file keeps its "a".
         type(W, 0, u"x");
         W.DoCommand(cmd_UiSwitchActiveTabToPrevious);  // b.txt
         W.DoCommand(cmd_FileCloseOtherTabsThisGroup);
       },
       {cIdNo},
       "Tab is modified:",
       "1:b.txt",
       [&] { EXPECT_EQ(disk("a.txt"), "a"); }},
      {"close others in all groups",
       {"a.txt", "b.txt", "c.txt"},
       [](TfmMain& W) {
         W.DoCommand(cmd_Groups2GroupsVert);
         W.DoCommand(cmd_GroupsMoveTabToNextGroup);  // c.txt to group 2
         // Moving c.txt may leave the other group current, so group 1 and its second tab are
         // chosen explicitly: the command keeps the current tab and closes the rest in both
         // groups.
         W.Groups().PagesCurrent = &W.Groups().Pages(1);
         W.Groups().Pages(1).Tabs.SetTabIndex(1);  // b.txt
         W.DoCommand(cmd_FileCloseOtherTabsAllGroups);
       },
       {},
       "",
       "1:b.txt",
       {}},
      {"close all: Cancel at the second keeps it and the rest",
       {"a.txt", "b.txt", "c.txt"},
       [&](TfmMain& W) {
         // Tabs are closed from the last to the first: No closes c.txt, Cancel at b.txt ends the
         // run, and a.txt is never asked about.
         for (int i = 0; i < 3; ++i) type(W, i, u"x");
         W.DoCommand(cmd_FileCloseAllTabs);
       },
       {cIdNo, cIdCancel},
       "Tab is modified:|Tab is modified:",
       "1:a.txt* 1:b.txt*",
       {}},
      {"close all: saved on Yes",
       {"a.txt", "b.txt"},
       [&](TfmMain& W) {
         // Only b.txt is modified, so a.txt closes without a question. When the last file is gone,
         // an empty tab takes its place.
         type(W, 1, u"new ");
         W.DoCommand(cmd_FileCloseAllTabs);
       },
       {cIdYes},
       "Tab is modified:",
       "1:Untitled",
       [&] { EXPECT_EQ(disk("b.txt"), "new b"); }},
      {"close and delete: OK",
       {"a.txt", "b.txt"},
       [](TfmMain& W) { W.DoCommand(cmd_FileCloseTabDeleteFile); },
       {cIdOk},
       "Close tab and delete its file?",
       "1:a.txt",
       [this] { EXPECT_FALSE(std::filesystem::exists(Dir.Path("b.txt"))); }},
      {"close and delete: a modified tab kept by Cancel keeps its file",
       {"a.txt"},
       [&](TfmMain& W) {
         // The file may be deleted only after its tab has really closed. OK agrees to the command,
         // but Cancel at the second question keeps the tab, so the file must stay.
         type(W, 0, u"x");
         W.DoCommand(cmd_FileCloseTabDeleteFile);
       },
       {cIdOk, cIdCancel},
       "Close tab and delete its file?|Tab is modified:",
       "1:a.txt*",
       [&] { EXPECT_EQ(disk("a.txt"), "a"); }},
      {"save all: every modified tab, also past a cancelled dialog",
       {"a.txt", "b.txt"},
       [&](TfmMain& W) {
         type(W, 0, u"1");
         type(W, 1, u"2");
         // An untitled tab first: its dialog comes first, and is cancelled.
         Type(*W.DoFileNew(), u"untitled");
         // The new tab sits at index 2, behind both files. At index 0 it is saved first, so a run
         // that stopped at its cancelled dialog would leave both files unwritten.
         W.Groups().Pages(1).Tabs.MoveTab(2, 0, false);
         SaveNames = {""};  // the untitled tab's dialog, cancelled
         W.DoCommand(cmd_FileSaveAllTabs);
       },
       {},
       "",
       "1:Untitled* 1:a.txt 1:b.txt",
       [&] {
         EXPECT_EQ(disk("a.txt"), "1a");
         EXPECT_EQ(disk("b.txt"), "2b");
       }},
      {"dialog: save tabs writes the checked tabs and closes none",
       {"a.txt", "b.txt", "c.txt"},
       [&](TfmMain& W) {
         for (int i = 0; i < 3; ++i) type(W, i, u"x");
         // An index into the listed tabs: 1 is b.txt, which therefore stays modified while its
         // file stays as it was.
         SaveTabs.Uncheck = 1;
         SaveTabs.Answers = {TSaveTabsAnswer::Save};
         W.DoCommand(cmd_DialogSaveTabs);
         // SaveTabs belongs to the fixture and outlives this window, so the setting must not reach
         // the next case.
         SaveTabs.Uncheck = -1;
       },
       {},
       "",
       "1:a.txt 1:b.txt* 1:c.txt",
       [&] {
         EXPECT_EQ(disk("a.txt"), "xa");
         EXPECT_EQ(disk("b.txt"), "b");
         EXPECT_EQ(disk("c.txt"), "xc");
       }},
      {"reopen: a modified tab asks; Cancel keeps the text, OK reads the file",
       {"a.txt"},
       [&](TfmMain& W) {
         // The reference is kept across all the reopens, which relies on a reopen loading into the
         // same frame.
         TEditorFrame& F = *W.CurrentFrame();
         type(W, 0, u"x");
         W.DoCommand(cmd_FileReopen);
         EXPECT_EQ(F.Editor().GetStrings().GetLine(0), u"xa");
         W.DoCommand(cmd_FileReopen);
         EXPECT_EQ(F.Editor().GetStrings().GetLine(0), u"a");
         EXPECT_EQ(W.StatusText(TfmMain::cStatusMessageCell), "Re-opened: a.txt");
         // Read-only survives a reopen.
         F.SetReadOnly(true);
         // The tab is unmodified since the second reopen, so this one asks nothing and two answers
         // are enough.
         W.DoCommand(cmd_FileReopen);
         EXPECT_TRUE(F.GetReadOnly());
       },
       {cIdCancel, cIdOk},
       "Tab is modified:|Tab is modified:",
       "1:a.txt",
       {}},
      {"open: a missing name from the dialog, created on OK",
       {},
       [this](TfmMain& W) {
         // The name the open dialog will return; no such file exists, as the loop removes it
         // before each case.
         OpenNames = {Dir.Path("n.txt")};
         W.DoCommand(cmd_FileOpenFile);
       },
       {cIdOk},
       "File not found:",
       "1:n.txt",
       [&] { EXPECT_EQ(disk("n.txt"), ""); }},
      {"open dialog: starts in the tab's folder, else the initial folder option, else the last one chosen",
       {},
       [this](TfmMain& W) {
         // The case before this one also opened a dialog, and its entry would shift the list
         // compared below.
         OpenDialogFolders.clear();
         OpenNames = {Dir.Write("sub/s.txt", "s")};
         W.DoCommand(cmd_FileOpenFile);  // nothing to start from: the last folder, none yet
         // OpenNames still holds s.txt, so the same file is chosen twice; the expected tabs show
         // it only once.
         W.DoCommand(cmd_FileOpenFile);  // from s.txt's folder
         // With no name left, the dialogs from here on choose nothing and only their starting
         // folder counts.
         OpenNames.clear();
         W.DoFileNew();
         W.DoCommand(cmd_FileOpenFile);  // an untitled tab: the last folder chosen
         AppUiOps.ui_initial_dir = "/initial";
         W.DoCommand(cmd_FileOpenFile);
         EXPECT_EQ(OpenDialogFolders, (std::vector<std::string>{"", Dir.Path("sub"), Dir.Path("sub"), "/initial"}));
       },
       {},
       "",
       "1:s.txt 1:Untitled",
       {}},
      {"open: a fresh start's empty tab takes the file; a modified untitled tab stays",
       {},
       [&](TfmMain& W) {
         // The untouched first tab is reused for a.txt. The later untitled tab holds text, so
         // b.txt gets a tab of its own.
         W.DoFileOpen(Dir.Path("a.txt"));
         Type(*W.DoFileNew(), u"x");
         W.DoFileOpen(Dir.Path("b.txt"));
       },
       {},
       "",
       "1:a.txt 1:Untitled* 1:b.txt",
       {}},
      {"open: a name that is not there",
       {},
       [this](TfmMain& W) { EXPECT_EQ(W.DoFileOpen(Dir.Path("gone.txt")), nullptr); },
       {cIdOk},
       "Cannot find file:",
       "1:Untitled",
       {}},
      {"open: too big by a byte",
       {},
       [this](TfmMain& W) {
         // One unit is 1048576 bytes, and a file of exactly that size is already refused; one byte
         // less opens without a question.
         AppUiOps.ui_max_size_open = 1;
         W.DoFileOpen(Dir.Write("small.bin", std::string(1048575, 'x')));
         W.DoFileOpen(Dir.Write("big.bin", std::string(1048576, 'x')));
       },
       {cIdOk},
       "Cannot open file, it's too big:",
       "1:small.bin",
       {}},
      {"open: not text, asked; Cancel",
       {},
       [this](TfmMain& W) { W.DoFileOpen(Dir.Write("bin.dat", std::string("ab\x01\x02", 4))); },
       {cIdCancel},
       "File is maybe not text:",
       "1:Untitled",
       {}},
      {"open: not text, refused silently with ui_non_text 2",
       {},
       [this](TfmMain& W) {
         AppUiOps.ui_non_text = 2;
         W.DoFileOpen(Dir.Write("bin.dat", std::string("ab\x01\x02", 4)));
       },
       {},
       "",
       "1:Untitled",
       {}},
      {"open: an archive without an installer opens as a file (after the text question)",
       {},
       [this](TfmMain& W) { W.DoFileOpen(Dir.Write("a.zip", std::string("PK\x03\x04", 4))); },
       {cIdOk},
       "File is maybe not text:",
       "1:a.zip",
       {}},
      {"open user config: made as an empty object",
       {},
       [](TfmMain& W) { W.DoCommand(cmd_SettingsOpenUserConfig); },
       {},
       "",
       "1:user.json",
       [&] { EXPECT_EQ(TTempFolder::Read(Dir.Path("settings/user.json")), "{\n\n}\n"); }},
      {"copy the file's name, folder and full name",
       {"a.txt"},
       [this](TfmMain& W) {
         W.DoCommand(cmd_ClipboardCopyFilenameOnly);
         EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "a.txt");
         W.DoCommand(cmd_ClipboardCopyFilepathOnly);
         EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), Dir.Path());
         W.DoCommand(cmd_ClipboardCopyFullFilepath);
         EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), Dir.Path("a.txt"));
       },
       {},
       "",
       "1:a.txt",
       {}},
      {"recent files: a closed tab joins; a vanished one is said and leaves the list",
       {"a.txt", "b.txt"},
       [this](TfmMain& W) {
         // b.txt was opened last and closes first, then a.txt. The newest goes to the front, so
         // a.txt is entry 0, the one clicked after its file is removed.
         W.DoCommand(cmd_FileCloseTab);
         W.DoCommand(cmd_FileCloseTab);
         EXPECT_EQ(W.RecentFiles(), (std::vector<std::string>{Dir.Path("a.txt"), Dir.Path("b.txt")}));
         std::filesystem::remove(Dir.Path("a.txt"));
         W.MenuRecentsClick(0);
         EXPECT_EQ(W.RecentFiles(), std::vector<std::string>{Dir.Path("b.txt")});
         W.DoCommand(cmd_SettingsClearRecentFilesHistory);
         EXPECT_TRUE(W.RecentFiles().empty());
         EXPECT_FALSE(std::filesystem::exists(Dir.Path("settings/history files.json")));
       },
       {cIdOk},
       "Cannot find file:",
       "1:Untitled",
       {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Cases change options such as ui_max_size_open, and these are global.
    SetUiOpsDefaults(AppUiOps);
    // Each file holds just the first letter of its name. They are written anew because earlier
    // cases save over or delete them.
    for (const char* n : {"a.txt", "b.txt", "c.txt"}) Dir.Write(n, std::string(1, n[0]));
    // Removed before the window opens, so that it starts without an earlier case's recent files or
    // user settings. Removing a file that is not there is no error.
    std::filesystem::remove(Dir.Path("settings/history files.json"));
    std::filesystem::remove(Dir.Path("settings/user.json"));
    std::filesystem::remove(Dir.Path("n.txt"));
    std::vector<std::string> files;
    for (const std::string& f : c.Files) files.push_back(Dir.Path(f));
    TfmMain& W = Open(files);
    // Emptied after opening, so only questions raised by Run are compared.
    Box.Shown.clear();
    Box.Answers.assign(c.Answers.begin(), c.Answers.end());
    c.Run(W);
    // Lets queued events finish before the tabs are read.
    Pump();
    EXPECT_EQ(Questions(), c.Questions);
    EXPECT_EQ(Tabs(), c.Tabs);
    // A leftover answer means that an expected question never came.
    EXPECT_TRUE(Box.Answers.empty());
    if (c.Check) c.Check();
    // Comes last, because reading the tabs needs the window.
    Forget();
  }
}

}  // namespace
}  // namespace palimpa::test
