// Lexer expressions: dialect, matching quirks the lexer files rely on, errors.
#include "lexer/lexer_regexpr.h"

#include <gtest/gtest.h>

#include <string>

namespace palimpa {
namespace {

struct TMatchCase {
  const char16_t* Expr;
  const char16_t* Text;
  int Pos;     // 1-based
  int Length;  // expected MatchLength; -1 = no match at all
  uint16_t Flags = cReModLexer;
};

TEST(LexerRegExpr, MatchesAsLexerFilesExpect) {
  const TMatchCase cases[] = {
      {u"abc", u"ABC", 1, 3},    // case ignored
      {u"a b c", u"abc", 1, 3},  // blanks ignored
      {u"a#b", u"ab", 1, 1},     // comment cut when written
      {u"a\\#b", u"a#b", 1, 3},
      {u"[a b]+", u"ab ba", 1, 2},  // blank inside a set ignored
      {u"a\\x20b", u"a b", 1, 3},
      {u"a\\ b", u"a b", 1, 3},
      {u"(a|)b", u"b", 1, -1},  // empty alternative dropped
      {u"(a|)b", u"ab", 1, 2},
      {u"x{0}y", u"xxxy", 1, 4},  // maximum 0 is unbounded
      {u"a?ab", u"ab", 1, -1},    // bounded item at max fails outright
      {u"a?ab", u"aab", 1, 3},
      {u"a*ab", u"ab", 1, 2},
      {u"a*ab", u"aab", 1, 3},
      {u"\\s", u" ", 1, 1},
      {u"\\s", u"\t", 1, -1},
      {u"\\w", u"\u00B4", 1, -1},  // narrow class without r
      {u"\\w", u"\u00B4", 1, 1, cReModLexer | cReModR},
      {u"(a)\\1", u"aa", 1, 2},
      {u"(a)\\1", u"aA", 1, 2},  // back reference ignores ASCII case
      {u"(?-i)(a)\\1", u"aA", 1, -1},
      {u"[a-]+", u"a-a", 1, 3},
      {u"b", u"abc", 1, -1},  // anchored: no search ahead
      {u"b", u"abc", 2, 1},
      {u"a|ab", u"ab", 1, 1},  // first alternative wins
      {u"(?-i)abc", u"ABC", 1, -1},
      {u"(?-i)a|b", u"B", 1, 1},  // modifier only in its alternative
      {u"(?-i)a|b", u"A", 1, -1},
      {u"(?<=a)b", u"ab", 2, 1},
      {u"(?<=a)b", u"cb", 2, -1},
      {u"(?<!a)b", u"cb", 2, 1},
      {u"a(?=b)", u"ab", 1, 1},
      {u"a(?!b)", u"ab", 1, -1},
      {u"(?<=ab)c", u"abc", 3, 1},              // lookbehind sequence runs backward
      {u"/\\*.*?\\*/", u"/* x */ y */", 1, 7},  // lazy
      {u"/\\*.*\\*/", u"/* x */ y */", 1, 12},  // greedy
      {u"(?s)/\\*.*?(\\*/|\\Z)", u"/* a\nb", 1, 6},
      {u"/\\*.*?\\*/", u"/* a\nb */", 1, -1},  // . stops at line breaks without s
      {u"^a", u"b\na", 3, 1},
      {u"^a", u"b\r\na", 4, 1},
      {u"b$", u"ab\r\n", 2, 1},
      {u"\\bfoo\\b", u"foo bar", 1, 3},
      {u"\\bfoo\\b", u"food", 1, -1},
      {u"a\\z+b", u"a\r\nb", 1, 4},  // \z takes CR LF as one break
      {u"\\x{41}", u"a", 1, 1},
      {u"[\\x00-\\x1F]", u"\t", 1, 1},
      {u"[^]", u"q", 1, 1},     // empty inverted set
      {u"[]a]+", u"]a", 1, 2},  // ] first is a member
      {u"\\d+\\.\\d*", u"12.5x", 1, 4},
      {u"\\h+", u"ffG", 1, 2},
      {u"\\l\\c*", u"ab_1 x", 1, 4},
      {u"\\0", u"0", 1, 1},  // \0 is the digit
      {u"'.*?'", u"'a' 'b'", 1, 3},
      // An alternative that lets the rest match at once beats an earlier
      // one that only matched itself: the escape is not taken here.
      {u"\"(\\\\.|[^\"])*\"", u"\"a\\\"b\" c", 1, 4},
      {u"\"(\\\\.|[^\"\\\\])*\"", u"\"a\\\"b\" c", 1, 6},
      {u"R\"(\\w*)\\(.*?\\)\\1\"", u"R\"x(a)\" b)x\"", 1, 12},
      {u"a{2,3}", u"aaaa", 1, 3},
      {u"a{2,}", u"aaaa", 1, 4},
      {u"a{2}", u"a", 1, -1},
      {u"\\", u"\\", 1, 1},        // backslash at the end is literal
      {u"(a))b", u"ab", 1, 1},     // stray ) ends the expression
      {u"\u0131", u"I", 1, 1},     // upper-case mapping: dotless i
      {u"(?-g)a+", u"aaa", 1, 1},  // lazy without g
      {u"a+?b", u"aab", 1, 3},
  };
  for (const auto& c : cases) {
    TvdRegExpr re;
    re.SetModifierFlags(c.Flags);
    re.SetExpression(c.Expr);
    const std::u16string text = c.Text;
    int pos = c.Pos;
    const bool ok = re.MatchAt(text, pos);
    std::string exprUtf8(c.Expr, c.Expr + std::char_traits<char16_t>::length(c.Expr));
    if (c.Length < 0) {
      EXPECT_FALSE(ok) << "expr " << exprUtf8;
    } else {
      EXPECT_TRUE(ok) << "expr " << exprUtf8;
      EXPECT_EQ(re.MatchLength(text, c.Pos), c.Length) << "expr " << exprUtf8;
    }
  }
}

TEST(LexerRegExpr, CompileErrorsCarryTheirMessages) {
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"\\2(a)", "Invalid reference"},
      {u"(?:a)", "Unexpected modifier"},
      {u"[z-a]", "Invalid set range"},
      {u"(?<x)", "Invalid zero-width expression"},
      {u"(ab", "Do not closed sub expression"},
      {u"a{,3}", "Number is expected"},
      {u"a{3x}", "Invalid loop specifier"},
      {u"a{3", "There is no closing \"}\""},
      {u"a{3,2}", "Loop minimum must be less then loop maximum"},
      {u"[ab", "Unexpected end of expression"},
      {u"a\\x", "Invalid escape char"},
  };
  for (const auto& [expr, msg] : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(expr)));
    TvdRegExpr re;
    SetLexerModifiers(re);
    re.SetExpression(expr);
    try {
      re.Compile();
      ADD_FAILURE() << "no error for " << msg;
    } catch (const EvdRegExprError& e) {
      EXPECT_STREQ(e.what(), msg);
    }
    // Matching swallows the error and reports no match, every time.
    int pos = 1;
    EXPECT_FALSE(re.MatchAt(u"ab", pos));
    EXPECT_FALSE(re.MatchAt(u"ab", pos));
    EXPECT_TRUE(re.IsInvalid());
  }
}

