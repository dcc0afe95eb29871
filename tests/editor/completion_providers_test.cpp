// The word-list, CSS and HTML providers: their answers compared verbatim on
// tiny lists, and what choosing an entry puts into the text.
#include "editor/completion_providers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/commands.h"
#include "tests/editor/completion_rig.h"

namespace palimpa::test {
namespace {

// Runs the completion providers over small in-memory editors and checks both the raw answers and
// the text after an entry is chosen. The early tests load a provider directly, place the caret
// where "|" stands in a sample and compare the answer in its readable form. The later ones write
// list files to a temporary directory, open the shared popup and press Return. The two counts
// start at -1 here, so a provider that leaves them unset shows up as -1 and not as a plausible
// zero.
std::string Answer(const std::function<void(TKwSynEdit&, std::string&, TKwCharsLeft&, TKwCharsRight&)>& AProp,
                   TCompletionRig& ARig, int* ALeft = nullptr, int* ARight = nullptr) {
  std::string text;
  TKwCharsLeft left{-1};
  TKwCharsRight right{-1};
  AProp(ARig.Edit, text, left, right);
  if (ALeft) *ALeft = left.Value;
  if (ARight) *ARight = right.Value;
  return Readable(text);
}

std::string AcpAnswer(std::string_view AList, const std::string& AText, bool ACaseSens = false, bool AColon = false) {
  TKwAcpWordList acp;
  acp.LoadFromText(AList, AColon);
  acp.CaseSens = ACaseSens;
  TCompletionRig rig(AText);
  return Answer([&](TKwSynEdit& E, std::string& T, TKwCharsLeft& L, TKwCharsRight& R) { acp.GetProp(E, T, L, R); },
                rig);
}

TEST(CompletionWordList, EachLineRule) {
  // The matching case expects 299 x's back. The description is shortened, and the two-byte
  // character goes as a whole, so that no lone \xC3 is left in the answer.
  const std::string longDesc = std::string(299, 'x') + "\xC3\xA9";  // 301 bytes, the last character two
  // Fields of an answer are type|name|parameters, a tab, then the description. In "f%20g(a;b[,c])"
  // the %20 becomes a space, ";" becomes "," and "[,c]" becomes ",[c]". A line without a type
  // leaves the first field empty, and "type " with no name after it gives no entry. With "("
  // listed in #chars, "a(b)" is one name instead of a name and its parameters.
  struct Case {
    std::string List;
    bool Colon;
    std::string Want;
  } cases[] = {
      {"func abs(x)|absolute value", false, "func|abs|(x)~absolute value\n"},
      {"keyword auto |deduced", false, "keyword|auto| ~deduced\n"},
      {"class array <T, N>|fixed", false, "class|array| <T, N>~fixed\n"},
      {"bare(x)", false, "|bare|(x)~\n"},
      {"#chars ._(\nfunc a(b) c|d", false, "func|a(b)| c~d\n"},
      {"#chars\nfunc a(b)", false, "func|a|(b)~\n"},
      {"func f%20g(a;b[,c])|x", false, "func|f g|(a,b,[c])~x\n"},
      {"func name:int(a):int|d", true, "func|name|(a)~d\n"},
      {"func name:int(a):int|d", false, "func|name:int|(a):int~d\n"},
      {"t n |" + longDesc, false, "t|n| ~" + std::string(299, 'x') + "\n"},
      {"\n# a comment\r\ntype \r\nvar v\r", false, "var|v|~\n"},
  };
  // The sample text is just the caret, so the prefix is empty and filters nothing out: what is
  // compared is the parsed list itself.
  for (const Case& c : cases) EXPECT_EQ(AcpAnswer(c.List, "|", false, c.Colon), c.Want) << c.List;
}

TEST(CompletionWordList, WordCharactersAndSplittingStartAfreshWithEveryList) {
  TKwAcpWordList acp;
  acp.LoadFromText("#chars (.\nf a(b)", false);
  EXPECT_EQ(acp.WordChars, "(.");
  acp.LoadFromText("f a(b)", false);
  EXPECT_EQ(acp.WordChars, "");
  // Had "(" stayed a word character from the first list, this name would be "a(b)".
  EXPECT_EQ(acp.ListAcpText, std::vector<std::string>{"a"});
}

TEST(CompletionWordList, PrefixFiltersWithOrWithoutCase) {
  const std::string list = "f Alpha\nf alpine\nf beta\nf al.x";
  EXPECT_EQ(AcpAnswer(list, "x = al|"), "f|Alpha|~\nf|alpine|~\nf|al.x|~\n");
  EXPECT_EQ(AcpAnswer(list, "x = al|", true), "f|alpine|~\nf|al.x|~\n");
  // Filtering uses the part left of the caret, "AL". With the whole word "ALp" the entry "al.x"
  // would drop out.
  EXPECT_EQ(AcpAnswer(list, "x = AL|p"), "f|Alpha|~\nf|alpine|~\nf|al.x|~\n");
  // The file's word characters make "al." one word.
  EXPECT_EQ(AcpAnswer("#chars .\n" + list, "al.|"), "f|al.x|~\n");
}

TEST(CompletionWordList, ReportsTheWordAroundTheCaret) {
  TKwAcpWordList acp;
  acp.LoadFromText("f abcde", false);
  TCompletionRig rig("x abc|de y");
  int left = 0, right = 0;
  EXPECT_EQ(Answer([&](TKwSynEdit& E, std::string& T, TKwCharsLeft& L, TKwCharsRight& R) { acp.GetProp(E, T, L, R); },
                   rig, &left, &right),
            "f|abcde|~\n");
  // "abc" lies before the caret and "de" after it. Both sides are reported so that a choice can
  // replace the whole word, as "pr|x" becoming "printf(" shows further down.
  EXPECT_EQ(left, 3);
  EXPECT_EQ(right, 2);
}

// The list holds its edge cases on purpose: the empty value after "blue" ends the values, so
// "green" is not offered; "COLOR" repeats a property in another case; "margin" has no values.
const char kCssList[] = "color=red,blue,,green\nfont-size=small,large\nCOLOR=black\nmargin=";

std::string CssAnswer(const std::string& AText, int* ALeft = nullptr) {
  TKwAcpCss css;
  css.List = SplitCompletionLines(kCssList);
  TCompletionRig rig(AText);
  return Answer([&](TKwSynEdit& E, std::string& T, TKwCharsLeft& L, TKwCharsRight& R) { css.GetProp(E, T, L, R); }, rig,
                ALeft);
}

TEST(CompletionCss, ValuesAfterAPropertyNamesElsewhere) {
  int left = -1;
  EXPECT_EQ(CssAnswer("a { color: |", &left), "css color|red^ \ncss color|blue^ \n");
  EXPECT_EQ(left, 0);
  // The property is found without regard to case, the first matching line wins over "COLOR=black",
  // and the heading keeps the case as typed. The begun value "bl" does not filter: "red" is still
  // offered.
  EXPECT_EQ(CssAnswer("a { Color: bl|"), "css Color|red^ \ncss Color|blue^ \n");
  EXPECT_EQ(CssAnswer("a { co|", &left), "css|color^: \ncss|COLOR^: \n");
  EXPECT_EQ(left, 2);
  EXPECT_EQ(CssAnswer("  font-s|"), "css|font-size^: \n");
  EXPECT_EQ(CssAnswer("|"), "css|color^: \ncss|font-size^: \ncss|COLOR^: \ncss|margin^: \n");
  // An unknown property gives an empty answer; it does not fall back to property names.
  EXPECT_EQ(CssAnswer("x { unknown: |"), "");
}

// "|" separates attributes, "<" starts an attribute's values and "?" separates those. "a" and "A"
// differ in case alone, and "HREF" is there to miss a lookup of "href".
const char kHtmlList[] = "a=href<x?y||title\ndiv=class|style\nbr=\nimg=src|alt\nlink=rel\nA=other\nul=HREF<z";

struct THtmlRig {
  TKwAcpHtml Html;
  THtmlRig() { Html.List = SplitCompletionLines(kHtmlList); }
  std::string Answer(const std::string& AText) {
    TCompletionRig rig(AText);
    // Qualified because the member of the same name hides the free function.
    return test::Answer(
        [&](TKwSynEdit& E, std::string& T, TKwCharsLeft& L, TKwCharsRight& R) { Html.GetProp(E, T, L, R); }, rig);
  }
};

// A closing tag keeps its slash, as in "/di". A finished value followed by a space returns to
// attribute names with the attribute cleared. Text straight after a tag's ">" counts as a tag name
// being typed, while plain text with no tag before it has no context.
TEST(CompletionHtml, ContextAtTheCaret) {
  struct Case {
    std::string Text, Tag, Attr;
    int Kind;
  } cases[] = {
      {"|", "", "", hckNone},
      {"plain text|", "", "", hckNone},
      {"<|", "", "", hckTagName},
      {"<di|", "di", "", hckTagName},
      {"</di|", "/di", "", hckTagName},
      {"<div |", "div", "", hckAttrName},
      {"<div cl|", "div", "", hckAttrName},
      {"<a href=|", "a", "href", hckAttrValue},
      {"<a href = \"x|", "a", "href", hckAttrValue},
      {"<a x=\"1\" |", "a", "", hckAttrName},
      {"<p>te|", "te", "", hckTagName},
      {"< |", "", "", hckTagName},
  };
  for (const Case& c : cases) {
    TCompletionRig rig(c.Text);
    std::string tag, attr;
    int kind = -1;
    EditorGetHtmlContext(rig.Edit, tag, attr, kind);
    EXPECT_EQ(tag, c.Tag) << c.Text;
    EXPECT_EQ(attr, c.Attr) << c.Text;
    EXPECT_EQ(kind, c.Kind) << c.Text;
  }
}

TEST(CompletionHtml, TagsAttributesAndValues) {
  THtmlRig rig;
  // In a tag entry the first marker ends the name and the second is where the caret lands: "a^
  // href=\"^\"></a>" chosen after "<" gives <a href="|"></a>. Without a second marker the caret
  // goes to the end. The special form for "a" is matched with case, so "A" gets the plain pair.
  EXPECT_EQ(rig.Answer("<|"),
            "tag|a^ href=\"^\"></a>\n"
            "tag|div^>^</div>\n"
            "tag|br^>\n"
            "tag|img^ src=\"^\">\n"
            "tag|link^ rel=\"stylesheet\" type=\"text/css\" href=\"^\">\n"
            "tag|A^>^</A>\n"
            "tag|ul^>^</ul>\n");
  EXPECT_EQ(rig.Answer("<D|"), "tag|div^>^</div>\n");
  EXPECT_EQ(rig.Answer("<div |"), "div attrib|class^=\ndiv attrib|style^=\n");
  // The tag as typed heads the entry.
  EXPECT_EQ(rig.Answer("<DIV st|"), "DIV attrib|style^=\n");
  // Values stop at the first empty attribute, and the first "a" line wins.
  EXPECT_EQ(rig.Answer("<a |"), "a attrib|href^=\n");
  EXPECT_EQ(rig.Answer("<a href=|"), "href value|\"x\"^ \nhref value|\"y\"^ \n");
  // The attribute's name is compared with its case.
  EXPECT_EQ(rig.Answer("<ul href=|"), "");
  EXPECT_EQ(rig.Answer("no tag|"), "");
  EXPECT_EQ(rig.Answer("<nosuch |"), "");
}

TEST(CompletionHtml, ClosingTagAndOpenedQuoteAreNotDoubled) {
  THtmlRig rig;
  // After "</" the entry adds just ">", since attributes and a second closing tag would be wrong
  // there.
  EXPECT_EQ(rig.Answer("</di|"), "tag|div^>\n");
  EXPECT_EQ(rig.Answer("</|"), "tag|a^>\ntag|div^>\ntag|br^>\ntag|img^>\ntag|link^>\ntag|A^>\ntag|ul^>\n");
  // The quote already in the text is left out of the entry, and the closing quote is of the same
  // kind as the typed one.
  EXPECT_EQ(rig.Answer("<a href=\"|"), "href value|x\"^ \nhref value|y\"^ \n");
  EXPECT_EQ(rig.Answer("<a href='|"), "href value|x'^ \nhref value|y'^ \n");
}

// What counts is the value of a style attribute, its name in either case. The content of a <style>
// element does not count, nor does the attribute before its "=".
TEST(CompletionHtml, StyleAttributeValue) {
  struct Case {
    std::string Text;
    bool Inside;
  } cases[] = {{"<p style=\"col|", true},
               {"<p STYLE=|", true},
               {"<p class=\"|", false},
               {"<style>|", false},
               {"<p style|", false}};
  for (const Case& c : cases) {
    TCompletionRig rig(c.Text);
    EXPECT_EQ(CaretInsideStyleTag(rig.Edit), c.Inside) << c.Text;
  }
}

TEST(CompletionRegex, GroupOfTheFirstMatchOrEmpty) {
  std::u16string out = u"stale";
  FindRegexGroup(u"Color: red", uR"(([\w\-]+):)", 1, out);
  // Group 1 leaves out the colon that the whole match includes.
  EXPECT_EQ(out, u"Color");
  FindRegexGroup(u"nothing", uR"(([\w\-]+):)", 1, out);
  EXPECT_EQ(out, u"");
  out = u"stale";
  FindRegexGroup(u"abc", u"(unclosed", 0, out);  // does not compile: no match, no throw
  EXPECT_EQ(out, u"");
}

TEST(CompletionOpsStart, ProvidersLook) {
  // Before the application changes them, no column is bold and the five are
  // purple, black, grey, green and black.
  // (every test puts back what it changes).
  const TKwCompletionOps& ops = CompletionOps;
  EXPECT_EQ(ops.ColumnStyles, (std::array<TFontStyles, 5>{0, 0, 0, 0, 0}));
  EXPECT_EQ(ops.ColumnColors, (std::array<TColor, 5>{RGBToColor(128, 0, 128), clBlack, RGBToColor(128, 128, 128),
                                                     RGBToColor(0, 128, 0), clBlack}));
}

// Choosing through the program's popup: the providers' entry points with
// files on disk.
class CompletionFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Saved = CompletionOps;
    Dir = std::filesystem::temp_directory_path() /
          ("palimpa-completion-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Dir);
  }
  // The popup, the options and both providers are shared by the whole program, so they are put
  // back here. Entries left in the lists could otherwise answer for a file that the next test
  // expects to be missing.
  void TearDown() override {
    CompletionPopup().FormClose();
    CompletionOps = Saved;
    AcpCss().List.clear();
    AcpHtml().List.clear();
    std::filesystem::remove_all(Dir);
  }
  std::string Write(const std::string& AName, const std::string& AText) {
    const std::string path = (Dir / AName).string();
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned. Binary mode keeps line ends and broken bytes as given.
    std::ofstream(path, std::ios::binary) << AText;
    return path;
  }
  // Hands Return directly to the popup, which takes the selected row; a test that wants another
  // row selects it first.
  void Choose() {
    uint16_t key = VK_RETURN;
    CompletionPopup().FormKeyDown(key, 0);
  }
  TKwCompletionOps Saved;
  std::filesystem::path Dir;
};

TEST_F(CompletionFiles, WordListInsertsTheNameWhateverTheTextColumnWasSetTo) {
  const std::string acp = Write("C.acp", "func printf(fmt, ...)|prints\nvar prior");
  // Column 0 holds the type, so following this setting would insert "func" instead of "printf".
  CompletionOps.IndexOfText = 0;  // as a script leaves it
  TCompletionRig rig("pr|x");
  ShowCompletionTolvik(rig.Edit, acp, false, false);
  ASSERT_TRUE(CompletionPopup().Shown());
  EXPECT_EQ(CompletionPopup().ItemCount(), 2);
  Choose();
  EXPECT_EQ(rig.Text(), "printf(|");
  EXPECT_FALSE(CompletionPopup().Shown());
}

TEST_F(CompletionFiles, MissingFilesShowNothing) {
  TCompletionRig rig("<|");
  ShowCompletionTolvik(rig.Edit, (Dir / "none.acp").string(), false, false);
  ShowCompletionCss(rig.Edit, (Dir / "none.ini").string());
  ShowCompletionHtml(rig.Edit, (Dir / "none.ini").string());
  EXPECT_FALSE(CompletionPopup().Shown());
  EXPECT_EQ(rig.Text(), "<|");
  // Found on a later call.
  ShowCompletionHtml(rig.Edit, Write("html_list.ini", kHtmlList));
  EXPECT_TRUE(CompletionPopup().Shown());
}

TEST_F(CompletionFiles, ChoosingHtmlAndCssEntries) {
  const std::string html = Write("html_list.ini", kHtmlList);
  const std::string css = Write("css_list.ini", kCssList);
  struct Case {
    std::string Text;
    bool Css;
    int Row;
    std::string Want;
  } cases[] = {
      {"<d|", false, 0, "<div>|</div>"},
      {"</di|", false, 0, "</div>|"},
      {"<b|", false, 0, "<br>|"},
      {"<|", false, 0, "<a href=\"|\"></a>"},
      {"<a href=\"|", false, 1, "<a href=\"y\" |"},
      {"<a href=|", false, 0, "<a href=\"x\" |"},
      {"<div st|yle", false, 0, "<div style=|"},
      {"p { fo|nt }", true, 0, "p { font-size: | }"},
      {"p { color: |", true, 1, "p { color: blue |"},
  };
  // Rows count from 0 within the filtered entries. For "<div st|yle" row 0 is "style", which
  // replaces both halves of the word; for "p { color: |" row 1 is "blue".
  for (const Case& c : cases) {
    TCompletionRig rig(c.Text);
    if (c.Css)
      ShowCompletionCss(rig.Edit, css);
    else
      ShowCompletionHtml(rig.Edit, html);
    ASSERT_TRUE(CompletionPopup().Shown()) << c.Text;
    CompletionPopup().SetItemIndex(c.Row);
    Choose();
    EXPECT_EQ(rig.Text(), c.Want) << c.Text;
  }
}

TEST_F(CompletionFiles, BrokenBytesAndAHugeLineInAListLoseNoText) {
  const std::string acp =
      Write("bad.acp", "func caf\xC3(x)|\xFF broken\nvar " + std::string(1'000'000, 'x') + "\nvar cab\n");
  TCompletionRig rig("ca|\nkeep me");
  ShowCompletionTolvik(rig.Edit, acp, false, false);
  ASSERT_TRUE(CompletionPopup().Shown());
  // "ca" matches the damaged "caf" entry and "cab"; the million-character name is filtered out.
  EXPECT_EQ(CompletionPopup().ItemCount(), 2);
  Choose();
  const std::u16string line = rig.Edit.GetStrings().GetLine(0);
  // The characters between "caf" and "(" are left unchecked, so the test does not fix what the
  // broken byte turns into.
  EXPECT_EQ(line.substr(0, 3), u"caf");
  EXPECT_EQ(line.back(), u'(');
  EXPECT_EQ(rig.Edit.GetStrings().GetLine(1), u"keep me");
  // One undo must bring back both the typed prefix and the caret's place.
  rig.Edit.DoCommand(cCmdPerformUndo, {});
  EXPECT_EQ(rig.Text(), "ca|\nkeep me");
}

}  // namespace
}  // namespace palimpa::test
