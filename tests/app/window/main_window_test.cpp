// The main window in-process on the offscreen platform: a portable base
// folder, the command-line files injected, message boxes, file dialogs and
// the save-tabs question scripted (a box nobody expected fails the test).
#include "app/window/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/settings/app_paths.h"
#include "app/settings/option_records.h"
#include "app/settings/settings_unit.h"
#include "app/window/app_commands.h"
#include "app/window/save_tabs.h"
#include "platform/ui/qt_platform.h"
#include "tests/app/window/window_fixture.h"
#include "tests/support/qt_test_app.h"

namespace palimpa::test {
namespace {

// Answers with the next scripted button and remembers the rows it saw.
class TScriptedSaveTabs final : public TSaveTabsDialog {
 public:
  std::deque<TSaveTabsAnswer> Answers;
  std::vector<std::string> Rows;
  bool OfferedKeep = false;
  int Uncheck = -1;  // a row the user unchecks
  TSaveTabsAnswer Execute(std::vector<TSaveTabsRow>& ARows, bool AOfferKeep) override {
    EXPECT_FALSE(Answers.empty()) << "unexpected save-tabs question";
    OfferedKeep = AOfferKeep;
    Rows.clear();
    for (const TSaveTabsRow& r : ARows) Rows.push_back(r.Caption);
    if (Uncheck >= 0 && Uncheck < int(ARows.size())) ARows[size_t(Uncheck)].Checked = false;
    if (Answers.empty()) return TSaveTabsAnswer::Cancel;
    const TSaveTabsAnswer a = Answers.front();
    Answers.pop_front();
    return a;
  }
};

// A save dialog that answers with the next scripted name ("" cancels).
class TScriptedSaveDialog final : public TFrameSaveDialog {
 public:
  explicit TScriptedSaveDialog(std::deque<std::string>& ANames) : FNames(ANames) {}
  bool Execute() override {
    EXPECT_FALSE(FNames.empty()) << "unexpected save dialog";
    if (FNames.empty()) return false;
    FileName = FNames.front();
    FNames.pop_front();
    return !FileName.empty();
  }

 private:
  std::deque<std::string>& FNames;
};

class MainWindow : public WindowSettingsTest {
 protected:
  void TearDown() override {
    Form.reset();
    EXPECT_TRUE(SaveNames.empty()) << "save dialogs not shown";
    WindowSettingsTest::TearDown();
  }
  TfmMain& Open(std::vector<std::string> AFiles = {}, bool AReadOnly = false) {
    Form.reset();
    TMainWindowSetup setup;
    setup.Files = std::move(AFiles);
    setup.ReadOnly = AReadOnly;
    setup.SaveTabs = &SaveTabs;
    setup.SessionFilename = SessionPath();
    setup.SaveDialog = [this] { return std::make_unique<TScriptedSaveDialog>(SaveNames); };
    setup.OpenDialog = [this](const std::string&) { return OpenNames; };
    Form = std::make_unique<TfmMain>(Qt, setup);
    Form->resize(900, 600);
    Form->show();
    Pump();
    return *Form;
  }
  static void Pump() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // Untitled tabs are numbered through the whole run.
  static std::string Unnumbered(const std::string& AText) {
    std::string r = AText;
    for (size_t at = r.find("Untitled"); at != std::string::npos; at = r.find("Untitled", at + 1)) {
      size_t end = at + 8;
      while (end < r.size() && r[end] >= '0' && r[end] <= '9') ++end;
      r.erase(at + 8, end - at - 8);
    }
    return r;
  }
  // Each tab as "group:caption", a "*" for unsaved text.
  std::string Tabs() {
    std::string r;
    for (TEditorFrame* F : Form->Frames()) {
      if (!r.empty()) r += " ";
      r += std::to_string(Form->GroupOfFrame(*F)) + ":" + F->TabCaption + (F->Modified ? "*" : "");
    }
    return Unnumbered(r);
  }
  std::string SessionPath() const { return Dir.Path("settings/history session.json"); }
  std::string SessionText() const { return TTempFolder::Read(SessionPath()); }
  static void Type(TEditorFrame& F, const std::u16string& AText) { F.Editor().DoCommand(150, AText); }

  QApplication& App = TestApplication();
  TQtPlatform Qt;
  TScriptedSaveTabs SaveTabs;
  std::deque<std::string> SaveNames;
  std::vector<std::string> OpenNames;
  std::unique_ptr<TfmMain> Form;
};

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

// Ctrl+W then, within the timer's wait, Ctrl+N: both run, in order, once
// the editor is done with its keys.
TEST_F(MainWindow, DeferredCommandsAreNotLost) {
  TfmMain& W = Open({Dir.Write("a.txt", "a\n"), Dir.Write("b.txt", "b\n")});
  TKwSynEdit& E = W.CurrentFrame()->Editor();
  E.DoCommand(cmd_FileCloseTab, u"");
  EXPECT_EQ(Tabs(), "1:a.txt 1:b.txt");  // waits for the timer
  E.DoCommand(cmd_FileNewFile, u"");
  EXPECT_EQ(Tabs(), "1:a.txt 1:b.txt");  // both wait, neither replaced
  auto* timer = W.findChild<QTimer*>();
  ASSERT_NE(timer, nullptr);
  timer->setInterval(0);
  timer->start();
  Pump();
  EXPECT_EQ(Tabs(), "1:a.txt 1:Untitled");
  // An immediate command runs at once and leaves the editor alone.
  Type(*W.CurrentFrame(), u"q");
  SaveNames = {Dir.Path("u.txt")};
  W.CurrentFrame()->Editor().DoCommand(cmd_FileSaveFile, u"");
  EXPECT_EQ(TTempFolder::Read(Dir.Path("u.txt")), "q");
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

}  // namespace
}  // namespace palimpa::test
