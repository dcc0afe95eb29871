// Themes: the defaults, reading partial and broken files, round trips and
// the shipped dark pair.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>

#include "app/settings/app_theme.h"
#include "app/settings/color_texts.h"
#include "lexer/syntax_format.h"
#include "platform/base/json_config.h"
#include "tests/app/settings/settings_fixture.h"

namespace palimpa {
namespace {

using test::TTempFolder;

// Checks the default theme, the lookup of colours and styles by id, and the loading and saving of
// theme files. A theme has two halves in separate files, and the last argument of
// ThemeLoadFromFile and ThemeSaveToFile picks the colours (true) or the syntax styles (false).
// Loading lays a file over the theme it is given, so ids the file leaves out keep their values.
// Each test starts from the defaults that the base fixture puts into AppTheme, and reads reported
// failures from Box.
const std::string kThemes = std::string(PALIMPA_SOURCE_DIR) + "/data/themes/";

class Theme : public test::SettingsTest {};

TEST_F(Theme, DefaultsHaveEveryColourAndStyle) {
  // Adding or removing a colour or style means changing these counts, the same numbers further
  // down, and the shipped theme files.
  EXPECT_EQ(AppTheme.Colors.size(), 104u);
  EXPECT_EQ(AppTheme.Styles.size(), 48u);
  EXPECT_EQ(ColorToHexText(GetAppColor("EdTextFont")), "#202020");
  EXPECT_EQ(ColorToHexText(GetAppColor("TabActiveOthers")), "#D0D0E4");
  EXPECT_EQ(GetAppColor("TabCloseBg"), cNoColor);
  const TvdSyntaxFormat* bad = GetAppStyleFromName("IdBad");
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->BorderType(bsBottom), blSolid);
  EXPECT_EQ(bad->BorderType(bsLeft), blNone);
  EXPECT_EQ(ColorToHexText(static_cast<uint32_t>(bad->BorderColor(bsBottom))), "#FF0000");
  // Style names are case sensitive too, but an unknown one gives a null pointer, whereas
  // GetAppColor throws.
  EXPECT_EQ(GetAppStyleFromName("idbad"), nullptr);
  std::set<std::string> ids;
  // insert reports false in second when the name is already in the set, so a duplicate id fails
  // with its name.
  for (const TAppColor& c : AppTheme.Colors) EXPECT_TRUE(ids.insert(c.Name).second) << c.Name;
}

TEST_F(Theme, UnknownOrWrongCaseIdRaises) {
  try {
    GetAppColor("edtextfont");
    // Reached only if GetAppColor did not throw.
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Incorrect color id: edtextfont");
  }
}

TEST_F(Theme, UiFileChangesOnlyTheColoursItNamesAndReadably) {
  // The short form #fff is widened to FFFFFF. A value without the hash sign, one with wrong digits
  // and one that is not a string are all passed over, so those colours keep their defaults.
  const std::string file = Dir.Write("t.plim-theme-ui", R"({
    "EdTextBg": "#fff",
    "EdTextFont": "12345",
    "EdSelBg": "#GG0000",
    "EdCaret": "",
    "NoSuchId": "#000000",
    "EdLinks": 5
  })");
  // A fresh default theme equals what SetUp put into AppTheme, so it serves as the state before
  // loading.
  const TAppTheme before = [] {
    TAppTheme t;
    ThemeInitDefault(t);
    return t;
  }();
  ASSERT_TRUE(ThemeLoadFromFile(file, AppTheme, true));
  for (size_t i = 0; i < AppTheme.Colors.size(); ++i) {
    const TAppColor& c = AppTheme.Colors[i];
    if (c.Name == "EdTextBg")
      EXPECT_EQ(c.Color, 0xFFFFFFu);
    else if (c.Name == "EdCaret")
      EXPECT_EQ(c.Color, cNoColor);
    else
      EXPECT_EQ(c.Color, before.Colors[i].Color) << c.Name;
  }
  EXPECT_EQ(AppTheme.Colors.size(), 104u);
  // Unusable values and unknown ids are dropped without a message; only a file that cannot be
  // parsed is reported.
  EXPECT_TRUE(Box.Shown.empty());
}

TEST_F(Theme, SyntaxFileIgnoresUnknownStylesAndKeepsMissingOnes) {
  const std::string file = Dir.Write("t.plim-theme-syntax", R"({
    "Lex_Unknown": {"CFont": "#123456"},
    "Lex_Id": {"CFont": "#0000FF", "Styles": "b"}
  })");
  ASSERT_TRUE(ThemeLoadFromFile(file, AppTheme, false));
  // In the file the style is called Lex_Id, in the lookup just Id. Comment is not in the file, so
  // its grey italic font must survive the load.
  const TvdSyntaxFormat* id = GetAppStyleFromName("Id");
  EXPECT_EQ(ColorToHexText(static_cast<uint32_t>(id->Font().Color)), "#0000FF");
  EXPECT_EQ(id->Font().Style, fsBold);
  const TvdSyntaxFormat* comment = GetAppStyleFromName("Comment");
  EXPECT_EQ(ColorToHexText(static_cast<uint32_t>(comment->Font().Color)), "#808080");
  EXPECT_EQ(comment->Font().Style, fsItalic);
  EXPECT_EQ(AppTheme.Styles.size(), 48u);
}