TEST(LexerRegExpr, InvalidProgramsAndModifierText) {
  TvdRegExpr re;
  EXPECT_EQ(re.ModifierStr(), "(?irgmx-s)");
  SetLexerModifiers(re);
  EXPECT_EQ(re.ModifierStr(), "(?igmx-rs)");
  re.SetModifierStr("(?s-x)");
  EXPECT_EQ(re.ModifierFlags(), (cReModLexer | cReModS) & ~cReModX);
  re.SetModifierStr("nonsense");  // ignored
  EXPECT_EQ(re.ModifierFlags(), (cReModLexer | cReModS) & ~cReModX);

  for (const char16_t* e : {u"", u"|", u"(?i)", u"  # only a comment"}) {
    TvdRegExpr r;
    r.SetExpression(e);
    EXPECT_TRUE(r.IsInvalid());
  }
  TvdRegExpr ok;
  ok.SetExpression(u"a");
  EXPECT_FALSE(ok.IsInvalid());

  // Static bits survive modifier groups.
  TvdRegExpr st;
  SetLexerModifiers(st);
  st.SetModifiersStatic(cReModI);
  st.SetExpression(u"(?-i)a");
  EXPECT_EQ(st.MatchLength(u"A", 1), 1);
}

TEST(LexerRegExpr, CommentsAreRemovedWhenWritten) {
  TvdRegExpr re;
  re.SetExpression(u"  a # first\r\n b\\#c #second\n\n");
  EXPECT_EQ(re.Expression(), u"a   b\\#c");
  EXPECT_EQ(RemoveRegExprComments(u"#all"), u"");
}

TEST(LexerRegExpr, GroupsAndBackwardMatching) {
  TvdRegExpr re;
  SetLexerModifiers(re);
  re.SetExpression(u"(a+)(b)?");
  int pos = 1;
  ASSERT_TRUE(re.MatchAt(u"aab", pos));
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(re.GroupBounds(1), std::make_pair(1, 3));
  EXPECT_EQ(re.GroupBounds(2), std::make_pair(3, 4));

  TvdRegExpr back;
  SetLexerModifiers(back);
  back.SetExpression(u"cd");
  // Backward: the sequence is given in text order only inside lookbehind;
  // a plain backward match reads the pattern against the text before Pos.
  EXPECT_EQ(back.MatchLength(u"xcd", 4, true), 0);
  TvdRegExpr lb;
  SetLexerModifiers(lb);
  lb.SetExpression(u"(?<=\\w+\\s)x");
  EXPECT_EQ(lb.MatchLength(u"ab x", 4), 1);
  EXPECT_EQ(lb.MatchLength(u"  x", 3), 0);
}

