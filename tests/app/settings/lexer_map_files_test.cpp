// Lexer map files: their names, the "comments" and "map" sections written
// and read back, theming lexers (and linked sub-lexers) through them, and a
// renamed lexer's files.
#include "app/settings/lexer_map_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/settings/app_paths.h"
#include "app/settings/app_theme.h"
#include "app/settings/lexer_library.h"
#include "app/settings/option_records.h"
#include "lexer/syntax_manager.h"
#include "platform/base/file_access.h"
#include "tests/app/settings/settings_fixture.h"

namespace palimpa {
namespace {

namespace fs = std::filesystem;
using test::TTempFolder;

// Checks lexer map files through real files in a temporary lexlib folder, from the naming of the
// file to theming and renaming. A test typically writes a map file as text, calls a reader, a
// writer or the theming check, and compares the file or the lexer's styles afterwards. Theming
// remembers which lexers it has already handled, outside any one test, so the second fixture
// empties that list after each test. Lexers are built in the fixture's own library, and two tests
// also save them and load the folder again.
struct TStemCase {
  const char* Name;
  const char* File;  // below lexlib; "" for no path at all
};

class LexmapFilename : public test::SettingsTest, public ::testing::WithParamInterface<TStemCase> {};

// A lexer name is free text, so it must not be able to lead out of the lexer folder. The parent
// folder is compared as well as the whole path, and no ".." may be left in the file name.
TEST_P(LexmapFilename, StaysOneFileOfTheLexerFolder) {
  const std::string path = GetLexmapFilename(GetParam().Name);
  if (*GetParam().File == 0) {
    EXPECT_EQ(path, "");
    return;
  }
  EXPECT_EQ(path, GetAppPath(cPathLexlib) + "/" + GetParam().File);
  EXPECT_EQ(fs::path(path).parent_path().string(), GetAppPath(cPathLexlib));
  EXPECT_EQ(fs::path(path).filename().string().find(".."), std::string::npos);
  // The suffix ".plim-lexmap" is 12 characters long, so cutting it off leaves the stem that the
  // .lcf file must share. SaveEditedLexer relies on the two files of a lexer having matching
  // names.
  EXPECT_EQ(GetLexerFilename(GetParam().Name), path.substr(0, path.size() - 12) + ".lcf");
}

INSTANTIATE_TEST_SUITE_P(Table, LexmapFilename,
                         ::testing::Values(TStemCase{"C++", "C++.plim-lexmap"},
                                           TStemCase{"a:b/c\\d*e", "a_b_c_d_e.plim-lexmap"},
                                           TStemCase{"a<b>", "a<b>.plim-lexmap"}, TStemCase{"..", "__.plim-lexmap"},
                                           TStemCase{"a.", "a_.plim-lexmap"},
                                           TStemCase{"../../x", "_.__._x.plim-lexmap"},
                                           TStemCase{"a...b", "a__.b.plim-lexmap"}, TStemCase{"", ""}));

// A library of lexers with named styles; Link makes a sub-lexer rule.
class LexerMaps : public test::SettingsTest {
 protected:
  // Gives each style the same own font name and colours, so that a test can tell a themed style
  // from an untouched one. The styles keep the order of AStyles, which lets tests address them by
  // index.
  TLibSyntAnalyzer* Add(const std::string& AName, const std::vector<std::string>& AStyles) {
    TLibSyntAnalyzer* a = Library.AddAnalyzer();
    a->SetLexerName(AName);
    a->Formats().Clear();  // a new lexer comes with a style of its own
    for (const std::string& s : AStyles) {
      TvdSyntaxFormat* f = a->Formats().Add();
      f->SetDisplayName(s);
      TvdFont font = f->Font();
      font.Name = "Own Font";
      font.Color = kOwnColor;
      f->SetFont(font);
      f->SetBgColor(kOwnColor);
    }
    return a;
  }
  // Adds one rule at the end of AFrom's list; its position there is the number that a [ref] key
  // uses. ATo may be null, which makes a rule without a lexer.
  static void Link(TvdSyntAnalyzer* AFrom, TvdSyntAnalyzer* ATo) { AFrom->SubAnalyzers().Add()->SetSyntAnalyzer(ATo); }
  // Builds the name with LexerFileStem, so the text lands where the code under test looks for that
  // lexer's map. Returns the path for reading the file back.
  std::string WriteMap(const std::string& ALexer, const std::string& AText) {
    return Dir.Write("data/lexlib/" + LexerFileStem(ALexer) + ".plim-lexmap", AText);
  }
  void TearDown() override {
    // The list of themed lexers outlives the fixture, but Library and its lexers do not. Without
    // this call a lexer of a later test could be taken for one already handled.
    DoClearLexerStylesMapCache();
    test::SettingsTest::TearDown();
  }
  static constexpr TColor kOwnColor = 0x123456;
  TvdSyntaxManager Library;
};

TEST_F(LexerMaps, CommentsKeepTheirPairsTogetherAndTheRestOfTheFile) {
  const std::string file =
      WriteMap("L", "[ref]\n0=Other\n[comments]\nstr1=/*\nstr2=*/\nfull1=  (*\t\nfull2=*)\n[map]\nA=Id\n");
  // The fields come in the order str1, str2, full1, full2, styles_cmt, styles_str. The spaces and
  // the tab around "(*" are trimmed, and keys absent from the file read as empty.
  EXPECT_EQ(ReadLexerMapComments("L"), (TLexerMapComments{"/*", "*/", "(*", "*)", "", ""}));

  // An opening text removed takes its closing text along, whatever it held.
  WriteLexerMapComments("L", {"", "*/", "<!--", "-->", "Comment, Doc", ""});
  // Both str keys are gone although a closing text was passed, because a closing text means
  // nothing without its opening one. The two style lists are written even when empty, and [ref]
  // and [map] keep their place and content.
  EXPECT_EQ(TTempFolder::Read(file),
            "[ref]\n0=Other\n[comments]\nfull1=<!--\nfull2=-->\nstyles_cmt=Comment, Doc\nstyles_str=\n[map]\nA=Id\n");
  EXPECT_EQ(ReadLexerMapComments("L"), (TLexerMapComments{"", "", "<!--", "-->", "Comment, Doc", ""}));

  // A lexer without a map file gets one.
  WriteLexerMapComments("New", {"#[", "]#", "", "", "", "S"});
  EXPECT_EQ(ReadLexerMapComments("New"), (TLexerMapComments{"#[", "]#", "", "", "", "S"}));
  EXPECT_EQ(ReadLexerMapComments("Missing"), TLexerMapComments{});
}

TEST_F(LexerMaps, TheMapSectionIsRewrittenInStyleOrderWithEveryStyle) {
  const std::string file = WriteMap("L", "[map]\nGone=Id\nB=Comment\n[comments]\nstr1=//\n");
  TLibSyntAnalyzer* L = Add("L", {"A", "B", "C"});
  // The result has one entry for each style name passed, in that order. A and C have no key and
  // read as empty, and the key Gone matches no style and is passed over.
  EXPECT_EQ(ReadLexerStylesMap("L", LexerStyleNames(*L)), (std::vector<std::string>{"", "Comment", ""}));
  // Two values for three styles: the missing third counts as empty, so C still gets a key.
  WriteLexerStylesMap("L", LexerStyleNames(*L), {"Id", "-"});
  // The old section is dropped as a whole, which removes Gone, and the new one goes to the end of
  // the file. That is why [comments] now comes first.
  EXPECT_EQ(TTempFolder::Read(file), "[comments]\nstr1=//\n\n[map]\nA=Id\nB=-\nC=\n");
  EXPECT_EQ(ReadLexerStylesMap("L", LexerStyleNames(*L)), (std::vector<std::string>{"Id", "-", ""}));
}

TEST_F(LexerMaps, AMapFileThatCannotBeReadIsNotReplaced) {
  const std::string file = WriteMap("L", "[map]\nA=Id\n");
  fs::permissions(file, fs::perms::none);
  // A user with enough rights, such as root, reads the file in spite of its permissions. The
  // failure cannot be provoked then, so the test is skipped.
  if (TTempFolder::Read(file) == "[map]\nA=Id\n") GTEST_SKIP() << "running with rights beyond the file's";
  // Both writers keep the other sections, so they have to read the file first. Going on after a
  // failed read would replace the user's file with one section, hence the exception.
  EXPECT_THROW(WriteLexerStylesMap("L", {"A"}, {"-"}), FileError);
  EXPECT_THROW(WriteLexerMapComments("L", {"/*", "*/", "", "", "", ""}), FileError);
  // The rights are given back before the comparison, which has to read the file itself.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(TTempFolder::Read(file), "[map]\nA=Id\n");
}

TEST_F(LexerMaps, ThemingCopiesTheMappedThemeStylesAndNothingElse) {
  TLibSyntAnalyzer* L = Add("L", {"Plain", "Kept", "Unknown"});
  WriteMap("L", "[map]\nPlain=Comment\nKept=-\nUnknown=NoSuchThemeStyle\n");
  // A reference to the theme's own style, so the changes below are what the lexer will be themed
  // from.
  TvdSyntaxFormat& theme = *GetAppStyleFromName("Comment");
  theme.SetFormatType(ftColor);
  theme.SetBorderType(bsTop, blWavyLine);
  theme.SetBorderColor(bsTop, 0x00FF00);
  TvdFont themeFont = theme.Font();
  themeFont.Style = fsItalic;
  themeFont.Color = 0x0000AA;
  themeFont.Name = "Theme Font";
  theme.SetFont(themeFont);

  TvdSyntAnalyzer* bad = nullptr;
  // "-" means that the style is left alone on purpose, and a theme style name that does not exist
  // still counts as assigned. Neither makes the check fail; only an empty value does.
  EXPECT_TRUE(DoCheckLexerStylesMap(L, bad));
  const TvdSyntaxFormat& plain = *L->Formats().Items(0);
  EXPECT_EQ(plain.FormatType(), ftColor);
  EXPECT_EQ(plain.Font().Color, 0x0000AAu);
  EXPECT_EQ(plain.Font().Style, fsItalic);
  // Colour and font style come from the theme, but the font name stays the lexer's own.
  EXPECT_EQ(plain.Font().Name, "Own Font");
  EXPECT_EQ(plain.BgColor(), theme.BgColor());
  EXPECT_EQ(plain.BorderType(bsTop), blWavyLine);
  EXPECT_EQ(plain.BorderColor(bsTop), 0x00FF00u);
  // Index 1 is mapped to "-" and index 2 to an unknown theme style, so both must still show the
  // colour that Add gave them.
  for (int i : {1, 2}) {
    EXPECT_EQ(L->Formats().Items(i)->Font().Color, kOwnColor) << i;
    EXPECT_EQ(L->Formats().Items(i)->BgColor(), kOwnColor) << i;
  }
  EXPECT_TRUE(IsLexerStylesMapCached(*L));
}

TEST_F(LexerMaps, AnUnassignedStyleFailsOnceUntilTheCacheIsCleared) {
  TLibSyntAnalyzer* L = Add("L", {"A", "B"});
  WriteMap("L", "[map]\nA=Comment\nB=\n");
  TvdSyntAnalyzer* bad = nullptr;
  // B has an empty value, so the check fails and hands back the lexer in its second parameter.
  EXPECT_FALSE(DoCheckLexerStylesMap(L, bad));
  EXPECT_EQ(bad, L);
  EXPECT_EQ(L->Formats().Items(0)->BgColor(), GetAppStyleFromName("Comment")->BgColor()) << "the others still themed";
  // Failed lexers stay in the list: the question comes once per theme.
  EXPECT_TRUE(DoCheckLexerStylesMap(L, bad));
  // Clearing the entry of this one lexer is enough for the failure to be reported again.
  DoClearLexerStylesMapCache(L);
  EXPECT_FALSE(DoCheckLexerStylesMap(L, bad));
}

TEST_F(LexerMaps, NothingIsThemedWithLexerThemesOffOrWithoutStyles) {
  TLibSyntAnalyzer* L = Add("L", {"A"});
  TLibSyntAnalyzer* Empty = Add("Empty", {});
  TvdSyntAnalyzer* bad = nullptr;
  AppUiOps.ui_lexer_themes = false;
  EXPECT_TRUE(DoCheckLexerStylesMap(L, bad));
  // With lexer themes off the lexer must not enter the list, or it would be skipped once the
  // option is turned on.
  EXPECT_FALSE(IsLexerStylesMapCached(*L));
  AppUiOps.ui_lexer_themes = true;
  EXPECT_TRUE(DoCheckLexerStylesMap(Empty, bad));
  EXPECT_TRUE(DoCheckLexerStylesMap(nullptr, bad));
  // None of the successful calls has touched the output parameter, so it still holds its initial
  // null.
  EXPECT_EQ(bad, nullptr);
}

TEST_F(LexerMaps, LexersLinkingEachOtherAreThemedOnceEach) {
  TLibSyntAnalyzer* A = Add("A", {"a"});
  TLibSyntAnalyzer* B = Add("B", {"b"});
  TLibSyntAnalyzer* C = Add("C", {"c"});
  // A and B link each other, so the walk only ends because a lexer already in the list is not
  // entered again. The rule with a null lexer must be skipped.
  Link(A, B);
  Link(B, A);
  Link(B, C);
  Link(A, nullptr);
  WriteMap("A", "[map]\na=Comment\n");
  WriteMap("B", "[map]\nb=String\n");
  WriteMap("C", "[map]\nc=\n");
  TvdSyntAnalyzer* bad = nullptr;
  EXPECT_FALSE(DoCheckLexerStylesMap(A, bad));
  // C is the lexer with the empty value, but the walk starts at A. The failure passes up through
  // B, and A's level reports the lexer of its own rule, which is B.
  EXPECT_EQ(bad, B) << "the sub-lexer rule whose lexer failed";
  // One failure does not stop the walk: all three lexers are in the list, and B is themed although
  // its sub-lexer failed.
  for (TvdSyntAnalyzer* L : {A, B, C}) EXPECT_TRUE(IsLexerStylesMapCached(*L)) << L->LexerName();
  EXPECT_EQ(B->Formats().Items(0)->BgColor(), GetAppStyleFromName("String")->BgColor());

  DoClearLexerStylesMapCache();
  WriteMap("C", "[map]\nc=-\n");
  EXPECT_TRUE(DoCheckLexerStylesMap(B, bad));
  // Success does not reset the output parameter. It still holds B from the first check, so callers
  // must go by the return value.
  EXPECT_EQ(bad, B);
}

TEST_F(LexerMaps, RefKeysRelinkSubLexerRulesByName) {
  TLibSyntAnalyzer* Html = Add("HTML", {"a"});
  TLibSyntAnalyzer* Css = Add("CSS", {"a"});
  TLibSyntAnalyzer* Js = Add("JavaScript", {"a"});
  for (int i = 0; i < 4; ++i) Link(Html, Css);
  Link(Js, Css);
  // Rule 0 to another lexer, 1 to a name no lexer has, 2 left as it is
  // (empty), 3 absent; JavaScript has no map file.
  WriteMap("HTML", "[ref]\n0=javascript\n1=Missing\n2=\n");
  // Each [ref] key is the zero-based index of a rule in the lexer's list. Names are matched
  // without regard to case, as "javascript" finds "JavaScript".
  ApplyLexerMapRefs(Library);
  const TvdSubAnalyzerRules& rules = Html->SubAnalyzers();
  EXPECT_EQ(rules.Items(0)->SyntAnalyzer(), Js);
  // A name that no lexer has clears the link instead of keeping the old one, unlike the empty
  // value of rule 2.
  EXPECT_EQ(rules.Items(1)->SyntAnalyzer(), nullptr);
  EXPECT_EQ(rules.Items(2)->SyntAnalyzer(), Css);
  EXPECT_EQ(rules.Items(3)->SyntAnalyzer(), Css);
  EXPECT_EQ(Js->SubAnalyzers().Items(0)->SyntAnalyzer(), Css);
}

TEST_F(LexerMaps, TheProgramsLibraryIsLinkedByRefAndStartsUnmodified) {
  TLibSyntAnalyzer* Host = Add("Host", {"a"});
  Link(Host, Add("One", {"a"}));
  Add("Two", {"a"});
  // The lexers go to disk with Host still linked to One, so a link to Two after loading can only
  // come from the map file.
  for (int i = 0; i < Library.AnalyzerCount(); ++i) SaveLexerToFile(Library.Analyzers(i));
  WriteMap("Host", "[ref]\n0=Two\n");
  const std::unique_ptr<TvdSyntaxManager> loaded = LoadAppLexerLibrary();
  ASSERT_EQ(loaded->AnalyzerCount(), 3);
  EXPECT_EQ(loaded->FindAnalyzer("Host")->SubAnalyzers().Items(0)->SyntAnalyzer(), loaded->FindAnalyzer("Two"));
  // Only what the user changes afterwards makes the lexer lists be rebuilt.
  EXPECT_FALSE(loaded->Modified());
}

TEST_F(LexerMaps, ARenamedLexerLeavesNoFileOfItsOldName) {
  TLibSyntAnalyzer* L = Add("Old", {"A"});
  L->SetExtentions("old");
  SaveLexerToFile(L);
  WriteMap("Old", "[map]\nA=Id\n");
  L->SetLexerName("New/Name");
  // The lexer already has its new name, so the old one must be passed for its files to be found.
  // The map file moves along with its content.
  SaveEditedLexer(*L, "Old");
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(GetAppPath(cPathLexlib))) files.push_back(e.path().filename().string());
  // A directory is listed in no particular order, so the names are sorted before the comparison.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"New_Name.lcf", "New_Name.plim-lexmap"}));

  TvdSyntaxManager next;
  EXPECT_TRUE(next.LoadLexerFolder(GetAppPath(cPathLexlib)).empty());
  ASSERT_EQ(next.AnalyzerCount(), 1);
  // The name comes from inside the .lcf file. The file name could not give it back, since "/" was
  // replaced by "_".
  EXPECT_EQ(next.Analyzers(0)->LexerName(), "New/Name");
  EXPECT_EQ(ReadLexerStylesMap("New/Name", {"A"}), std::vector<std::string>{"Id"});

  // A map file of the new name is not overwritten by the old one.
  SaveLexerToFile(L);
  L->SetLexerName("Third");
  WriteMap("Third", "[map]\nA=-\n");
  SaveEditedLexer(*L, "New/Name");
  EXPECT_EQ(ReadLexerStylesMap("Third", {"A"}), std::vector<std::string>{"-"});
}

}  // namespace
}  // namespace palimpa
