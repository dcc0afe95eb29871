// The main window in-process: command-line files, tabs, saving, encodings,
// groups, deferred commands and the close path with its session.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <fstream>
#include <sstream>

#include "app/documents/text_commands.h"
#include "editor/commands.h"
#include "tests/app/window/main_window_fixture.h"

namespace palimpa::test {
namespace {

TEST_F(MainWindow, CommandLineFiles) {
  const std::string a = Dir.Write("a.txt", "alpha\n"), colon = Dir.Write("log-12:30", "colon\n");
  std::filesystem::create_directories(Dir.Path("folder"));
  const std::string missing = Dir.Path("missing.txt"), created = Dir.Path("created.txt");
  // The missing file: Cancel skips it; the second is created on OK.
  Box.Answers = {cIdCancel, cIdOk};
  TfmMain& W = Open({a, Dir.Path("folder"), missing, colon, created}, true);
  EXPECT_EQ(Tabs(), "1:a.txt 1:log-12:30 1:created.txt");
  ASSERT_EQ(Box.Shown.size(), 2u);
  EXPECT_NE(Box.Shown[0].Text.find(missing), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_TRUE(std::filesystem::exists(created));
  for (TEditorFrame* F : W.Frames()) EXPECT_TRUE(F->GetReadOnly()) << F->TabCaption;
  EXPECT_EQ(W.Frames()[1]->Editor().GetStrings().GetLine(0), u"colon");
  EXPECT_EQ(W.windowTitle().toStdString(), "created.txt - Palimpa");
  // A file opened later is not read-only; opening an open file activates it.
  const std::string b = Dir.Write("b.txt", "beta\n");
  EXPECT_FALSE(W.DoFileOpen(b)->GetReadOnly());
  EXPECT_EQ(W.DoFileOpen(a), W.Frames()[0]);
  EXPECT_EQ(W.CurrentFrame(), W.Frames()[0]);
  EXPECT_EQ(W.Frames().size(), 4u);
}

TEST_F(MainWindow, NewOpenCycleAndCloseTabs) {
  TfmMain& W = Open();
  EXPECT_EQ(Tabs(), "1:Untitled");
  OpenNames = {Dir.Write("a.txt", "alpha\n"), Dir.Write("b.txt", "beta\n")};
  ASSERT_TRUE(W.DoCommand(cmd_FileOpenFile));
  // The empty first tab took the first file.
  EXPECT_EQ(Tabs(), "1:a.txt 1:b.txt");
  EXPECT_EQ(W.CurrentFrame()->TabCaption, "b.txt");
  W.DoCommand(cmd_UiSwitchActiveTabToNext);
  EXPECT_EQ(W.CurrentFrame()->TabCaption, "a.txt");
  W.DoCommand(cmd_UiSwitchActiveTabToPrevious);
  EXPECT_EQ(W.CurrentFrame()->TabCaption, "b.txt");
  EXPECT_NE(W.StatusText(0).find("Ln 1"), std::string::npos);
  // A modified tab asks before it closes: Cancel keeps it, No drops it.
  Type(*W.CurrentFrame(), u"x");
  EXPECT_EQ(W.windowTitle().toStdString(), "*b.txt - Palimpa");
  Box.Answers = {cIdCancel, cIdNo};
  W.DoCommand(cmd_FileCloseTab);
  EXPECT_EQ(Tabs(), "1:a.txt 1:b.txt*");
  W.DoCommand(cmd_FileCloseTab);
  EXPECT_EQ(Tabs(), "1:a.txt");
  EXPECT_EQ(TTempFolder::Read(Dir.Path("b.txt")), "beta\n");
  // Closing the last tab leaves an empty one.
  W.DoCommand(cmd_FileCloseTab);
  ASSERT_EQ(W.Frames().size(), 1u);
  EXPECT_TRUE(W.Frames()[0]->FileName.empty());
}

TEST_F(MainWindow, SaveAsOntoAnOpenFileIsRefused) {
  const std::string a = Dir.Write("a.txt", "alpha\n"), b = Dir.Write("b.txt", "beta\n");
  TfmMain& W = Open({a, b});
  TEditorFrame& fb = *W.CurrentFrame();
  Type(fb, u"changed ");
  SaveNames = {a};
  Box.Answers = {cIdOk};
  W.DoCommand(cmd_FileSaveFileAs);
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_NE(Box.Shown[0].Text.find("a.txt"), std::string::npos);
  EXPECT_EQ(TTempFolder::Read(a), "alpha\n");
  EXPECT_EQ(fb.FileName, b);
  EXPECT_TRUE(fb.Modified);
  // Saving under a free name works and renames the tab.
  SaveNames = {Dir.Path("c.txt")};
  W.DoCommand(cmd_FileSaveFileAs);
  EXPECT_EQ(TTempFolder::Read(Dir.Path("c.txt")), "changed beta\n");
  EXPECT_EQ(Tabs(), "1:a.txt 1:c.txt");
}

TEST_F(MainWindow, EncodingAndLineEndCommands) {
  const std::string a = Dir.Write("a.txt", "\xdf\n");  // Cyrillic Ya in CP1251
  TfmMain& W = Open({a});
  TEditorFrame& F = *W.CurrentFrame();
  // Reload reads the same bytes again in the code page.
  W.DoCommand(2756);  // cp1251
  ASSERT_EQ(F.GetEncodingName(), "CP1251");
  EXPECT_EQ(F.Editor().GetStrings().GetLine(0), u"\u042F");
  EXPECT_FALSE(F.Modified);
  EXPECT_EQ(W.StatusText(TfmMain::cStatusMessageCell), "Encoding changed");
  // The encoding the tab has already: nothing, not even the message.
  W.SetStatusMessage("before");
  W.DoCommand(2716);
  EXPECT_FALSE(F.Modified);
  EXPECT_EQ(W.StatusText(TfmMain::cStatusMessageCell), "before");
  // Without reload: same text, marked modified, saved in the new encoding.
  W.DoCommand(2712);  // utf8 no bom
  EXPECT_EQ(F.GetEncodingName(), "UTF-8");
  EXPECT_EQ(F.Editor().GetStrings().GetLine(0), u"\u042F");
  EXPECT_TRUE(F.Modified);
  W.DoCommand(cmd_FileSaveFile);
  EXPECT_EQ(TTempFolder::Read(a), "\xd0\xaf\n");
  W.DoCommand(cmd_ChangeLineEndsWin);
  EXPECT_EQ(F.GetLineEnds(), cEndWin);
  EXPECT_EQ(W.StatusText(TfmMain::cStatusMessageCell), "Line ends changed");
  // An untitled tab cannot be reloaded: said, the encoding still changes.
  TEditorFrame& U = *W.DoFileNew();
  Box.Answers = {cIdOk};
  W.DoCommand(2756);
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_EQ(Box.Shown[0].Text, "Cannot reload untitled tab");
  EXPECT_EQ(U.GetEncodingName(), "CP1251");
  F.Editor().SetModified(false);
}

TEST_F(MainWindow, MovingTabsBetweenGroups) {
  TfmMain& W = Open({Dir.Write("a.txt", "a\n"), Dir.Write("b.txt", "b\n")});
  W.DoCommand(cmd_Groups2GroupsVert);
  W.DoCommand(cmd_GroupsMoveTabToNextGroup);
  EXPECT_EQ(Tabs(), "1:a.txt 2:b.txt");
  // A file opened into group 2 lands there.
  W.DoFileOpen(Dir.Write("c.txt", "c\n"), 2);
  EXPECT_EQ(Tabs(), "1:a.txt 2:b.txt 2:c.txt");
  W.DoCommand(cmd_Groups1Group);
  EXPECT_EQ(W.Groups().PagesVisibleCount(), 1);
}

// The session keeps the current group's own number, and a layout with fewer
// groups moves the focus only off a group that is gone.
TEST_F(MainWindow, CurrentGroupNumberInTheSessionAndAcrossLayouts) {
  TfmMain& W = Open({Dir.Write("a.txt", "a\n"), Dir.Write("b.txt", "b\n")});
  W.DoCommand(cmd_Groups2GroupsVert);
  W.DoCommand(cmd_GroupsMoveTabToNextGroup);
  for (int g : {1, 2}) {
    W.Groups().PagesCurrent = &W.Groups().Pages(g);
    TSessionData data;
    W.GetLayout(data);
    EXPECT_EQ(data.GroupActive, g);
  }
  W.Groups().PagesCurrent = &W.Groups().Pages(1);
  W.DoCommand(cmd_Groups2GroupsHorz);
  EXPECT_EQ(W.Groups().PagesIndexOf(W.Groups().PagesCurrent), 1);
  W.Groups().PagesCurrent = &W.Groups().Pages(2);
  W.DoCommand(cmd_Groups2GroupsVert);
  EXPECT_EQ(W.Groups().PagesIndexOf(W.Groups().PagesCurrent), 2);
}

// Frames are counted over the groups in order; the current one falls back to
// group 1 when the focused group has no tab.
TEST_F(MainWindow, FramesAcrossGroupsAndTheirEditors) {
  TfmMain& W = Open({Dir.Write("a.txt", "a"), Dir.Write("b.txt", "b"), Dir.Write("c.txt", "c")});
  W.DoCommand(cmd_Groups3GroupsVert);
  W.DoCommand(cmd_GroupsMoveTabToNextGroup);  // c.txt to group 2
  EXPECT_EQ(Tabs(), "1:a.txt 1:b.txt 2:c.txt");
  ASSERT_EQ(W.FrameCount(), 3);
  TEditorFrame& c = *W.GetFrame(2);
  EXPECT_EQ(c.TabCaption, "c.txt");
  EXPECT_EQ(W.GetFrame(3), nullptr);
  EXPECT_EQ(W.FrameOfEditor(*c.Ed2), &c);
  EXPECT_EQ(W.BrotherEditor(*c.Ed1), c.Ed2.get());
  TEditorFrame& a = *W.GetFrame(0);
  ASSERT_TRUE(W.SetFrame(a));
  EXPECT_EQ(W.CurrentFrame(), &a);
  EXPECT_EQ(W.CurrentEditor(), a.Ed1.get());
  W.Groups().PagesCurrent = &W.Groups().Pages(3);
  EXPECT_EQ(W.CurrentFrame(), &a);
  // Switching tabs in a group keeps the focus in that group, though the
  // editor that had it is hidden.
  QApplication::setActiveWindow(&W);
  ASSERT_TRUE(W.SetFrame(a));
  Pump();
  ASSERT_TRUE(a.Ed1->Host()->Focused());
  W.DoCommand(cmd_UiSwitchActiveTabToNext);
  Pump();
  EXPECT_EQ(W.CurrentFrame()->TabCaption, "b.txt");
  EXPECT_TRUE(W.CurrentFrame()->Ed1->Host()->Focused());
}

// The tab context menu acts on the tab it was opened on, wherever the
// focus is; moving to group 2 from one group makes the second group.
TEST_F(MainWindow, TabMenuMovesClosesAndSavesTheRightClickedTab) {
  TfmMain& W = Open({Dir.Write("a.txt", "a"), Dir.Write("b.txt", "b"), Dir.Write("c.txt", "c")});
  auto find = [&W](const QString& AText) -> QAction* {
    std::vector<QMenu*> menus{W.PopupTab()};
    for (size_t i = 0; i < menus.size(); ++i)
      for (QAction* A : menus[i]->actions()) {
        if (A->menu()) menus.push_back(A->menu());
        if (A->text() == AText) return A;
      }
    return nullptr;
  };
  auto enabled = [&] {
    std::string r;
    for (const char* k : {"1", "2", "3", "6", "Next"}) r += find(k)->isEnabled() ? "+" : "-";
    return r;
  };
  W.Groups().PopupPages = &W.Groups().Pages(1);
  W.Groups().PopupTabIndex = 0;  // a.txt
  W.PopupTabPopup();
  EXPECT_EQ(enabled(), "-+---");
  find("2")->trigger();
  EXPECT_EQ(W.Groups().Mode(), gm2v);
  EXPECT_EQ(Tabs(), "1:b.txt 1:c.txt 2:a.txt");
  W.Groups().PopupPages = &W.Groups().Pages(2);
  W.Groups().PopupTabIndex = 0;
  W.PopupTabPopup();
  EXPECT_EQ(enabled(), "+---+");
  // Others of the same group, around c.txt.
  W.Groups().PopupPages = &W.Groups().Pages(1);
  W.Groups().PopupTabIndex = 1;
  find("Others (same group)")->trigger();
  EXPECT_EQ(Tabs(), "1:c.txt 2:a.txt");
  // Saved through the menu: the status says where.
  Type(*W.Frames()[0], u"new ");
  W.Groups().PopupTabIndex = 0;
  find("Save")->trigger();
  EXPECT_EQ(TTempFolder::Read(Dir.Path("c.txt")), "new c");
  EXPECT_EQ(W.StatusText(TfmMain::cStatusMessageCell), "Saved: c.txt (" + Dir.Path() + ")");
}

// Ctrl+W then, within the timer's wait, Ctrl+N: both run, in order, once
// the editor is done with its keys.
TEST_F(MainWindow, DeferredCommandsAreNotLost) {
  TfmMain& W = Open({Dir.Write("a.txt", "a\n"), Dir.Write("b.txt", "b\n")});
  TKwSynEdit& E = W.CurrentFrame()->Editor();
  E.DoCommand(cmd_FileCloseTab, u"");
  EXPECT_EQ(Tabs(), "1:a.txt 1:b.txt");  // waits for the timer
  E.DoCommand(cmd_FileNewFile, u"");
  EXPECT_EQ(Tabs(), "1:a.txt 1:b.txt");  // both wait, neither replaced
  RunDeferredCommands(W);
  EXPECT_EQ(Tabs(), "1:a.txt 1:Untitled");
  // An immediate command runs at once and leaves the editor alone.
  Type(*W.CurrentFrame(), u"q");
  SaveNames = {Dir.Path("u.txt")};
  W.CurrentFrame()->Editor().DoCommand(cmd_FileSaveFile, u"");
  EXPECT_EQ(TTempFolder::Read(Dir.Path("u.txt")), "q");
}

// A command that runs at once but arrives while a deferred one waits runs
// after it: copying the file name after Ctrl+W names the tab left open.
TEST_F(MainWindow, AnImmediateCommandWaitsBehindADeferredOne) {
  TfmMain& W = Open({Dir.Write("a.txt", "a\n"), Dir.Write("b.txt", "b\n")});
  QGuiApplication::clipboard()->setText("before");
  TKwSynEdit& E = W.CurrentFrame()->Editor();
  E.DoCommand(cmd_FileCloseTab, u"");
  E.DoCommand(cmd_ClipboardCopyFilenameOnly, u"");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before");
  RunDeferredCommands(W);
  EXPECT_EQ(Tabs(), "1:a.txt");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "a.txt");
  // With nothing waiting it runs at once.
  W.CurrentFrame()->Editor().DoCommand(cmd_ClipboardCopyFullFilepath, u"");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), Dir.Path("a.txt"));
}