TEST(LexerRegExpr, FirstCharactersCoverEveryMatch) {
  // For each expression, every text position where a non-empty match exists
  // must start with a unit the first-character set admits.
  const char16_t* exprs[] = {u"abc",      u"[a-f]+",  u"(?-i)[A-F]", u"\\d+", u"\\w+", u"(x|y)?z",
                             u"\\bif\\b", u"(?<=a)b", u"[^a]",       u".",    u"\\z",  u"\\s*\\d",
                             u"i",        u"(?r)\\w", u"a{0}b",      u"[\\W]"};
  const std::u16string text = u"abc ABC 123 if xz yz z\r\n\u00B4\u0131 \u0130\u212A ab [x]";
  for (const char16_t* e : exprs) {
    TvdRegExpr re;
    SetLexerModifiers(re);
    re.SetExpression(e);
    const TReFirstChars& first = re.FirstChars();
    for (int p = 1; p <= static_cast<int>(text.size()); ++p) {
      if (re.MatchLength(text, p) > 0) {
        EXPECT_TRUE(first.CanStart(text[p - 1])) << "expr #" << (&e - exprs) << " at " << p;
      }
    }
  }
  TvdRegExpr lit;
  SetLexerModifiers(lit);
  lit.SetExpression(u"(?-i)q");
  EXPECT_TRUE(lit.FirstChars().CanStart(u'q'));
  EXPECT_FALSE(lit.FirstChars().CanStart(u'Q'));
  EXPECT_FALSE(lit.FirstChars().CanStart(u'\u00E9'));
}

TEST(LexerRegExpr, StraightPlansAgreeWithBacktracking) {
  // Expressions of simple items, or one group of such alternatives, match
  // without backtracking, and string-like ones (a prefix group, then a quote)
  // are refused early; wrapped in two more groups they take the general way.
  // Lengths and, after a match, the bounds of the expression's own group
  // must agree.
  const char16_t* exprs[] = {u"(<=>|<<=|<<|<=|<)",
                             u"(a|ab)",
                             u"(ab|a)",
                             u"(x+|y)",
                             u"(a[bc]*|\\d+|q)",
                             u"(?-i)(A|b)",
                             u"(a?|b)",
                             u"(\\bif|i)",
                             u"(\\w\\w|\\d{2,3}|\\s)",
                             u"[a-c]+d",
                             u"ab*",
                             u"x.*",
                             u"(?-i)[^\\n]{2}",
                             u"\\d{2,3}",
                             u"(?-i)(u8|u|U|L)?\"([^\"\\\\\\n\\r]+|\\\\[^\\r]|\\\\\\r\\n)*\"?",
                             u"(?-i)(u8|u|U|L)?'(\\\\.|[^'\\\\\\n\\r])*'?",
                             u"(?-i)(u8|L)?R\"\\(.*?\\)\"",
                             u"(u|l)\"x*",
                             u"(ab|b)?b+",
                             u"(x\\b|y)?\\w+"};
  const std::u16string text =
      u"<<= <=> << < ab abb aBc xxy y 12345 if iF A b \u00E9\u00E9 x1\ny "
      u"u8\"s\" u\"t\\\"\" L'c' u'\\'' R\"(raw)\" u8R\"(r)\" using Uint Lx u8x \"\" U\"\\\r\n\" l\"xx bbb x y_ \"open";
  for (const char16_t* e : exprs) {
    TvdRegExpr plan, general;
    SetLexerModifiers(plan);
    SetLexerModifiers(general);
    plan.SetExpression(e);
    general.SetExpression(u"((" + std::u16string(e) + u"))");
    const std::u16string_view ev(e);
    const size_t open = ev.find(u'(');
    const bool grouped = open != ev.npos && ev.substr(open, 2) != u"(?";
    // A modifier ahead of the expression's group stays in front of it.
    if (ev.substr(0, 5) == u"(?-i)") general.SetExpression(u"(?-i)((" + std::u16string(ev.substr(5)) + u"))");
    for (int p = 1; p <= static_cast<int>(text.size()) + 1; ++p) {
      const int want = general.MatchLength(text, p);
      EXPECT_EQ(plan.MatchLength(text, p), want) << "expr #" << (&e - exprs) << " at " << p;
      if (grouped && general.LastResult()) {
        EXPECT_EQ(plan.GroupBounds(1), general.GroupBounds(3)) << "expr #" << (&e - exprs) << " at " << p;
      }
    }
  }
}

TEST(LexerRegExpr, HostileExpressionsFailSafely) {
  // Deep nesting is refused; huge repeat counts and long texts terminate.
  TvdRegExpr deep;
  deep.SetExpression(std::u16string(5000, u'(') + u"a" + std::u16string(5000, u')'));
  EXPECT_TRUE(deep.IsInvalid());

  TvdRegExpr zero;
  zero.SetExpression(u"\\b{1000000000}a");
  EXPECT_EQ(zero.MatchLength(u"a", 1), 1);

  TvdRegExpr lazy;
  SetLexerModifiers(lazy);
  lazy.SetExpression(u"(?s)/\\*.*?(\\*/|\\Z)");
  const std::u16string big = u"/*" + std::u16string(200000, u'x');
  EXPECT_EQ(lazy.MatchLength(big, 1), static_cast<int>(big.size()));
}

}  // namespace
}  // namespace palimpa
