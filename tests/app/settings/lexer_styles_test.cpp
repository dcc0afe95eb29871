// Lexer styles as JSON objects and INI keys, and the styles backup file.
#include "app/settings/lexer_styles.h"

#include <gtest/gtest.h>

#include "app/settings/app_theme.h"
#include "app/settings/color_texts.h"
#include "lexer/synt_analyzer.h"
#include "lexer/syntax_format.h"
#include "platform/base/ini_file.h"
#include "platform/base/json_config.h"
#include "tests/app/settings/settings_fixture.h"

namespace palimpa {
namespace {

using test::TTempFolder;

// Red in the low byte.
TColor Rgb(int R, int G, int B) { return static_cast<TColor>(R | (G << 8) | (B << 16)); }

// One row of the table: the text to parse and the style bits expected from it, 0 where no letter
// counts.
struct TStylesTextCase {
  const char* Text;
  uint8_t Styles;
};

class FontStylesText : public ::testing::TestWithParam<TStylesTextCase> {};

// Letters are found wherever they stand, and unknown characters are skipped without ending the
// reading.
TEST_P(FontStylesText, ReadsLettersInAnyOrderAndIgnoresOthers) {
  EXPECT_EQ(StringToFontStyles(GetParam().Text), GetParam().Styles) << GetParam().Text;
}

// Only lower-case letters count, so "B" gives 0. In "bbx u" the second b changes nothing, and x
// and the space are passed over, which leaves bold and underline.
INSTANTIATE_TEST_SUITE_P(Table, FontStylesText,
                         ::testing::Values(TStylesTextCase{"sib", fsBold | fsItalic | fsStrikeOut},
                                           TStylesTextCase{"B", 0}, TStylesTextCase{"", 0},
                                           TStylesTextCase{"bbx u", fsBold | fsUnderline}));

// The order is b, i, u, s whatever the order of the flags, so equal styles always give equal text
// and files can be compared.
TEST(FontStylesText, WritesInTheFixedOrder) {
  EXPECT_EQ(FontStylesToString(fsBold | fsStrikeOut), "bs");
  EXPECT_EQ(FontStylesToString(fsStrikeOut | fsUnderline | fsItalic | fsBold), "bius");
}

class LexerStyles : public test::SettingsTest {};

// The whole text is compared, so the order of the members counts too. The four numbers of "Border"
// stand for left, right, top and bottom: "0,0,0,1" is a line at the bottom only. An empty "CBack"
// stands for no colour.
TEST_F(LexerStyles, DefaultIdBadInJsonForm) {
  TJsonConfig c;
  SaveLexerStyleToJson(*GetAppStyleFromName("IdBad"), c, TJsonKey::Members({"Lex_IdBad"}));
  EXPECT_EQ(c.ToText(),
            "{\n  \"Lex_IdBad\": {\n    \"Type\": 1,\n    \"Styles\": \"\",\n    \"CFont\": \"#000000\",\n"
            "    \"CBack\": \"\",\n    \"CBorder\": \"#FF0000\",\n    \"Border\": \"0,0,0,1\"\n  }\n}\n");
}

// The four objects are read one after the other into the same style, so each step also shows what
// the earlier ones left behind.
TEST_F(LexerStyles, JsonReadingChangesOnlyWhatIsGivenAndUsable) {
  TvdSyntaxFormat s(nullptr);
  s.SetFormatType(ftColor);
  s.SetBgColor(Rgb(0x11, 0x22, 0x33));
  TJsonConfig c;
  c.LoadText(
      R"({"a": {"Border": "8"}, "b": {"CBorder": "#00FF00"}, "c": {"Type": "x", "CFont": "#GG0000", "Border": "1,x,,99"}, "d": {"Type": "3", "CBack": ""}})");
  // One number in "Border" sets the left side, here to 8, the wavy line. The sides without a
  // number have no border.
  LoadLexerStyleFromJson(s, c, "a");
  EXPECT_EQ(s.BorderType(bsLeft), blWavyLine);
  EXPECT_EQ(s.BorderType(bsRight), blNone);
  EXPECT_EQ(s.BorderType(bsTop), blNone);
  EXPECT_EQ(s.BorderType(bsBottom), blNone);
  LoadLexerStyleFromJson(s, c, "b");
  // There is one border colour in the JSON form, and reading it sets all four sides.
  for (int side = 0; side < 4; ++side) EXPECT_EQ(s.BorderColor(side), Rgb(0, 0xFF, 0)) << side;
  // Object "b" gives neither a type nor a background, so both keep the values set at the start.
  EXPECT_EQ(s.FormatType(), ftColor);
  EXPECT_EQ(s.BgColor(), Rgb(0x11, 0x22, 0x33));
  const TColor font = s.Font().Color;
  // The type "x" and the colour "#GG0000" cannot be read and change nothing. In "1,x,,99" only the
  // first entry is usable: the left side goes from wavy to solid, and the others are none.
  LoadLexerStyleFromJson(s, c, "c");
  EXPECT_EQ(s.FormatType(), ftColor);
  EXPECT_EQ(s.Font().Color, font);
  EXPECT_EQ(s.BorderType(bsLeft), blSolid);
  EXPECT_EQ(s.BorderType(bsRight), blNone);
  EXPECT_EQ(s.BorderType(bsBottom), blNone);  // 99 is no border type
  LoadLexerStyleFromJson(s, c, "d");
  // The type is given as the string "3" and is still read as a number.
  EXPECT_EQ(s.FormatType(), ftBackGround);
  // An empty "CBack" is a value, no colour, and replaces the background. A missing "CBack", as in
  // object "b", would have kept it.
  EXPECT_EQ(static_cast<uint32_t>(s.BgColor()), cNoColor);
}

// A lexer with three named styles behind the one it is created with, and the path of the backup
// file. Only "Comment" gets a background, so that the tests see both a colour and none.
class StylesBackup : public test::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    Lexer.SetLexerName("Demo");
    Lexer.SetExtentions("demo dm");
    for (const char* name : {"Keyword", "Comment", "String"}) {
      TvdSyntaxFormat* s = Lexer.Formats().Add();
      s->SetDisplayName(name);
    }
    Style("Comment")->SetBgColor(Rgb(0xE4, 0xE4, 0xE4));
    File = Dir.Path("settings/lexer styles backup.ini");
  }
  // The name must be that of an existing style, because callers use the result without a check.
  TvdSyntaxFormat* Style(const char* AName) { return static_cast<TvdSyntaxFormat*>(Lexer.Formats().ItemByName(AName)); }
  // The index a style is stored under.
  std::string Prefix(const char* AName) { return std::to_string(Style(AName)->Index()); }
  // A new lexer already has its marked-block style.
  TvdSyntAnalyzer Lexer;
  std::string File;
};

TEST_F(StylesBackup, SectionHoldsExtNumAndEveryStyleAndIsReplacedWhole) {
  // A section of another lexer is there beforehand, to show that saving replaces one section and
  // not the file.
  Dir.Write("settings/lexer styles backup.ini", "[Other]\nExt=x\nNum=0\n");
  SaveLexerStylesToIni(Lexer, File);
  TIniFile ini;
  ini.LoadFile(File);
  EXPECT_EQ(ini.ReadString("Demo", "Ext", ""), "demo dm");
  const int n = Lexer.Formats().Count();
  EXPECT_EQ(ini.ReadInteger("Demo", "Num", 0), n);
  // The name is stored in quotes, and the INI reader hands them back as part of the value.
  EXPECT_EQ(ini.ReadString("Demo", Prefix("Comment") + "_Name", ""), "\"Comment\"");
  EXPECT_EQ(ini.ReadString("Demo", Prefix("Comment") + "_BgColor", ""), "$00E4E4E4");
  EXPECT_EQ(ini.ReadString("Demo", Prefix("String") + "_BgColor", ""), "clNone");
  const std::vector<std::string> keys = ini.ReadSection("Demo");
  // Besides Ext and Num each style has 13 keys: name, font colour, font styles, background, four
  // border colours, four border types and format type. Four styles therefore give 2 + 4 * 13 = 54
  // keys.
  ASSERT_EQ(keys.size(), 2u + size_t(n) * 13u);
  EXPECT_EQ(keys[2], "0_Name");
  EXPECT_EQ(keys.back(), std::to_string(n - 1) + "_FormatType");
  EXPECT_TRUE(ini.SectionExists("Other"));

  // With one style fewer, keys of the old last index would stay behind if the section were only
  // updated key by key.
  Lexer.Formats().Delete(n - 1);
  SaveLexerStylesToIni(Lexer, File);
  ini.LoadFile(File);
  EXPECT_EQ(ini.ReadInteger("Demo", "Num", 0), n - 1);
  EXPECT_FALSE(ini.ValueExists("Demo", std::to_string(n - 1) + "_Name"));
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Other", "Demo"}));
}

TEST_F(StylesBackup, RestoreTakesStylesByNameAndKeepsValuesItCannotRead) {
  Dir.Write("settings/lexer styles backup.ini",
            "[Demo]\nExt=demo\nNum=3\n"
            "0_Name=\"Keyword\"\n0_FontColor=clRed\n0_FontStyles=b\n0_BgColor=$00102030\n"
            "0_BorderColorBottom=clNone\n0_BorderColorLeft=clNone\n0_BorderColorRight=clNone\n0_BorderColorTop=clNone\n"
            "0_BorderTypeBottom=2\n0_BorderTypeLeft=0\n0_BorderTypeRight=0\n0_BorderTypeTop=0\n0_FormatType=2\n"
            "1_Name=\"NotInTheLexer\"\n1_FontColor=clBlue\n"
            "2_Name=\"String\"\n2_FontColor=purple-ish\n2_BgColor=clWhite\n");
  // Remembered before loading, because the unreadable colour in the backup must leave exactly this
  // value.
  const TColor stringFont = Style("String")->Font().Color;
  // Styles are matched by name, not by index: "Keyword" is number 0 in the file but has another
  // index in the lexer. The entry "NotInTheLexer" must not add a style.
  const std::vector<std::string> problems = LoadLexerStylesFromIni(Lexer, File);
  EXPECT_EQ(Lexer.Extentions(), "demo");
  const TvdSyntaxFormat* kw = Style("Keyword");
  EXPECT_EQ(kw->Font().Color, Rgb(0xFF, 0, 0));
  EXPECT_EQ(kw->Font().Style, fsBold);
  EXPECT_EQ(static_cast<uint32_t>(kw->BgColor()), 0x00102030u);
  // The file gives border type 2 for the bottom, which is the dashed line, and format type 2,
  // which is ftColor.
  EXPECT_EQ(kw->BorderType(bsBottom), blDash);
  EXPECT_EQ(kw->FormatType(), ftColor);
  // The bad colour keeps the style's value; the rest is read.
  const TvdSyntaxFormat* str = Style("String");
  EXPECT_EQ(str->Font().Color, stringFont);
  EXPECT_EQ(static_cast<uint32_t>(str->BgColor()), 0xFFFFFFu);
  EXPECT_FALSE(problems.empty());
  // The problem text names the key, so that the user can find the value in the file.
  EXPECT_NE(problems.front().find("2_FontColor"), std::string::npos);
  // "Comment" is not in the backup, so it keeps the background from SetUp.
  EXPECT_EQ(static_cast<uint32_t>(Style("Comment")->BgColor()), 0xE4E4E4u);
}

TEST(ColorTexts, IniFormNamesAndHexBothWays) {
  EXPECT_EQ(ColorToIniText(0x000000), "clBlack");
  EXPECT_EQ(ColorToIniText(cNoColor), "clNone");
  EXPECT_EQ(ColorToIniText(0xE4E4E4), "$00E4E4E4");
  // Colour names are read without regard to case, though they are written in one spelling.
  EXPECT_EQ(IniTextToColor("clwhite"), 0xFFFFFFu);
  // A value with its top bit set must come back unchanged, so it is compared as unsigned.
  EXPECT_EQ(IniTextToColor("$80000005"), 0x80000005u);
  // Unreadable and empty text give no value rather than a colour such as black, which lets the
  // caller keep what it had.
  EXPECT_EQ(IniTextToColor("$GG"), std::nullopt);
  EXPECT_EQ(IniTextToColor(""), std::nullopt);
}

}  // namespace
}  // namespace palimpa
