// Matching with TKwRegExpr: slots, search stepping, anchors and separators,
// and robustness on long inputs, empty loop rounds and exponential patterns.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "text/regexpr.h"

namespace palimpa {
namespace {

struct MatchCase {
  const char16_t* pattern;
  const char* mods;  // "+m-s": modifier letters switched on (+) or off (-)
  const char16_t* input;
  int pos;  // 1-based position of the match, 0 = no match
  int len;
  int group1Pos = -1;  // slot 1, -1 = unset
  int group1Len = -1;
};

int KindOf(char letter) {
  switch (letter) {
    case 'i':
      return 1;
    case 'r':
      return 2;
    case 's':
      return 3;
    case 'g':
      return 4;
    case 'm':
      return 5;
    default:
      return 6;
  }
}

void ApplyMods(TKwRegExpr& re, const char* mods) {
  bool on = true;
  for (const char* p = mods; *p; ++p) {
    if (*p == '+')
      on = true;
    else if (*p == '-')
      on = false;
    else
      re.SetModifier(KindOf(*p), on);
  }
}

TEST(RegExprMatch, SlotsOfTableCases) {
  const MatchCase cases[] = {
      {u"a(b)", "", u"xaby", 2, 2, 3, 1},
      {u"(a)|b", "", u"b", 1, 1, -1, -1},
      {u"a+", "", u"aaa", 1, 3},
      {u"a+", "-g", u"aaa", 1, 1},
      {u"a*?b", "", u"aaab", 1, 4},
      {u"a{2,3}", "", u"aaaa", 1, 3},
      {u"a{2,3}?", "", u"aaaa", 1, 2},
      {u"a{,3}", "", u"a{,3}", 1, 5},
      {u"x{a}", "", u"x{a}", 1, 4},
      {u"(ab){2}", "", u"abababx", 1, 4, 3, 2},
      {u"(ab)*", "", u"ababx", 1, 4, 3, 2},
      {u"(ab)*?x", "", u"ababx", 1, 5, 3, 2},
      {u"(a|ab)(c|bcd)(d*)", "", u"abcd", 1, 4, 1, 1},
      {u"(a+|b+)*c", "", u"aabbc", 1, 5, 3, 2},
      {u"^b", "", u"a\nb", 0, 0},
      {u"^b", "+m", u"a\nb", 3, 1},
      {u"a$", "", u"a\n", 0, 0},
      {u"a$", "+m", u"a\n", 1, 1},
      {u"\\bcat\\b", "", u"a cat.", 3, 3},
      {u"\\bcat\\b", "", u"concat", 0, 0},
      {u"\\Bcat", "", u"concat", 4, 3},
      {u"a.c", "", u"a\nc", 1, 3},
      {u"a.c", "-s", u"a\nc", 0, 0},
      {u"a.*c", "-s", u"abc\nc", 1, 3},
      {u"ABC", "+i", u"xabc", 2, 3},
      {u"[a-c]+", "+i", u"xABCd", 2, 3},
      {u"[^a-c]+", "+i", u"ABCdE", 4, 2},
      {u"я", "+i", u"Я", 0, 0},
      {u"(?i)abc", "", u"ABC", 1, 3},
      {u"(a(?i)b)c", "", u"aBc", 1, 3, 1, 2},
      {u"(a(?i)b)c", "", u"aBC", 0, 0},
      {u"(?i)a(?-i)b", "", u"AB", 0, 0},
      {u"(?#note)a", "", u"ba", 2, 1},
      {u"a b # note\n c", "+x", u"abc", 1, 3},
      {u"a b *c", "+x", u"abbbc", 1, 5},
      {u"[ ]a\\ (?-x) b", "+x", u"x a  b", 2, 5},
      {u"(\\w+)\\s\\1", "", u"hey hey", 1, 7, 1, 3},
      {u"(a)\\1", "+i", u"aA", 1, 2, 1, 1},
      {u"(a)|\\1b", "", u"b", 0, 0},
      {u"[а-я]+", "", u"ёж", 1, 2},
      {u"[а-я]+", "-r", u"ёж", 2, 1},
      {u"\\d+\\D", "", u"x123y", 2, 4},
      {u"\\S+", "", u"  ab\tc", 3, 2},
      {u"[\\d-z]+", "", u"a1-z", 2, 3},
      {u"[]a]+", "", u"x]a]", 2, 3},
      {u"\\x41\\x{42}", "", u"AB", 1, 2},
      {u"\\Z", "", u"ab", 3, 0},
      {u"\\Ab", "", u"ab", 0, 0},
      {u"x*", "", u"", 1, 0},
      // leading runs the search skips over
      {u"[ab]+c", "", u"abab abc", 6, 3},
      {u"[\\w.]+@x", "", u"a.b c.d@y e@x", 11, 3},
      {u"a+b", "", u"aaacaab", 5, 3},
      {u"\\w*:", "", u"ab cd:", 4, 3},
      {u"[a-c]{2,}d", "", u"ad abd", 4, 3},
      {u"\\w+\\s", "", u"abc", 0, 0},
      // case-insensitive literals fold ASCII letters only: not the accented or
      // Cyrillic capitals, nor the signs one bit away from a letter
      {u"\u00e9t\u00e9", "+i", u"\u00c9T\u00c9 \u00e9T\u00e9", 5, 3},
      {u"\u044f\u0431", "+i", u"\u042f\u0411 \u044f\u0411", 0, 0},
      {u"@b", "+i", u"`B @B", 4, 2},
      {u"x\\[", "+i", u"X{ X[", 4, 2},
      {u"window", "+i", u"a WINDOW", 3, 6},
      {u"\\w*ing\\b", "+i", u"a SONG, RINGING", 9, 7},
      {u"[a-z]+@", "+i", u"ab cD@", 4, 3},
      {u"(\\w+)\\s+\\1\\b", "+i", u"the The end", 1, 7, 1, 3},
      {u"(\\w+)\\s+\\1\\b", "", u"xthe the", 2, 7, 2, 3},
      {u"^ *#inc", "+m", u"a #inc\n  #inc", 8, 6},
      {u"name.*missing", "+i", u"missing NAME and MISSING", 9, 16},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(std::string(c.mods) + " pattern " + std::to_string(std::u16string(c.pattern).size()) +
                 " chars, case input size " + std::to_string(std::u16string(c.input).size()));
    TKwRegExpr re;
    ApplyMods(re, c.mods);
    re.SetExpression(c.pattern);
    bool found = re.Exec(c.input);
    ASSERT_EQ(found, c.pos > 0) << "pattern index " << (&c - cases);
    if (!found) continue;
    EXPECT_EQ(re.GetMatchPos(0), c.pos) << "pattern index " << (&c - cases);
    EXPECT_EQ(re.GetMatchLen(0), c.len) << "pattern index " << (&c - cases);
    EXPECT_EQ(re.GetMatchPos(1), c.group1Pos) << "pattern index " << (&c - cases);
    EXPECT_EQ(re.GetMatchLen(1), c.group1Len) << "pattern index " << (&c - cases);
  }
}

// The 1-based position and length of the match a run from each offset
// finds (0, 0 for none), asked from the last offset down and then up again,
// so that what a search remembers between runs is asked both ways.
std::vector<std::pair<int, int>> FromEachOffset(TKwRegExpr& re, const std::u16string& input) {
  std::vector<std::pair<int, int>> out;
  re.SetInputString(input);
  const int last = static_cast<int>(input.size()) + 1;
  for (int pass = 0; pass < 2; ++pass)
    for (int k = 1; k <= last; ++k) {
      const int offset = pass == 0 ? last + 1 - k : k;
      out.emplace_back(re.ExecPos(offset) ? std::pair(re.GetMatchPos(0), re.GetMatchLen(0)) : std::pair(0, 0));
    }
  return out;
}

TEST(RegExprMatch, SearchShortcutsFindWhatAPlainSearchFinds) {
  // A case function that also pairs the Cyrillic letters, and Cyrillic word
  // characters. An alternative that can only match an empty input turns
  // every shortcut of the search off: both must find the same matches.
  auto invert = [](char16_t c) -> char16_t {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c >= u'\u0430' && c <= u'\u044f') return static_cast<char16_t>(c - 32);
    if (c >= u'\u0410' && c <= u'\u042f') return static_cast<char16_t>(c + 32);
    return c;
  };
  std::u16string words = u"_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (char16_t c = u'\u0410'; c <= u'\u044f'; ++c) words += c;
  const char16_t* patterns[] = {u"\u044f\u0431\u043b\u043e\u043a\u043e",
                                u"\u0421\u0430\u0434",
                                u"\\w*\u043e\u043a\u043e",
                                u"[\u0430-\u044f]+ \u0441",
                                u"(\\w+)\\s+\\1\\b",
                                u"^\\s*\u0441\u0430\u0434",
                                u"\\b\u0441\u0430\\w*\u043a",
                                u"\u044f.*\u043e",
                                u"\u044f.{0,3}\u043e",
                                u"(\u043c\u0438\u0440)+"};
  const std::u16string inputs[] = {
      u"\u042f\u0411\u041b\u041e\u041a\u041e \u044f\u0431\u043b\u043e\u043a\u043e \u0441\u0430\u0434",
      u"\u0441\u0430\u0434 \u0421\u0410\u0414\n  \u0441\u0430\u0434\u043e\u0432\u043d\u0438\u043a "
      u"\u041c\u0438\u0440 \u043c\u0418\u0420\u043c\u0438\u0440",
      u"\u044f\u0431\u043b\u043e\u043a\u043e\u044f\u0431\u043b\u043e\u043a\u043e ab AB \u044f \u043e",
  };
  for (bool multiLine : {false, true})
    for (const char16_t* pattern : patterns)
      for (const std::u16string& input : inputs) {
        TKwRegExpr fast, plain;
        for (TKwRegExpr* re : {&fast, &plain}) {
          re->SetCaseInverter(invert);
          re->SetWordCharSet(words);
          re->SetModifier(1, true);
          re->SetModifier(5, multiLine);
        }
        fast.SetExpression(pattern);
        plain.SetExpression(std::u16string(pattern) + u"|\\A\\Z");
        EXPECT_EQ(FromEachOffset(fast, input), FromEachOffset(plain, input))
            << "pattern " << (&pattern - patterns) << " input " << (&input - inputs) << " m " << multiLine;
      }
}

TEST(RegExprMatch, CaseInsensitivePairsMatchByCodePoint) {
  // Deseret's capitals pair with the small letters 0x28 on; the last case
  // gives a partner in another 1024-code block, which must not match half
  // by half (its high unit differs).
  auto deseret = [](char32_t c) -> char32_t {
    if (c >= 0x10400 && c <= 0x10427) return c + 0x28;
    if (c >= 0x10428 && c <= 0x1044F) return c - 0x28;
    if (c == 0x103FF) return 0x10400;
    return c;
  };
  struct TCase {
    const char16_t* Pattern;
    const char16_t* Input;
    int Pos, Len;  // of the first match, 0 0 = none
  };
  const TCase cases[] = {
      {u"𐐨", u"x𐐀", 2, 2},            // a literal alone (no search shortcut)
      {u"(𐐨)+", u"x𐐀𐐨", 2, 4},        // repeated
      {u"a𐐨b", u"A𐐀B a𐐁b", 1, 4},     // inside a literal
      {u" 𐐨𐐩", u"𐐁 𐐀𐐁", 3, 5},        // after a place the search skips to
      {u"𐏿", u"𐀀 𐏿", 4, 2},  // partner in another block: never half by half
      {u"𐐁", u"𐐁 𐐂", 1, 2},           // a letter whose neighbour is not its partner
  };
  for (const TCase& c : cases) {
    for (const char16_t* alt : {u"", u"|\\A\\Z"}) {
      TKwRegExpr re;
      re.SetPointCaseInverter(deseret);
      re.SetModifier(1, true);
      re.SetExpression(std::u16string(c.Pattern) + alt);
      const bool found = re.Exec(c.Input);
      EXPECT_EQ(c.Pos, found ? re.GetMatchPos(0) : 0) << "case " << (&c - cases) << " alt " << (alt[0] != 0);
      EXPECT_EQ(c.Len, found ? re.GetMatchLen(0) : 0) << "case " << (&c - cases) << " alt " << (alt[0] != 0);
    }
  }
}

TEST(RegExprMatch, AccessorsOutsideSlots) {
  TKwRegExpr re;
  EXPECT_EQ(re.GetMatchPos(0), -1);  // no input yet
  re.SetExpression(u"a(b)");
  ASSERT_TRUE(re.Exec(u"xaby"));
  EXPECT_EQ(re.GetMatch(1), u"b");
  EXPECT_EQ(re.GetMatchPos(2), -1);
  EXPECT_EQ(re.GetMatchPos(15), -1);
  EXPECT_EQ(re.GetMatchLen(-1), -1);
  EXPECT_EQ(re.GetMatch(2), u"");
  EXPECT_FALSE(re.Exec(u"zzz"));  // a failed run clears the slots
  EXPECT_EQ(re.GetMatchPos(0), -1);
}

TEST(RegExprMatch, ExecPosAndExecNextStepping) {
  TKwRegExpr re;
  re.SetExpression(u"x*");
  re.SetInputString(u"ab");
  EXPECT_TRUE(re.ExecPos(3));  // empty match at the end
  EXPECT_EQ(re.GetMatchPos(0), 3);
  EXPECT_FALSE(re.ExecPos(4));
  try {
    re.ExecPos(0);
    FAIL();
  } catch (const EKwRegExpr& e) {
    EXPECT_EQ(e.Code, 1006);
    EXPECT_EQ(e.Position, 0);
    EXPECT_STREQ(e.what(), "TKwRegExpr(exec): Offset Must Be Greater Then 0");
  }

  re.SetExpression(u"\\w+:");  // a start inside a run
  re.SetInputString(u"abcd:");
  ASSERT_TRUE(re.ExecPos(3));
  EXPECT_EQ(re.GetMatchPos(0), 3);
  EXPECT_EQ(re.GetMatchLen(0), 3);

  re.SetExpression(u"a*");
  ASSERT_TRUE(re.Exec(u"baa"));
  EXPECT_EQ(re.GetMatchPos(0), 1);
  EXPECT_EQ(re.GetMatchLen(0), 0);
  ASSERT_TRUE(re.ExecNext());
  EXPECT_EQ(re.GetMatchPos(0), 2);
  EXPECT_EQ(re.GetMatchLen(0), 2);

  TKwRegExpr fresh;
  fresh.SetExpression(u"a");
  fresh.SetInputString(u"a");
  try {
    fresh.ExecNext();
    FAIL();
  } catch (const EKwRegExpr& e) {
    EXPECT_EQ(e.Code, 1007);
  }
  TKwRegExpr noInput;
  noInput.SetExpression(u"a");
  try {
    noInput.ExecPos(1);
    FAIL();
  } catch (const EKwRegExpr& e) {
    EXPECT_EQ(e.Code, 1005);
  }
}

// A long input is stored in pieces: every unit must arrive once and in
// order, also across the seams, and a later shorter input must replace it.
TEST(RegExprMatch, LongInputIsStoredWhole) {
  std::u16string text;
  for (int i = 0; i < 300'000; ++i) text += static_cast<char16_t>(u'a' + i % 23);
  text.replace(65'534, 5, u"SEAMS");  // across the first seam
  text.back() = u'Z';
  TKwRegExpr re;
  re.SetExpression(u"SEAMS|Z");
  ASSERT_TRUE(re.Exec(text));
  EXPECT_TRUE(re.GetInputString() == text);
  EXPECT_EQ(re.GetMatchPos(0), 65'535);
  ASSERT_TRUE(re.ExecNext());
  EXPECT_EQ(re.GetMatchPos(0), 300'000);
  ASSERT_TRUE(re.Exec(u"xZ"));
  EXPECT_TRUE(re.GetInputString() == u"xZ");
  EXPECT_EQ(re.GetMatchPos(0), 2);
}

TEST(RegExprMatch, EmptyMatchStepsOverSurrogatePair) {
  TKwRegExpr re;
  re.SetExpression(u"x*");
  EXPECT_EQ(re.Replace(u"a\U0001F600", u"-", false), u"-a-\U0001F600-");
}

TEST(RegExprMatch, PairedSeparatorLineAnchors) {
  TKwRegExpr re;
  re.SetModifier(5, true);
  re.SetLinePairedSeparator(u"\r\n");  // line separators stay LF alone
  re.SetExpression(u"b$");
  re.SetInputString(u"ab\r\ncd");
  ASSERT_TRUE(re.ExecPos(1));
  EXPECT_EQ(re.GetMatchPos(0), 2);
  // "$" before the CR of CR LF, never between CR and LF
  re.SetExpression(u"\r$");
  EXPECT_FALSE(re.Exec(u"ab\r\ncd"));
  re.SetExpression(u"^c");
  ASSERT_TRUE(re.Exec(u"ab\r\ncd"));
  EXPECT_EQ(re.GetMatchPos(0), 5);
  re.SetExpression(u"^\n");  // not a line start between CR and LF
  EXPECT_FALSE(re.Exec(u"ab\r\ncd"));
  re.SetExpression(u"b.");  // without s the dot stops before a whole pair
  re.SetModifier(3, false);
  EXPECT_FALSE(re.Exec(u"ab\r\ncd"));
  EXPECT_TRUE(re.Exec(u"ab\rcd"));  // a lone CR is no separator
  EXPECT_FALSE(re.Exec(u"ab\ncd"));
}

TEST(RegExprMatch, NulIsAnOrdinaryCharacter) {
  const std::u16string text = std::u16string(u"ab") + u'\0' + u"cd\x01";
  TKwRegExpr re;
  re.SetExpression(u"[\\x00-\\x1F]");
  ASSERT_TRUE(re.Exec(text));
  EXPECT_EQ(re.GetMatchPos(0), 3);
  ASSERT_TRUE(re.ExecNext());
  EXPECT_EQ(re.GetMatchPos(0), 6);
  re.SetExpression(u"cd");  // the search goes on past the NUL
  ASSERT_TRUE(re.Exec(text));
  EXPECT_EQ(re.GetMatchPos(0), 4);
  re.SetExpression(u"b\\x00c");
  ASSERT_TRUE(re.Exec(text));
  EXPECT_EQ(re.GetMatchLen(0), 3);
  re.SetExpression(u"[^\\x00]+");
  ASSERT_TRUE(re.Exec(text));
  EXPECT_EQ(re.GetMatchLen(0), 2);
  re.SetExpression(std::u16string(u"b") + u'\0');  // a NUL typed into the expression
  ASSERT_TRUE(re.Exec(text));
  EXPECT_EQ(re.GetMatchPos(0), 2);
  EXPECT_EQ(re.GetMatchLen(0), 2);
}

TEST(RegExprMatch, EmptyLoopRoundsEndTheLoop) {
  const struct {
    const char16_t* pattern;
    const char16_t* input;
    int pos, len;
  } cases[] = {
      {u"(x?)\\1*y", u"aaay", 4, 1},
      {u"(x?)\\1+y", u"aaay", 4, 1},
      {u"(x?)(\\1){2,}y", u"aaay", 4, 1},
      {u"(x?)(\\1)*?y", u"aaay", 4, 1},
      {u"(a{0,2})*b", u"aaaaab", 1, 6},
      {u"(a{0,2})*b", u"cb", 2, 1},
      // a reference to a group reopened in this round: its old end lies
      // before its new start, and the reference fails instead of reading
      // outside the group
      {u"((b|a\\2)x)*", u"bxabx", 1, 2},
  };
  for (const auto& c : cases) {
    TKwRegExpr re;
    re.SetExpression(c.pattern);
    ASSERT_TRUE(re.Exec(c.input)) << "case " << (&c - cases);
    EXPECT_EQ(re.GetMatchPos(0), c.pos) << "case " << (&c - cases);
    EXPECT_EQ(re.GetMatchLen(0), c.len) << "case " << (&c - cases);
  }
}

TEST(RegExprMatch, LongMatchesOfComplexRepeats) {
  const int n = 1 << 20;  // one million characters
  std::u16string ab;
  for (int i = 0; i < n / 2; ++i) ab += u"ab";
  std::u16string mixed;
  for (int i = 0; i < n; ++i) mixed += (i % 7 == 0) ? u'\n' : u'a' + (i % 2);
  const struct {
    const char16_t* pattern;
    std::u16string input;
    int len;
  } cases[] = {
      {u"(ab)*", ab, n},   {u"(.|\\n)*", mixed, n}, {u"(a|b|\\n)*c", mixed + u"c", n + 1},
      {u"(ab)*?$", ab, n}, {u"(ab|a)+b?$", ab, n},
  };
  for (const auto& c : cases) {
    TKwRegExpr re;
    re.SetExpression(c.pattern);
    ASSERT_TRUE(re.Exec(c.input)) << "case " << (&c - cases);
    EXPECT_EQ(re.GetMatchLen(0), c.len) << "case " << (&c - cases);
  }
}

// Prose with doubled words, names, addresses and code lines, for searches
// that must not run out of budget.
std::u16string Prose(size_t units) {
  const char16_t* pieces[] = {u"The editor opens a file ",
                              u"and and searches ",
                              u"John Smith wrote ",
                              u"mail.me@example.org ",
                              u"see https://example.org/a?q=1 ",
                              u"at 10.0.255.7 ",
                              u"\"quoted text\" ",
                              u"\n#include <vector>\n",
                              u"processing nothing "};
  std::u16string s;
  for (size_t i = 0; s.size() < units; ++i) s += pieces[(i * 7 + i / 9) % std::size(pieces)];
  return s;
}

TEST(RegExprMatch, StepBudgetSpansTheWholeSearch) {
  // Each start alone stays within the lowered budget; all starts of the
  // search together exceed it.
  std::u16string runs;
  for (int i = 0; i < 20; ++i) runs += std::u16string(12, u'x') + u"z";
  runs += u"y";  // the required unit is there, after the last run
  std::u16string lines;
  for (int i = 0; i < 40; ++i) lines += u"alpha beta gamma!\n";
  const struct {
    const char16_t* pattern;
    bool multiLine;
    const std::u16string* input;
  } cases[] = {{u"(x+x+)+y", false, &runs}, {u"^(\\w+\\s?)+$", true, &lines}};
  for (const auto& c : cases) {
    TKwRegExpr re;
    re.MaxMatchSteps = 100'000;
    re.SetModifier(5, c.multiLine);
    re.SetExpression(c.pattern);
    try {
      re.Exec(*c.input);
      ADD_FAILURE() << "no error for case " << (&c - cases);
    } catch (const EKwRegExpr& e) {
      EXPECT_EQ(e.Code, cRegErrTooComplex);
      EXPECT_EQ(e.Position, 0);
      EXPECT_STREQ(e.what(), "TKwRegExpr(exec): Match Too Complex");
    }
    EXPECT_EQ(re.GetMatchPos(0), -1);
    EXPECT_EQ(re.GetLastError(), cRegErrTooComplex);
  }
  // Exponential backtracking within one start stops as well.
  TKwRegExpr re;
  re.MaxMatchSteps = 2'000'000;
  re.SetExpression(u"(a+)+b");
  EXPECT_THROW(re.Exec(std::u16string(100000, u'a') + u"cb"), EKwRegExpr);
  EXPECT_TRUE(re.Exec(std::u16string(100000, u'a') + u"b"));
}

TEST(RegExprMatch, OrdinarySearchesLiveOnTheAllowancePerUnit) {
  // Without the fixed part of the budget, what a search may spend grows only
  // with the text it passes; ordinary searches, long matches included, never
  // run out.
  const std::u16string text = Prose(200'000);
  std::u16string ab;
  for (int i = 0; i < 100'000; ++i) ab += u"ab";
  const struct {
    const char16_t* pattern;
    const std::u16string* input;
  } cases[] = {
      {u"[\\w\\.+-]+@[\\w\\.-]+\\.[\\w\\.-]+", &text},
      {u"[\\w]+://[^/\\s?#]+[^\\s?#]+(\\?[^\\s#]*)?(#[^\\s]*)?", &text},
      {u"((25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9])\\.){3}(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9])", &text},
      {u"(\\w+)\\s+\\1\\b", &text},
      {u"[A-Z][a-z]+ [A-Z][a-z]+", &text},
      {u"\\bpro\\w*ing\\b", &text},
      {u"\\w+ing\\b", &text},
      {u"\"[^\"]*\"", &text},
      {u"(ab)*", &ab},
      {u"(a|b)*c", &ab},
      {u"(.|\\n)*", &text},
  };
  for (const auto& c : cases) {
    TKwRegExpr re;
    re.MaxMatchSteps = 0;
    re.SetExpression(c.pattern);
    EXPECT_NO_THROW({
      if (re.Exec(*c.input))
        while (re.ExecNext()) {
        }
    }) << "case "
       << (&c - cases);
  }
}

TEST(RegExprMatch, LoopStackLimit) {
  // n groups nested, each repeated {1,2}: n counted loops active at once
  auto nested = [](int n) {
    std::u16string p = u"a";
    for (int i = 0; i < n; ++i) p = u"(" + p + u"){1,2}";
    return p;
  };
  TKwRegExpr re;
  re.SetExpression(nested(10));
  EXPECT_TRUE(re.Exec(u"aa"));
  re.SetExpression(nested(11));
  try {
    re.Exec(u"a");
    FAIL();
  } catch (const EKwRegExpr& e) {
    EXPECT_EQ(e.Code, 1014);
    EXPECT_STREQ(e.what(), "TKwRegExpr(exec): Loop Stack Exceeded");
  }
}

}  // namespace
}  // namespace palimpa