TEST_F(Theme, BrokenFileIsReportedAndChangesNothing) {
  const std::string file = Dir.Write("bad.plim-theme-ui", "[");
  const uint32_t before = GetAppColor("EdTextBg");
  EXPECT_FALSE(ThemeLoadFromFile(file, AppTheme, true));
  EXPECT_EQ(GetAppColor("EdTextBg"), before);
  ASSERT_EQ(Box.Shown.size(), 1u);
  // rfind with start 0 tests only the beginning of the text, so the parser's own wording after the
  // file name may change freely.
  EXPECT_EQ(Box.Shown[0].Text.rfind("Cannot read/parse config:\r" + file + "\r\r", 0), 0u) << Box.Shown[0].Text;
  EXPECT_EQ(Box.Shown[0].Flags, 0);
}

TEST_F(Theme, BothHalvesRoundTripAndSavingReplacesTheWholeFile) {
  // The file exists before the save and holds an id the theme does not know. That id must be gone
  // afterwards, which shows that saving does not merge into the old content.
  const std::string ui = Dir.Write("x.plim-theme-ui", R"({"Obsolete": "#010203", "EdTextBg": "#000000"})");
  const std::string syn = Dir.Path("x.plim-theme-syntax");
  ASSERT_TRUE(ThemeLoadFromFile(kThemes + "nocturne.plim-theme-ui", AppTheme, true));
  ASSERT_TRUE(ThemeLoadFromFile(kThemes + "nocturne.plim-theme-syntax", AppTheme, false));
  ASSERT_TRUE(ThemeSaveToFile(ui, AppTheme, true));
  ASSERT_TRUE(ThemeSaveToFile(syn, AppTheme, false));
  TJsonConfig saved;
  saved.LoadFile(ui);
  EXPECT_FALSE(saved.Exists("Obsolete"));
  EXPECT_EQ(saved.GetString("TabCloseBg", "?"), "");
  TAppTheme back;
  // The theme needs its ids and styles before a load can fill them in. Starting from defaults also
  // means that a value missing from the saved files shows up as a difference below.
  ThemeInitDefault(back);
  ASSERT_TRUE(ThemeLoadFromFile(ui, back, true));
  ASSERT_TRUE(ThemeLoadFromFile(syn, back, false));
  for (size_t i = 0; i < back.Colors.size(); ++i) EXPECT_EQ(back.Colors[i].Color, AppTheme.Colors[i].Color);
  for (size_t i = 0; i < back.Styles.size(); ++i) {
    const TvdSyntaxFormat &a = *back.Styles[i], &b = *AppTheme.Styles[i];
    EXPECT_EQ(a.Font().Color, b.Font().Color) << a.DisplayName();
    EXPECT_EQ(a.Font().Style, b.Font().Style) << a.DisplayName();
    EXPECT_EQ(a.BgColor(), b.BgColor()) << a.DisplayName();
    EXPECT_EQ(a.FormatType(), b.FormatType()) << a.DisplayName();
    for (int side = 0; side < 4; ++side) {
      EXPECT_EQ(a.BorderType(side), b.BorderType(side)) << a.DisplayName();
      EXPECT_EQ(a.BorderColor(side), b.BorderColor(side)) << a.DisplayName();
    }
  }
}

TEST_F(Theme, ShippedDarkPairIsCompleteAndInTheWrittenForm) {
  for (bool isUi : {true, false}) {
    const std::string shipped = kThemes + (isUi ? "nocturne.plim-theme-ui" : "nocturne.plim-theme-syntax");
    TJsonConfig c;
    c.LoadFile(shipped);
    ASSERT_EQ(c.State(), TJsonState::Loaded) << c.Error();
    // The count is checked on the file itself, because after loading, a missing entry would be
    // hidden by its default.
    EXPECT_EQ(c.MemberNames(TJsonKey::Members({})).size(), isUi ? 104u : 48u);
    TAppTheme t;
    ThemeInitDefault(t);
    ASSERT_TRUE(ThemeLoadFromFile(shipped, t, isUi));
    const std::string copy = Dir.Path(isUi ? "copy.ui" : "copy.syntax");
    ASSERT_TRUE(ThemeSaveToFile(copy, t, isUi));
    // Compared byte for byte, so a theme file edited by hand must keep exactly the order and
    // layout that ThemeSaveToFile writes.
    EXPECT_EQ(TTempFolder::Read(copy), TTempFolder::Read(shipped));
  }
  EXPECT_TRUE(Box.Shown.empty());
}

TEST_F(Theme, SaveFailureIsReportedAndLeavesTheOldFile) {
  const std::string folder = Dir.Path("folder.plim-theme-ui");
  // A folder at the target path makes the save fail whatever rights the user running the tests
  // has.
  std::filesystem::create_directory(folder);
  EXPECT_FALSE(ThemeSaveToFile(folder, AppTheme, true));
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_EQ(Box.Shown[0].Text.rfind("Incorrect filename:\r" + folder, 0), 0u);
  EXPECT_EQ(Box.Shown[0].Flags, 16);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
}  // namespace palimpa
