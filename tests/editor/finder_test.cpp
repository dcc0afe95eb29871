// The finder over one small editor text, as tables of caret-notation cases:
// text and carets before, what is searched with which options, and the text
// and carets after (a found match is selected: "[" its anchor, "]" the caret).
// Options as letters: c case, w whole words, r regex, b backward, a wrap
// around, f from the caret, s in the selections, o confirm each replacement.
#include "editor/finder.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "caret_notation_fixture.h"
#include "editor_rig.h"
#include "platform/base/case_map.h"
#include "platform/base/message_pump.h"
#include "text/utf_convert.h"

namespace palimpa {
namespace {

constexpr const char* kText = "|Sing a song,\nsinging ringing\naaaa aa";

void SetOptions(TKwEditorFinder& F, std::string_view AOpts) {
  auto has = [&](char c) { return AOpts.find(c) != std::string_view::npos; };
  F.OptCase = has('c');
  F.OptWords = has('w');
  F.OptRegex = has('r');
  F.OptBack = has('b');
  F.OptWrapped = has('a');
  F.OptFromCaret = has('f');
  F.OptInSelection = has('s');
  F.OptConfirmReplace = has('o');
}

// A found range as "x1,y1-x2,y2".
std::string RangeText(TPoint A, TPoint B) {
  return std::to_string(A.X) + "," + std::to_string(A.Y) + "-" + std::to_string(B.X) + "," + std::to_string(B.Y);
}

struct TFinderRig {
  TEditorRig Rig;
  TKwEditorFinder Finder;
  int Changes = 0;
  explicit TFinderRig(std::string_view ANotation, std::u16string_view AFind, std::string_view AOpts) {
    SetCaretText(Rig.Edit, ANotation);
    Rig.Edit.OnChange = [this](TKwSynEdit&) { ++Changes; };
    Finder.Editor = &Rig.Edit;
    Finder.SetStrFind(AFind);
    SetOptions(Finder, AOpts);
    Finder.UpdateBuffer();
  }
  std::string Text() const { return GetCaretText(Rig.Edit); }
  bool Step() {
    bool changed = false;
    return Finder.DoFindOrReplace(false, false, false, changed);
  }
};

struct TFindCase {
  const char* Name;
  const char* Before;
  const char16_t* Find;
  const char* Opts;
  int Steps;  // find steps, each from where the last one left the caret
  const char* After;
  bool Found;  // the result of the last step
};

TEST(Finder, FindSteps) {
  const TFindCase cases[] = {
      {"case ignored", kText, u"sing", "", 1, "[Sing] a song,\nsinging ringing\naaaa aa", true},
      {"case kept", kText, u"sing", "c", 1, "Sing a song,\n[sing]ing ringing\naaaa aa", true},
      {"whole words", kText, u"sing", "w", 1, "[Sing] a song,\nsinging ringing\naaaa aa", true},
      {"no whole word in the right case", kText, u"sing", "cw", 1, kText, false},
      {"regex", kText, u"r\\w+g\\b", "r", 1, "Sing a song,\nsinging [ringing]\naaaa aa", true},
      {"regex over a line end", kText, u",\\ns", "r", 1, "Sing a song[,\ns]inging ringing\naaaa aa", true},
      {"next from the caret", kText, u"ing", "f", 3, "Sing a song,\nsing[ing] ringing\naaaa aa", true},
      {"backward from the caret", "Sing a song,\nsinging ringing|\naaaa aa", u"ing", "bf", 2,
       "Sing a song,\nsinging r]ing[ing\naaaa aa", true},
      {"regex runs forward even when backward is asked", "Sing a song,\nsinging ringing|\naaaa aa", u"ing", "rbf", 1,
       "Sing a song,\nsinging ringing|\naaaa aa", false},
      {"no wrap: nothing after the caret", "Sing a song,\nsinging ringing|\naaaa aa", u"song", "f", 1,
       "Sing a song,\nsinging ringing|\naaaa aa", false},
      {"wrap finds the match before the caret", "Sing a song,\nsinging ringing|\naaaa aa", u"song", "fa", 1,
       "Sing a [song],\nsinging ringing\naaaa aa", true},
      {"wrap backward", "Sing a |song,\nsinging ringing\naaaa aa", u"ringing", "bfa", 1,
       "Sing a song,\nsinging ]ringing[\naaaa aa", true},
      {"no second pass from the text start", kText, u"xyz", "fa", 1, kText, false},
      {"in the selection", "Sing a song,\n[singing ringing]\naaaa aa", u"ing", "s", 2,
       "Sing a song,\nsing[ing] ringing\naaaa aa", true},
      {"in the selection: nothing beyond it", "Sing a song,\n[singing] ringing\naaaa aa", u"ing", "s", 3,
       "Sing a song,\nsing[ing] ringing\naaaa aa", false},
      // Empty matches: every step moves on by one character, over the line
      // end at a line end.
      {"line end, twice", kText, u"$", "rf", 2, "Sing a song,\nsinging ringing|\naaaa aa", true},
      {"line start, twice", kText, u"^", "rf", 2, "Sing a song,\n|singing ringing\naaaa aa", true},
      {"empty repeat, twice", kText, u"x*", "rf", 2, "S|ing a song,\nsinging ringing\naaaa aa", true},
      {"line end, next steps", kText, u"$", "r", 1, "Sing a song,|\nsinging ringing\naaaa aa", true},
      {"backward, case ignored beyond the BMP", "𐐀 𐐨 𐐁|", u"𐐀", "bf", 1, "𐐀 ]𐐨[ 𐐁", true},
  };
  for (const TFindCase& c : cases) {
    TFinderRig f(c.Before, c.Find, c.Opts);
    bool found = false;
    for (int i = 0; i < c.Steps; ++i) found = f.Step();
    EXPECT_EQ(c.After, f.Text()) << c.Name;
    EXPECT_EQ(c.Found, found) << c.Name;
  }
}

TEST(Finder, FindNextAfterEmptyMatchesWalksEveryLine) {
  // The continued search (ANext) after empty matches: one per line end, and
  // none found twice.
  TFinderRig f("|a\n\nbc\n", u"$", "r");
  std::vector<std::string> seen;
  bool changed = false;
  for (bool found = f.Finder.DoFindOrReplace(false, false, false, changed); found && seen.size() < 10;
       found = f.Finder.DoFindOrReplace(true, false, false, changed))
    seen.push_back(f.Text());
  EXPECT_EQ((std::vector<std::string>{"a|\n\nbc\n", "a\n|\nbc\n", "a\n\nbc|\n", "a\n\nbc\n|"}), seen);
}

TEST(Finder, WrapStepStartsAfresh) {
  // A continued search that wraps restarts at the text start, so the match
  // at offset 1 is found (not skipped by the last match's length).
  TFinderRig f("ab ab ab|", u"ab", "fa");
  bool changed = false;
  f.Finder.MatchPos = 7;
  f.Finder.MatchLen = 2;
  f.Finder.SkipLen = 2;
  EXPECT_TRUE(f.Finder.DoFindOrReplace(true, false, false, changed));
  EXPECT_EQ("[ab] ab ab", f.Text());
  // A regex keeps no old match position across the wrap either.
  TFinderRig r("ab ab ab|", u"a.", "rfa");
  r.Finder.MatchPos = 7;
  r.Finder.MatchLen = 2;
  r.Finder.SkipLen = 2;
  EXPECT_TRUE(r.Finder.DoFindOrReplace(true, false, false, changed));
  EXPECT_EQ("[ab] ab ab", r.Text());
}

TEST(Finder, InSelectionReportsOnlyTheMatchesInside) {
  // Each step reports the match it selects, never those it stepped over
  // outside the selections on the way.
  struct TCase {
    const char* Name;
    const char* Before;
    const char* Opts;
    int Steps;
    std::vector<std::string> Found;  // OnFound's ranges, "x1,y1-x2,y2"
  };
  const TCase cases[] = {
      {"between two selections", "[ing] ing [ing]", "s", 2, {"0,0-3,0", "8,0-11,0"}},
      {"backward between two selections", "[ing] ing [ing]", "sb", 2, {"8,0-11,0", "0,0-3,0"}},
      {"regex between two selections", "[ing] ing [ing]", "sr", 2, {"0,0-3,0", "8,0-11,0"}},
      {"nothing beyond the last selection", "[ing] ing ing", "s", 2, {"0,0-3,0"}},
      {"regex: nothing beyond the last selection", "[ing] ing\ning", "sr", 2, {"0,0-3,0"}},
  };
  for (const TCase& c : cases) {
    TFinderRig f(c.Before, u"ing", c.Opts);
    std::vector<std::string> found;
    f.Finder.OnFound = [&](TKwEditorFinder&, TPoint A, TPoint B) { found.push_back(RangeText(A, B)); };
    for (int i = 0; i < c.Steps; ++i) f.Step();
    EXPECT_EQ(c.Found, found) << c.Name;
  }
}

TEST(Finder, CasePartnersBeyondTheBmpShareTheirHighUnit) {
  // Case-insensitive search beyond the BMP folds only the low unit of a
  // pair; that holds while every partner lies in its letter's 1024-code block.
  for (char32_t c = 0x10000; c <= 0x10FFFF; ++c)
    for (const char32_t partner : {UpperCaseOf(c), LowerCaseOf(c)})
      ASSERT_EQ((c - 0x10000) >> 10, (partner - 0x10000) >> 10) << std::hex << uint32_t(c);
}

struct TCountCase {
  const char* Name;
  const char* Text;
  const char16_t* Find;
  const char* Opts;
  int Count;
};

TEST(Finder, Counts) {
  const TCountCase cases[] = {
      {"overlapping plain matches", "aaaa", u"aa", "", 3},
      {"whole words", "aa aaa", u"aa", "w", 1},
      {"case ignored", kText, u"SING", "", 2},
      {"case ignored, the three forms of s", "s S \xC5\xBF x", u"s", "", 3},
      {"case ignored, s beside a two-form place", "\xC5\xBFx Sx sX sy", u"sx", "", 3},
      {"case kept", kText, u"Sing", "c", 1},
      {"longer than the text", "ab", u"abc", "", 0},
      {"regex: matches do not overlap", "aaaa", u"aa", "r", 2},
      {"regex line ends", "a\nb\nc", u"$", "r", 3},
      {"regex words", kText, u"\\b\\w+ing\\b", "r", 3},
      {"regex case ignored beyond ASCII", "\xC3\xA4 \xC3\x84", u"\u00e4", "r", 2},
      // Letters beyond the BMP are surrogate pairs: their case is that of
      // the code point, never of its two units apart (Deseret, Osage, Adlam).
      {"case ignored, Deseret", "𐐀 𐐨 𐐁", u"𐐨", "", 2},
      {"case kept, Deseret", "𐐀 𐐨", u"𐐨", "c", 1},
      {"case ignored, an Osage word", "𐒰𐓘 𐓘𐒰 𐒰𐒱", u"𐒰𐒰", "", 2},
      {"case ignored, Adlam beside ASCII", "a𞤀 A𞤢 a𞤁", u"A𞤢", "", 2},
      {"regex case ignored, Deseret", "𐐀 𐐨 𐐁", u"𐐨", "r", 2},
      {"regex case kept, Deseret", "𐐀 𐐨", u"𐐨", "rc", 1},
      {"regex case ignored, an Adlam word in a sequence", "𞤀𞤢! 𞤢𞤀!", u"𞤢𞤢!", "r", 2},
      {"bad regex", kText, u"(a", "r", 0},
  };
  for (const TCountCase& c : cases) {
    TFinderRig f(c.Text, c.Find, c.Opts);
    int bad = 0;
    f.Finder.OnBadRegex = [&](TKwTextFinder&) { ++bad; };
    EXPECT_EQ(c.Count, f.Finder.GetMatchCount(false)) << c.Name;
    EXPECT_EQ(std::u16string_view(c.Find) == u"(a" ? 1 : 0, bad) << c.Name;
  }
}

TEST(Finder, CountWithEventsReportsEachMatchAndStops) {
  TFinderRig f("ab\nxab ab", u"ab", "");
  std::vector<std::string> found;
  f.Finder.OnFound = [&](TKwEditorFinder&, TPoint A, TPoint B) { found.push_back(RangeText(A, B)); };
  EXPECT_EQ(3, f.Finder.GetMatchCount(true));
  EXPECT_EQ((std::vector<std::string>{"0,0-2,0", "1,1-3,1", "4,1-6,1"}), found);
  // Progress may stop the count, for the plain and the regex search.
  for (const char* opts : {"", "r"}) {
    SetOptions(f.Finder, opts);
    f.Finder.OnProgress = [](TKwTextFinder&, int, int, bool& AContinue) { AContinue = false; };
    EXPECT_EQ(opts[0] ? 2 : 1, f.Finder.GetMatchCount(false)) << opts;
  }
  // And so does the application terminating.
  TManualPump pump;
  pump.Terminate();
  f.Finder.OnProgress = nullptr;
  f.Finder.Pump = &pump;
  SetOptions(f.Finder, "");
  EXPECT_EQ(1, f.Finder.GetMatchCount(false));
}

struct TReplaceCase {
  const char* Name;
  const char* Before;
  const char16_t* Find;
  const char16_t* Replace;
  const char* Opts;
  const char* After;  // the text alone
  int Count;
};

TEST(Finder, ReplaceAll) {
  const TReplaceCase cases[] = {
      {"plain", "|a-b-a", u"a", u"x", "", "x-b-x", 2},
      {"replacement holds the search text", "aa|a", u"a", u"aa", "fa", "aaaaaa", 3},
      {"from the caret without wrap", "a a| a a", u"a", u"b", "f", "a a b b", 2},
      {"from the caret with wrap: one pass", "a a| a a", u"a", u"b", "fa", "b b b b", 4},
      {"line ends", "a\nb\nc", u"$", u";", "r", "a;\nb;\nc;", 3},
      {"line ends, from the end with wrap", "a\nb|", u"$", u";", "rfa", "a;\nb;", 2},
      {"line starts", "a\nb", u"^", u"> ", "r", "> a\n> b", 2},
      {"empty repeat", "ab", u"x*", u"-", "r", "-a-b-", 3},
      {"repeat matched once, not again inside", "aaa b", u"a*", u"X", "r", "XX XbX", 4},
      {"groups", "ann@home bob@work", u"(\\w+)@(\\w+)", u"$2:$1", "r", "home:ann work:bob", 2},
      {"context of the match in the text", "ab b", u"\\Bb", u"X", "r", "aX b", 1},
      {"tab in the template", "a b", u" ", u"\\t", "r", "a\tb", 1},
      {"doubled backslash stays a backslash", "a b", u" ", u"\\\\t", "r", "a\\tb", 1},
      {"case of the groups", "ann", u"(\\w+)", u"\\U$1", "r", "ANN", 1},
      {"over line ends", "a,\nb,\nc", u",\\n", u"+", "r", "a+b+c", 2},
      {"into line ends", "a+b", u"\\+", u"\\n", "r", "a\nb", 1},
      {"whole words only", "in pin in", u"in", u"on", "w", "on pin on", 2},
      {"backward", "aaa|", u"aa", u"b", "bf", "ab", 1},
      {"in the selections", "a [a a] a", u"a", u"b", "s", "a b b a", 2},
      {"nothing found", "abc", u"x", u"y", "", "abc", 0},
      {"bad regex", "abc", u"(a", u"y", "r", "abc", 0},
  };
  for (const TReplaceCase& c : cases) {
    TFinderRig f(c.Before, c.Find, c.Opts);
    f.Finder.SetStrReplace(c.Replace);
    const std::string before = Utf16ToUtf8(f.Rig.Edit.Text());
    EXPECT_EQ(c.Count, f.Finder.DoReplaceAll()) << c.Name;
    EXPECT_EQ(c.After, Utf16ToUtf8(f.Rig.Edit.Text())) << c.Name;
    // The finder's text followed the edited lines.
    EXPECT_EQ(c.After, Utf16ToUtf8(std::u16string(f.Finder.StrText()))) << c.Name;
    // One change event, and one undo step back to the text as it was.
    EXPECT_EQ(c.Count ? 1 : 0, f.Changes) << c.Name;
    f.Rig.Edit.GetStrings().Undo(true);
    EXPECT_EQ(before, Utf16ToUtf8(f.Rig.Edit.Text())) << c.Name;
  }
}

TEST(Finder, ReplaceAllAtTextEnd) {
  TFinderRig f("ab\nab", u"b", "");
  f.Finder.SetStrReplace(u"c");
  EXPECT_EQ(2, f.Finder.DoReplaceAll());
  EXPECT_TRUE(f.Finder.MatchAtTextEnd);
  EXPECT_EQ("ac\nac|", f.Text());
}

TEST(Finder, ReplaceAllConfirmation) {
  struct TAnswer {
    bool Confirm, Continue;
  };
  struct TCase {
    const char* Name;
    std::vector<TAnswer> Answers;
    const char* After;
    int Count;
  };
  const TCase cases[] = {
      {"all confirmed", {{true, true}, {true, true}, {true, true}}, "x x x|", 3},
      {"the second declined", {{true, true}, {false, true}, {true, true}}, "x a x|", 2},
      // Stopped at the third match: the caret stays there.
      {"stopped", {{true, true}, {true, true}, {true, false}}, "x x |a", 2},
  };
  for (const TCase& c : cases) {
    TFinderRig f("a a a", u"a", "o");
    f.Finder.SetStrReplace(u"x");
    size_t asked = 0;
    std::vector<int> columns;
    f.Finder.OnConfirmReplace = [&](TKwEditorFinder&, TPoint A, TPoint, bool AForMany, bool& AConfirm,
                                    bool& AContinue) {
      EXPECT_TRUE(AForMany);
      columns.push_back(A.X);
      AConfirm = c.Answers[asked].Confirm;
      AContinue = c.Answers[asked].Continue;
      ++asked;
    };
    EXPECT_EQ(c.Count, f.Finder.DoReplaceAll()) << c.Name;
    EXPECT_EQ(c.After, f.Text()) << c.Name;
    EXPECT_EQ((std::vector<int>{0, 2, 4}), columns) << c.Name;
  }
}

TEST(Finder, ReplaceOneAtATime) {
  // Find, then replace the selected match and go on, as the replace button.
  TFinderRig f("|one two one", u"one", "f");
  f.Finder.SetStrReplace(u"1");
  EXPECT_FALSE(f.Finder.DoReplaceSelectedMatch());  // only selects the first
  EXPECT_EQ("[one] two one", f.Text());
  EXPECT_TRUE(f.Finder.DoReplaceSelectedMatch());
  EXPECT_EQ("1| two one", f.Text());
  EXPECT_FALSE(f.Finder.DoReplaceSelectedMatch());
  EXPECT_TRUE(f.Finder.DoReplaceSelectedMatch());
  EXPECT_EQ("1 two 1|", f.Text());
  // A replace step of the find: the caret at the replaced match's start.
  TFinderRig g("|a;b;", u";", "f");
  g.Finder.SetStrReplace(u",");
  bool changed = false;
  EXPECT_TRUE(g.Finder.DoFindOrReplace(false, true, false, changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ("a|,b;", g.Text());
}

TEST(Finder, SelectionIsTheMatchOnlyWhenTheExpressionMatchesAllOfIt) {
  // The selected text spells the expression itself, which does not match it.
  TFinderRig f("[\\d+] 12", u"\\d+", "r");
  f.Finder.SetStrReplace(u"N");
  EXPECT_FALSE(f.Finder.DoReplaceSelectedMatch());
  EXPECT_EQ("\\d+ [12]", f.Text());
  EXPECT_TRUE(f.Finder.DoReplaceSelectedMatch());
  EXPECT_EQ("\\d+ N|", f.Text());
  // A selection the expression matches only in part is not the match.
  TFinderRig g("[ab]c abc", u"a", "r");
  g.Finder.SetStrReplace(u"x");
  EXPECT_FALSE(g.Finder.DoReplaceSelectedMatch());
  EXPECT_EQ("abc", Utf16ToUtf8(g.Rig.Edit.Text()).substr(0, 3));
  // The replacement takes the groups of the match in its place in the text.
  TFinderRig h("a[b] b", u"\\B(b)", "r");
  h.Finder.SetStrReplace(u"<$1>");
  EXPECT_TRUE(h.Finder.DoReplaceSelectedMatch());
  EXPECT_EQ("a<b>| b", h.Text());
}

TEST(Finder, ReadOnlyEditorReportsSoAndKeepsItsText) {
  TFinderRig f("|a a", u"a", "");
  f.Finder.SetStrReplace(u"b");
  f.Rig.Edit.SetReadOnly(true);
  ASSERT_TRUE(f.Rig.Edit.ReadOnly());
  bool changed = false;
  EXPECT_FALSE(f.Finder.DoFindOrReplace(false, true, false, changed));
  EXPECT_TRUE(f.Finder.ReadOnlyRefused);
  EXPECT_EQ(0, f.Finder.DoReplaceAll());
  EXPECT_TRUE(f.Finder.ReadOnlyRefused);
  f.Rig.Edit.DoCaretSingle(1, 0, 0, 0);
  EXPECT_FALSE(f.Finder.DoReplaceSelectedMatch());
  EXPECT_TRUE(f.Finder.ReadOnlyRefused);
  EXPECT_EQ(u"a a", f.Rig.Edit.Text());
  // A plain search that finds nothing is not a refusal.
  f.Finder.SetStrFind(u"x");
  EXPECT_FALSE(f.Finder.DoFindOrReplace(false, false, false, changed));
  EXPECT_FALSE(f.Finder.ReadOnlyRefused);
}

TEST(Finder, SearchesTheTextAsItIsNow) {
  // An edit after the last search is seen without an explicit refresh, so
  // a replacement never lands where the old text had its match.
  TFinderRig f("|xx a", u"a", "");
  f.Finder.SetStrReplace(u"b");
  f.Rig.Edit.GetStrings().SetLine(0, u"a xx a");
  EXPECT_EQ(2, f.Finder.DoReplaceAll());
  EXPECT_EQ(u"b xx b", f.Rig.Edit.Text());
}

TEST(Finder, EditsAreSeenWhereTheyLand) {
  // 2000 lines of 40 letters: more than one 64K-unit piece, so edits land
  // at a piece seam (unit 65536: line 1598, column 18) and, one after
  // another, where the buffer's gap is (at the line of the last edit). Each
  // search after an edit must find the words the edit made, also one that
  // two edits made together or that a join made across a line end.
  TFinderRig f("|", u"ne+dle", "r");
  std::vector<std::u16string> lines(2000, std::u16string(40, u'a'));
  f.Rig.SetLines(lines);
  TKwStrings& doc = f.Rig.Edit.GetStrings();
  TPoint shift, after;
  struct TStep {
    const char* Name;
    std::function<void()> Edit;
    int Count;
    TPoint First;  // where a search from the start finds the first match
  };
  const TStep steps[] = {
      {"over the piece seam", [&] { doc.InsertText(15, 1598, u"needle", false, shift, after); }, 1, {15, 1598}},
      {"half a word", [&] { doc.InsertText(20, 1000, u"ne", false, shift, after); }, 1, {15, 1598}},
      {"its other half at the gap", [&] { doc.InsertText(22, 1000, u"edle", false, shift, after); }, 2, {20, 1000}},
      {"a word made by a join",
       [&] {
         doc.SetLine(5, std::u16string(40, u'a') + u"nee");
         doc.SetLine(6, u"dle" + std::u16string(40, u'a'));
         doc.DeleteRange(43, 5, 0, 6, shift, after);
       },
       3,
       {40, 5}},
      {"lines pasted", [&] { doc.InsertText(0, 3, u"needle\nneedle\n", false, shift, after); }, 5, {0, 3}},
      {"a line deleted", [&] { doc.DeleteLines(3, 1, true); }, 4, {0, 3}},
      {"undone", [&] { doc.Undo(false); }, 5, {0, 3}},
      {"a word broken", [&] { doc.InsertText(18, 1599, u"\n", false, shift, after); }, 4, {0, 3}},
  };
  const auto joined = [&] {
    std::u16string text;
    for (int32_t i = 0; i < doc.Count(); ++i) text += (i ? u"\n" : u"") + doc.GetLine(i);
    return text;
  };
  for (const TStep& s : steps) {
    s.Edit();
    // Right after the edit the buffer's gap is at the edited line: matches
    // that begin on the line above it run across the gap.
    for (const char16_t* pattern : {u"\\w\\n\\w*ne+dle", u"a\\na*ne", u"dle\\w+\\n\\w"}) {
      SetOptions(f.Finder, "r");
      f.Finder.SetStrFind(pattern);
      TKwTextFinder reference;
      reference.OptRegex = true;
      reference.SetStrText(joined());
      reference.SetStrFind(pattern);
      EXPECT_EQ(reference.CountMatchesRegex(1, false), f.Finder.GetMatchCount(false)) << s.Name;
    }
    // And so do plain matches (case ignored: "A" stands for both cases).
    for (const char16_t* text : {u"a\nne", u"A\nAAA", u"dle\na"}) {
      SetOptions(f.Finder, "");
      f.Finder.SetStrFind(text);
      TKwTextFinder reference;
      reference.SetStrText(joined());
      reference.SetStrFind(text);
      EXPECT_EQ(reference.CountMatchesPlain(1, false), f.Finder.GetMatchCount(false)) << s.Name;
    }
    for (const char* opts : {"r", ""}) {
      SetOptions(f.Finder, opts);
      f.Finder.SetStrFind(opts[0] ? u"ne+dle" : u"needle");
      EXPECT_EQ(s.Count, f.Finder.GetMatchCount(false)) << s.Name << " " << opts;
      f.Rig.Edit.DoCaretSingle(0, 0);
      bool changed = false;
      ASSERT_TRUE(f.Finder.DoFindOrReplace(false, false, false, changed)) << s.Name << " " << opts;
      const TKwCaretItem& c = *f.Rig.Edit.Carets.Items(0);
      EXPECT_EQ(s.First.X, c.EndX) << s.Name << " " << opts;
      EXPECT_EQ(s.First.Y, c.EndY) << s.Name << " " << opts;
    }
    // The searched text is the document's, unit for unit.
    EXPECT_TRUE(f.Finder.StrText() == joined()) << s.Name;
  }
}

TEST(Finder, Errors) {
  TKwEditorFinder finder;
  bool changed = false;
  finder.SetStrFind(u"a");
  const auto message = [&] {
    try {
      finder.DoFindOrReplace(false, false, false, changed);
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ("Finder.Editor not set", message());
  TEditorRig rig;
  finder.Editor = &rig.Edit;
  finder.SetStrFind(u"");
  EXPECT_EQ("Finder.StrFind is empty", message());
  finder.SetStrFind(u"a");
  rig.Edit.Carets.Clear();
  EXPECT_EQ("Finder.Editor.Carets is empty", message());
}

TEST(Finder, TextFinderAlone) {
  TKwTextFinder t;
  t.SetStrText(u"abcabc");
  t.SetStrFind(u"bc");
  EXPECT_EQ(-1, t.MatchPos);
  EXPECT_TRUE(t.FindMatch(false, 0, 1));
  EXPECT_EQ(2, t.MatchPos);
  EXPECT_TRUE(t.FindMatch(true, 2, 0));
  EXPECT_EQ(5, t.MatchPos);
  EXPECT_FALSE(t.FindMatch(true, 2, 0));
  EXPECT_EQ(0, t.MatchPos);  // a failed plain search leaves 0
  t.OptBack = true;
  EXPECT_EQ(5, t.FindMatchPlain(6));
  EXPECT_EQ(2, t.FindMatchPlain(4));
  EXPECT_FALSE(t.IsMatchAtPos(6));
  t.SetStrFind(u"x");
  EXPECT_EQ(-1, t.MatchPos);  // a new search text resets the match
}

}  // namespace
}  // namespace palimpa
