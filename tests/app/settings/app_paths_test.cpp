// Program folders in portable and per-user mode, the seeding of the
// per-user data, the per-lexer file names and MsgBox.
#include "app/settings/app_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "tests/app/settings/settings_fixture.h"
#include "tests/support/temp_folder.h"

namespace palimpa {
namespace {

namespace fs = std::filesystem;
using test::TTempFolder;

// A fake installation: the program in <root>/bin, the shipped files in
// <root>/share/palimpa, and a home folder with the given environment.
class AppDirs : public ::testing::Test {
 protected:
  // Leaves the folders in the plain installed state, with nothing that marks a portable program.
  // Init is not called here because each test first adds its own files and variables.
  void SetUp() override {
    fs::create_directories(Root.Path("bin"));
    Env["HOME"] = Root.Path("home");
  }
  // Call it once the files and Env are ready: the mode is chosen and the per-user data seeded
  // inside InitAppDirs. The program is given only as a path; no file has to exist there.
  void Init() {
    TAppDirsSetup setup;
    setup.ExecutablePath = Root.Path("bin/palimpa");
    // Stands in for getenv: null means unset, which differs from a variable set to an empty
    // string. The pointer leads into Env's own string, so it holds until that entry is changed or
    // removed.
    setup.GetEnv = [this](const char* AName) -> const char* {
      auto it = Env.find(AName);
      return it == Env.end() ? nullptr : it->second.c_str();
    };
    InitAppDirs(setup);
  }
  TTempFolder Root;
  // The only variables the program folders see through Init, so the real environment of the person
  // running the tests has no influence.
  std::map<std::string, std::string> Env;
};

TEST_F(AppDirs, PortableWhenLexlibLiesBesideTheProgram) {
  fs::create_directories(Root.Path("bin/data/lexlib"));
  Init();
  EXPECT_TRUE(AppPortableMode());
  EXPECT_EQ(AppProgramFolder(), Root.Path("bin"));
  // Must come before the first GetAppPath for a settings file, since that call on the next line is
  // what creates the folder.
  EXPECT_FALSE(fs::exists(Root.Path("bin/settings")));
  EXPECT_EQ(GetAppPath(cPathUserJson), Root.Path("bin/settings/user.json"));
  EXPECT_TRUE(fs::is_directory(Root.Path("bin/settings")));
  EXPECT_EQ(TTempFolder::Mode(Root.Path("bin/settings")), 0700u);
  EXPECT_EQ(GetAppPath(cPathLexlib), Root.Path("bin/data/lexlib"));
  EXPECT_EQ(GetAppPath(cPathDefaultJson), Root.Path("bin/settings_default/default.json"));
}

TEST_F(AppDirs, PortableMarkerFileWithoutLexlib) {
  // An empty file is enough: its presence decides, not its contents.
  Root.Write("bin/portable", "");
  Init();
  EXPECT_TRUE(AppPortableMode());
  EXPECT_EQ(GetAppPath(cPathKeysJson), Root.Path("bin/settings/keys.json"));
}

TEST_F(AppDirs, PortableModeNeedsAWritableProgramFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  fs::create_directories(Root.Path("bin/data/lexlib"));
  // Read and execute stay on, so data/lexlib can still be found and only the missing write
  // permission can turn portable mode off. Without execute the lookup itself would fail and prove
  // nothing.
  fs::permissions(Root.Path("bin"), fs::perms::owner_read | fs::perms::owner_exec);
  Init();
  EXPECT_FALSE(AppPortableMode());
}

// Per-user folders from the environment; empty and relative XDG values are
// not folders and fall back to the home folder's defaults.
struct TXdgCase {
  // Null leaves the variable unset. A value with a leading slash is moved below the temporary
  // root, and any other value, the empty one included, is passed on as it stands.
  const char* ConfigHome;
  const char* DataHome;
  const char* Settings;  // below the temporary root
  const char* Data;
};

// AppDirs already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AppDirsXdg : public AppDirs, public ::testing::WithParamInterface<TXdgCase> {};

TEST_P(AppDirsXdg, PerUserFolders) {
  const TXdgCase& c = GetParam();
  // "/cfg" loses its slash and becomes cfg below Root. For "" the first character is the
  // terminating zero, so the empty string goes into Env unchanged.
  if (c.ConfigHome) Env["XDG_CONFIG_HOME"] = c.ConfigHome[0] == '/' ? Root.Path(c.ConfigHome + 1) : c.ConfigHome;
  if (c.DataHome) Env["XDG_DATA_HOME"] = c.DataHome[0] == '/' ? Root.Path(c.DataHome + 1) : c.DataHome;
  Init();
  EXPECT_FALSE(AppPortableMode());
  // This call also creates the settings folder whose mode is checked at the end, so it has to stay
  // ahead of that check.
  EXPECT_EQ(GetAppPath(cPathUserJson), Root.Path(c.Settings) + "/user.json");
  EXPECT_EQ(GetAppPath(cPathThemes), Root.Path(c.Data) + "/data/themes");
  EXPECT_EQ(GetAppPath(cPathDefaultJson), Root.Path(c.Data) + "/settings_default/default.json");
  EXPECT_TRUE(fs::is_directory(Root.Path(c.Data)));            // made at start
  EXPECT_EQ(TTempFolder::Mode(Root.Path(c.Settings)), 0700u);  // made on first use
}

// The rows are: both unset, both absolute, and one empty with one relative. The last must give the
// same folders as the first.
INSTANTIATE_TEST_SUITE_P(
    Table, AppDirsXdg,
    ::testing::Values(TXdgCase{nullptr, nullptr, "home/.config/palimpa", "home/.local/share/palimpa"},
                      TXdgCase{"/cfg", "/share", "cfg/palimpa", "share/palimpa"},
                      TXdgCase{"", "relative/data", "home/.config/palimpa", "home/.local/share/palimpa"}));

TEST_F(AppDirs, PerUserDataIsSeededWithoutReplacingTheUsersFiles) {
  Root.Write("share/palimpa/data/themes/dark.plim-theme-ui", "shipped theme");
  Root.Write("share/palimpa/data/lexlib/C.lcf", "shipped lexer");
  Root.Write("share/palimpa/settings_default/default.json", "new defaults");
  // A link among the shipped files that points outside them; seeding must not carry it over.
  fs::create_symlink("/etc/passwd", Root.Path("share/palimpa/data/link"));
  const std::string base = Root.Path("home/.local/share/palimpa");
  // The user's copies have to be there before Init, because seeding happens during it. The two
  // files then fare differently: the lexer is kept, while default.json is replaced by the shipped
  // one.
  Root.Write("home/.local/share/palimpa/data/lexlib/C.lcf", "user's lexer");
  Root.Write("home/.local/share/palimpa/settings_default/default.json", "old defaults");
  Init();
  EXPECT_EQ(AppShippedFolder(), Root.Path("share/palimpa"));
  EXPECT_EQ(TTempFolder::Read(base + "/data/themes/dark.plim-theme-ui"), "shipped theme");
  EXPECT_EQ(TTempFolder::Read(base + "/data/lexlib/C.lcf"), "user's lexer");
  EXPECT_EQ(TTempFolder::Read(base + "/settings_default/default.json"), "new defaults");
  // symlink_status looks at the link itself. A plain exists would follow it and miss a copied link
  // whose target is absent.
  EXPECT_FALSE(fs::exists(fs::symlink_status(base + "/data/link")));
}

// Root has no share/palimpa here, so the language file can only come from InstallDataFolder, which
// is a separate temporary folder.
TEST_F(AppDirs, InstallFolderIsTheFallbackForShippedFiles) {
  TTempFolder install;
  install.Write("data/lang/de.ini", "[x]");
  TAppDirsSetup setup;
  setup.ExecutablePath = Root.Path("bin/palimpa");
  setup.GetEnv = [this](const char* AName) -> const char* {
    return std::string(AName) == "HOME" ? Env["HOME"].c_str() : nullptr;
  };
  setup.InstallDataFolder = install.Path();
  InitAppDirs(setup);
  EXPECT_TRUE(fs::exists(GetAppPath(cPathLang) + "/de.ini"));
}

class AppPaths : public test::SettingsTest {};

// Names for settings files replace more characters than names in lexlib: "a<b" becomes a_b in the
// first and stays a<b in the second. In "../../x" both slashes and the first dot of each pair turn
// into underscores, which leaves no parent step in the path.
TEST_F(AppPaths, LexerFileNamesReplaceTheirOwnSetsOfCharacters) {
  const std::string settings = Dir.Path("settings");
  const std::string lexlib = Dir.Path("data/lexlib");
  EXPECT_EQ(GetLexerOptionsFilename("A/B"), settings + "/lexer A_B.json");
  EXPECT_EQ(GetLexerKeysFilename("a\\b*c:d<e>f"), settings + "/keys lexer a_b_c_d_e_f.json");
  EXPECT_EQ(GetLexerFilename("A/B"), lexlib + "/A_B.lcf");
  EXPECT_EQ(GetLexerFilename("a<b"), lexlib + "/a<b.lcf");
  EXPECT_EQ(GetLexerOptionsFilename("a<b"), settings + "/lexer a_b.json");
  EXPECT_EQ(GetLexmapFilename("C++"), lexlib + "/C++.plim-lexmap");
  // An empty lexer name gives an empty path, not a file called just ".lcf".
  EXPECT_EQ(GetLexerLibFilename("", ".lcf"), "");
  // A name from an add-on cannot leave its folder.
  EXPECT_EQ(GetLexerFilename("../../x"), lexlib + "/_.__._x.lcf");
  EXPECT_EQ(GetLexerFilename(std::string("a\nb")), lexlib + "/a_b.lcf");
}

TEST_F(AppPaths, LanguageFileOnlyWhenALanguageIsChosen) {
  EXPECT_EQ(GetLangFilename(), "");
  // The accessor returns a reference, so this assignment changes the very state GetLangFilename
  // reads.
  AppLanguageName() = "Deutsch";
  EXPECT_EQ(GetLangFilename(), Dir.Path("data/lang/Deutsch.ini"));
}

TEST_F(AppPaths, LastAddonFolderIsEmptyUntilSet) {
  EXPECT_EQ(GetAppPath(cPathLastAddon), "");
  AppLastAddonFolder() = Dir.Path("py/plugin");
  EXPECT_EQ(GetAppPath(cPathLastAddon), Dir.Path("py/plugin"));
}

TEST_F(AppPaths, CommentFromTheLexerMapFile) {
  // The blanks and the tab around # must be trimmed. The second "line" key, under [map], shows
  // that the section counts: a reader that ignored sections could return x.
  Dir.Write("data/lexlib/Python.plim-lexmap", "[comments]\nline= \t# \n[map]\nline=x\n");
  EXPECT_EQ(GetLexerCommentFromMap("Python", "line"), "#");
  EXPECT_EQ(GetLexerCommentFromMap("Python", "block"), "");
  // A missing map file gives the same empty answer as a missing key, so callers need no separate
  // check.
  EXPECT_EQ(GetLexerCommentFromMap("NoSuchLexer", "line"), "");
}

TEST_F(AppPaths, MsgBoxAlwaysCarriesTheProductCaption) {
  Box.Answers = {cIdNo};
  EXPECT_EQ(MsgBox("Reload it?", cMbYesNo | cMbIconQuestion), cIdNo);
  // Stops the test before Shown[0] is read from an empty list.
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_EQ(Box.Shown[0].Caption, "Palimpa");
  EXPECT_EQ(Box.Shown[0].Flags, 36);
}

TEST_F(AppPaths, ReportListsEveryKind) {
  const std::string report = AppPathsReport();
  // rfind with position 0 can match only at the very start, so this tests the report's first line.
  EXPECT_EQ(report.rfind("mode: portable\n", 0), 0u);
  EXPECT_NE(report.find("lexer styles backup.ini: " + Dir.Path("settings/lexer styles backup.ini") + "\n"),
            std::string::npos);
  // One line for each path kind plus two more, the mode line among them. A new kind that the
  // report leaves out makes the count fall short.
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), cAppPathKindCount + 2);
}

}  // namespace
}  // namespace palimpa
