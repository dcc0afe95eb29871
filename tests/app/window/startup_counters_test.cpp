// A start of the main window in process, counted: with a base folder of
// three shipped lexers, the user's options, file types and per-file history,
// and five files on the command line, every settings and lexer file is read
// once, the lexer folder is listed once, the theme is applied once and each
// editor takes its colours once. The settings files that every opened file
// consults are read again as soon as they change.
#include "app/settings/startup_counters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <memory>

#include "app/settings/app_paths.h"
#include "app/settings/settings_unit.h"
#include "app/settings/string_helpers.h"
#include "app/window/main_startup.h"
#include "app/window/main_window.h"
#include "platform/base/message_box.h"
#include "platform/ui/qt_platform.h"
#include "tests/support/qt_test_app.h"
#include "tests/support/temp_folder.h"

namespace palimpa::test {
namespace {

namespace fs = std::filesystem;

const char* const kLexers[] = {"C++", "Python", "JSON"};

class StartupCounters : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Dir.Path("data/lexlib"));
    // With their map files: a lexer without one would ask for a mapping.
    for (const char* lexer : kLexers)
      for (const char* ext : {".lcf", ".plim-lexmap"})
        fs::copy_file(std::string(PALIMPA_SOURCE_DIR) + "/data/lexlib/" + lexer + ext,
                      Dir.Path(std::string("data/lexlib/") + lexer + ext));
    Files = {Dir.Write("a.cpp", "int main() {}\n"), Dir.Write("b.py", "x = 1\n"), Dir.Write("c.json", "{}\n"),
             Dir.Write("d.txt", "text\n"), Dir.Write("e.conf", "{\"k\": 1}\n")};
    Setting("user.json", R"({"ui_max_history_files": 30})");
    Setting("filetypes.json", R"({"*.conf": "JSON"})");
    Setting("history files.json", History(7));
    SetAppMessageBox(&Box);
  }
  void TearDown() override {
    Form.reset();
    SettingsUnitEnd();
    SetAppMessageBox(nullptr);
  }
  // A settings file as a previous run left it (written an hour ago), or
  // with the given time.
  void Setting(const std::string& AName, const std::string& AText,
               fs::file_time_type ATime = fs::file_time_type::clock::now() - std::chrono::hours(1)) {
    const std::string path = Dir.Write("settings/" + AName, AText);
    fs::last_write_time(path, ATime);
  }
  // The per-file history: the first file with this tab size.
  std::string History(int ATabSize) const {
    return "{\"" + FilenameSlashesToBars(Files[0]) + "\": {\"top\": 0, \"tab_size\": " + std::to_string(ATabSize) +
           "}}";
  }
  // The program's start: the settings, then the window with the files.
  TfmMain& Start(std::vector<std::string> AFiles) {
    palimpa::StartupCounters() = {};
    TAppDirsSetup dirs;
    dirs.ExecutablePath = Dir.Path("palimpa");
    StartMainSettings(dirs);
    TMainWindowSetup setup;
    setup.Files = std::move(AFiles);
    Form = std::make_unique<TfmMain>(Qt, setup);
    Form->resize(900, 600);
    Form->show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    return *Form;
  }
  TEditorFrame* FrameOf(const std::string& AName) {
    for (TEditorFrame* F : Form->Frames())
      if (F->TabCaption == AName) return F;
    return nullptr;
  }

  QApplication& App = TestApplication();
  TQtPlatform Qt;
  TTempFolder Dir;
  TScriptedMessageBox Box;
  std::vector<std::string> Files;
  std::unique_ptr<TfmMain> Form;
};

TEST_F(StartupCounters, FiveFilesReadEverySettingOnceAndThemeEachEditorOnce) {
  TfmMain& W = Start(Files);
  ASSERT_EQ(W.Frames().size(), 5u);
  const TStartupCounters& C = palimpa::StartupCounters();
  for (const auto& [path, n] : C.FileReads) EXPECT_EQ(n, 1) << path;
  // The files every open consults were counted at all.
  for (const char* name : {"user.json", "filetypes.json", "history files.json"})
    EXPECT_EQ(C.FileReads.count(Dir.Path(std::string("settings/") + name)), 1u) << name;
  EXPECT_EQ(C.LexerFileParses, 3);
  EXPECT_EQ(C.FolderScans, 1);
  EXPECT_EQ(C.ThemeApplications, 1);
  EXPECT_EQ(C.EditorThemeApplications, 2 * 5);
  EXPECT_LE(C.KeyFileReads, 1);
  // And what they were read for still holds.
  EXPECT_EQ(FrameOf("a.cpp")->Editor().OptTabSize(), 7);
  EXPECT_EQ(FrameOf("a.cpp")->GetLexerName(), "C++");
  EXPECT_EQ(FrameOf("e.conf")->GetLexerName(), "JSON");
  EXPECT_EQ(FrameOf("d.txt")->GetLexerName(), "");
  EXPECT_TRUE(Box.Shown.empty());
}

// Once read, a settings file is read again when it changes, even when its
// size stays and its time goes back (an older copy put back), and when the
// change keeps the time too: file times are coarse, so a file written in
// the same moment as it was read is never taken as unchanged.
TEST_F(StartupCounters, AChangedSettingIsReadAgain) {
  using Clock = fs::file_time_type::clock;
  struct TCase {
    const char* Name;
    Clock::time_point Read, Changed;  // the file's times when read and after the change
  };
  const Clock::time_point now = Clock::now(), before = now - std::chrono::hours(2);
  for (const TCase& c : {TCase{"an older copy", now - std::chrono::hours(1), before}, TCase{"in one tick", now, now}}) {
    SCOPED_TRACE(c.Name);
    Setting("filetypes.json", R"({"*.conf": "JSON"})", c.Read);
    Setting("history files.json", History(7), c.Read);
    TfmMain& W = Start({Files[4], Files[1]});
    EXPECT_EQ(FrameOf("e.conf")->GetLexerName(), "JSON");
    // The same sizes: only the contents differ.
    Setting("filetypes.json", R"({"*.conf": "C++" })", c.Changed);
    Setting("history files.json", History(5), c.Changed);
    W.DoFileOpen(Files[0]);
    EXPECT_EQ(FrameOf("a.cpp")->Editor().OptTabSize(), 5);
    W.DoFileOpen(Dir.Write("f.conf", "x\n"));
    EXPECT_EQ(FrameOf("f.conf")->GetLexerName(), "C++");
  }
}

// A broken per-file history is told once for a start with five files, not
// once for each of them; the files open all the same.
TEST_F(StartupCounters, ABrokenHistoryIsReportedOnce) {
  Setting("history files.json", "{\"a\": [1, 2");
  Box.Answers = {cIdOk};
  TfmMain& W = Start(Files);
  EXPECT_EQ(W.Frames().size(), 5u);
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_EQ(Box.Shown[0].Text, "Cannot read/parse config:\r" + Dir.Path("settings/history files.json"));
  EXPECT_EQ(FrameOf("b.py")->Editor().GetStrings().GetLine(0), u"x = 1");
}

}  // namespace
}  // namespace palimpa::test