// A menu item bound to an editor command, flag bits and all (select all),
// acts only while an editor of the current tab has the keyboard focus.
TEST_F(MainWindow, MenuEditorCommandsNeedAFocusedEditor) {
  TfmMain& W = Open({Dir.Write("a.txt", "abc\n")});
  QApplication::setActiveWindow(&W);
  TEditorFrame& F = *W.CurrentFrame();
  // The start made the editor the window's active control.
  EXPECT_EQ(W.focusWidget(), TQtPlatform::HostWidget(*F.Ed1->Host()));
  auto* other = new QLineEdit(&W);
  other->show();
  other->setFocus();
  Pump();
  W.MenuMainClick(cCmdSelectionSelectAll);
  EXPECT_FALSE(F.Editor().Carets.Items(0)->IsSelection());
  EditorFocus(F.Editor());
  Pump();
  ASSERT_TRUE(F.Ed1->Host()->Focused());
  W.MenuMainClick(cCmdSelectionSelectAll);
  EXPECT_TRUE(F.Editor().Carets.Items(0)->IsSelection());
}

// Two modified tabs (one with a file, one untitled) and each button of the
// save-tabs question, observed in the session file and in a fresh window.
TEST_F(MainWindow, SaveTabsButtonsDecideWhatTheNextStartSees) {
  struct TCase {
    const char* Name;
    std::vector<TSaveTabsAnswer> Answers;
    std::vector<std::string> SaveNames;
    bool Closes;
    const char* FileAfter;      // a.txt on disk after the close
    const char* TabsNextStart;  // "" when the window stayed open
  };
  const TCase cases[] = {
      {"save", {TSaveTabsAnswer::Save}, {"new.txt"}, true, "edited alpha\n", "1:a.txt 1:new.txt"},
      {"save, dialog cancelled", {TSaveTabsAnswer::Save}, {""}, false, "edited alpha\n", ""},
      {"keep in session", {TSaveTabsAnswer::DontSaveKeep}, {}, true, "alpha\n", "1:a.txt* 1:Untitled*"},
      {"don't save", {TSaveTabsAnswer::DontSave}, {}, true, "alpha\n", "1:a.txt"},
      {"cancel", {TSaveTabsAnswer::Cancel}, {}, false, "alpha\n", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove(SessionPath());
    std::filesystem::remove(Dir.Path("new.txt"));
    // Each case types at the start of the file, not where the last one left it.
    std::filesystem::remove(Dir.Path("settings/history files.json"));
    const std::string a = Dir.Write("a.txt", "alpha\n");
    TfmMain& W = Open({a});
    Type(*W.CurrentFrame(), u"edited ");
    Type(*W.DoFileNew(), u"fresh");
    SaveTabs.Answers.assign(c.Answers.begin(), c.Answers.end());
    for (const std::string& n : c.SaveNames) SaveNames.push_back(n.empty() ? n : Dir.Path(n));
    EXPECT_EQ(W.close(), c.Closes);
    ASSERT_EQ(SaveTabs.Rows.size(), 2u);
    EXPECT_EQ(SaveTabs.Rows[0], "a.txt  (" + Dir.Path() + ")");
    EXPECT_EQ(Unnumbered(SaveTabs.Rows[1]), "Untitled");
    EXPECT_TRUE(SaveTabs.OfferedKeep);
    EXPECT_EQ(TTempFolder::Read(a), c.FileAfter);
    if (!c.Closes) {
      // Nothing lost: both texts still there, no session written.
      EXPECT_EQ(Tabs(), std::string("1:a.txt") + (c.FileAfter[0] == 'e' ? "" : "*") + " 1:Untitled*");
      EXPECT_FALSE(std::filesystem::exists(SessionPath()));
      Form->Frames()[1]->Editor().SetModified(false);
      Form->Frames()[0]->Editor().SetModified(false);
      continue;
    }
    const std::string session = SessionText();
    EXPECT_EQ(session.find("fresh") != std::string::npos, std::string(c.Name) == "keep in session") << session;
    Open();
    EXPECT_EQ(Tabs(), c.TabsNextStart);
    for (TEditorFrame* F : Form->Frames()) F->Editor().SetModified(false);
  }
}

TEST_F(MainWindow, ASaveFailingInTheQuestionKeepsTheWindowOpen) {
  const std::string a = Dir.Write("gone/a.txt", "alpha\n");
  TfmMain& W = Open({a});
  Type(*W.CurrentFrame(), u"edited ");
  // The file's folder went away: the save cannot be written.
  std::filesystem::remove_all(Dir.Path("gone"));
  SaveTabs.Answers = {TSaveTabsAnswer::Save};
  Box.Answers = {cIdOk};  // "Cannot save file"
  EXPECT_FALSE(W.close());
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_NE(Box.Shown[0].Text.find("Cannot save file"), std::string::npos);
  EXPECT_EQ(Tabs(), "1:a.txt*");
  EXPECT_FALSE(std::filesystem::exists(SessionPath()));
  W.CurrentFrame()->Editor().SetModified(false);
}

TEST_F(MainWindow, ASessionThatCannotBeWrittenLetsTheUserStay) {
  TfmMain& W = Open({Dir.Write("a.txt", "alpha\n")});
  Type(*W.CurrentFrame(), u"edited ");
  // A folder where the session file should be: the write fails.
  std::filesystem::create_directories(SessionPath());
  SaveTabs.Answers = {TSaveTabsAnswer::DontSaveKeep, TSaveTabsAnswer::DontSaveKeep};
  Box.Answers = {cIdCancel, cIdOk};
  EXPECT_FALSE(W.close());
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_NE(Box.Shown[0].Text.find("Cannot save session"), std::string::npos);
  EXPECT_EQ(Tabs(), "1:a.txt*");
  // Closing anyway is the user's choice.
  EXPECT_TRUE(W.close());
}

TEST_F(MainWindow, WithoutReopenSessionKeepIsNotOffered) {
  AppUiOps.ui_reopen_session = false;
  TfmMain& W = Open({Dir.Write("a.txt", "alpha\n")});
  Type(*W.CurrentFrame(), u"edited ");
  SaveTabs.Uncheck = 0;
  SaveTabs.Answers = {TSaveTabsAnswer::Save};
  // Every row unchecked: closes without saving anything.
  EXPECT_TRUE(W.close());
  EXPECT_FALSE(SaveTabs.OfferedKeep);
  EXPECT_EQ(TTempFolder::Read(Dir.Path("a.txt")), "alpha\n");
  EXPECT_FALSE(std::filesystem::exists(SessionPath()));
}

TEST_F(MainWindow, ASecondWindowLeavesTheFirstOnesSessionAlone) {
  // A session that keeps an unsaved text.
  TfmMain& first = Open();
  Type(*first.DoFileNew(), u"fresh");
  SaveTabs.Answers = {TSaveTabsAnswer::DontSaveKeep};
  ASSERT_TRUE(first.close());
  TfmMain& again = Open();
  ASSERT_EQ(Tabs(), "1:Untitled*");
  // A second window started meanwhile, on the same session file.
  TScriptedSaveTabs secondTabs;
  TMainWindowSetup setup;
  setup.SaveTabs = &secondTabs;
  setup.SessionFilename = SessionPath();
  auto second = std::make_unique<TfmMain>(Qt, setup);
  second->show();
  Pump();
  // It does not restore the first window's texts ...
  for (TEditorFrame* F : second->Frames()) EXPECT_FALSE(F->Modified);
  Type(*second->DoFileNew(), u"from the second");
  // ... the first goes on editing and closes, keeping its text ...
  Type(*again.Frames()[0], u"more ");
  SaveTabs.Answers = {TSaveTabsAnswer::DontSaveKeep};
  ASSERT_TRUE(again.close());
  ASSERT_NE(SessionText().find("more"), std::string::npos);
  // ... and the second, closed last, cannot keep its own text in that
  // session and leaves it as the first wrote it.
  secondTabs.Answers = {TSaveTabsAnswer::DontSave};
  ASSERT_TRUE(second->close());
  EXPECT_FALSE(secondTabs.OfferedKeep);
  EXPECT_NE(SessionText().find("more"), std::string::npos) << SessionText();
  second.reset();
  Open();
  EXPECT_EQ(Tabs(), "1:Untitled*");
  for (TEditorFrame* F : Form->Frames()) F->Editor().SetModified(false);
}

}  // namespace
}  // namespace palimpa::test
