// Compiling with TKwRegExpr: the error table with codes, messages and
// positions, the shape of compiled programs, classes and modifiers.
#include <gtest/gtest.h>

#include <string>

#include "text/regexpr.h"

namespace palimpa {
namespace {

// Runs Compile and returns the raised exception's code (0 = none).
int CompileError(const std::u16string& pattern, std::string* message = nullptr, int* position = nullptr) {
  TKwRegExpr re;
  re.SetExpression(pattern);
  try {
    re.Compile();
  } catch (const EKwRegExpr& e) {
    // The outputs are written only when Compile throws, so after a valid pattern the caller still
    // holds the values of an earlier call.
    if (message) *message = e.what();
    if (position) *position = e.Position;
    // A failed compile must leave no usable program behind, while the code stays readable through
    // GetLastError.
    EXPECT_FALSE(re.IsCompiled());
    EXPECT_TRUE(re.GetProgram().empty());
    EXPECT_EQ(re.GetLastError(), e.Code);
    return e.Code;
  }
  EXPECT_TRUE(re.IsCompiled());
  return 0;
}

TEST(RegExprCompile, ErrorCodesOfBadExpressions) {
  std::u16string groups15;
  // Fifteen groups are opened and none is closed. The table expects 102 and not 103, so the limit
  // on groups has to be reported before the missing parentheses.
  for (int i = 0; i < 15; ++i) groups15 += u"(";
  const struct {
    std::u16string pattern;
    int code;
  } cases[] = {
      {u"a**", 107},
      {u"a+?*", 107},
      {u"*a", 115},
      {u"a|?", 115},
      {u"(a", 103},
      {u"a)", 104},
      {u"[a", 113},
      {u"[z-a]", 109},
      {u"a{3,2}", 124},
      {u"\\x4", 111},
      {u"\\xG1", 108},
      {u"\\x{}", 111},
      {u"\\x{12", 111},
      {u"\\x{1G}", 108},
      {u"\\x{10000}", 112},
      {u"\\", 116},
      {u"[a\\", 110},
      {u"[a-\\", 110},
      {groups15, 102},
      {u"(?q)", 127},
      {u"(?i", 127},
      {u"(?#note", 125},
      {u"a{123456789}", 122},
      {u"(a?)*", 106},
      {u"\\b+", 106},
      {u"(a|)+", 106},
      {u"^{2}", 106},
      // valid
      {u"\\x{FFFF}", 0},
      {u"(a?)?", 0},
      {u"a{,3}", 0},
      {u"a{x}", 0},
      {u"{", 0},
      {u"a{2,}", 0},
      {u"(?#note)a", 0},
      {u"(?im-sx)a", 0},
      {u"[\\d-z]", 0},
      {u"a{12345678}", 0},
      {u"((((((((((((((a))))))))))))))", 0},
  };
  // The index in the failure text comes from pointer subtraction, so c must stay a reference into
  // the array; a copy would give a meaningless number.
  for (const auto& c : cases) EXPECT_EQ(CompileError(c.pattern), c.code) << "case " << (&c - cases);
}

TEST(RegExprCompile, ErrorMessagesCarryThePosition) {
  std::string msg;
  int pos = -1;
  // Positions count from 0: the pattern has two units, so position 2 is its end, where the closing
  // parenthesis was expected.
  EXPECT_EQ(CompileError(u"a(", &msg, &pos), 103);
  EXPECT_EQ(msg, "TKwRegExpr(comp): ParseReg Unmatched () (pos 2)");
  EXPECT_EQ(pos, 2);
  // Codes 103 and 104 share one message text, so only the code tells a missing parenthesis from a
  // surplus one.
  EXPECT_EQ(CompileError(u"ab)", &msg, &pos), 104);
  EXPECT_EQ(msg, "TKwRegExpr(comp): ParseReg Unmatched () (pos 2)");
  // The range z-a ends at index 5, and the reported position 6 is the unit just after it.
  EXPECT_EQ(CompileError(u"ab[z-a]", &msg, &pos), 109);
  EXPECT_EQ(msg, "TKwRegExpr(comp): Invalid [] Range (pos 6)");

  TKwRegExpr re;
  const struct {
    int code;
    const char* text;
  } messages[] = {
      {0, "No errors"},
      {102, "TKwRegExpr(comp): ParseReg Too Many ()"},
      {106, "TKwRegExpr(comp): *+ Operand Could Be Empty"},
      {110, "TKwRegExpr(comp): Parse Atom Trailing \\"},
      {112, "TKwRegExpr(comp): Hex Code After \\x Is Too Big"},
      {119, "TKwRegExpr(comp): RarseAtom Internal Disaster"},
      {124, "TKwRegExpr(comp): BRACE Min Param Greater then Max"},
      {126,
       "TKwRegExpr(comp): Braces '{min,max}' and non-greedy ops '*?', '+?', '?\?' for complex "
       "cases are not supported in this build"},
      {127, "TKwRegExpr(comp): Urecognized Modifier"},
      {128,
       "TKwRegExpr(comp): LinePairedSeparator must countain two different chars or no chars at "
       "all"},
      {1015, "TKwRegExpr(exec): Loop Without LoopEntry !"},
      {2000, "TKwRegExpr(misc): Bad p-code imported"},
      {1013, "Unknown error"},
      {cRegErrTooComplex, "TKwRegExpr(exec): Match Too Complex"},
  };
  // ErrorMsg gives the bare text without the "(pos n)" suffix that the exceptions from Compile
  // carry. Code 1013 has no text of its own here and yields "Unknown error".
  for (const auto& m : messages) {
    SCOPED_TRACE(m.code);
    EXPECT_EQ(re.ErrorMsg(m.code), m.text);
  }
}

TEST(RegExprCompile, SettingErrors) {
  TKwRegExpr re;
  const struct {
    std::u16string separator;
    int code;
  } separators[] = {{u"\r\n", 0}, {u"", 0}, {u"\n\n", 128}, {u"\r", 128}, {u"abc", 128}};
  for (const auto& s : separators) {
    SCOPED_TRACE(::testing::PrintToString(s.separator));
    // The code stays 0 when the setter does not throw, so accepted and rejected separators go
    // through the same comparison below.
    int code = 0;
    try {
      re.SetLinePairedSeparator(s.separator);
    } catch (const EKwRegExpr& e) {
      code = e.Code;
      EXPECT_EQ(e.Position, 0);
    }
    EXPECT_EQ(code, s.code);
  }
  // Valid kinds run from 1 to 6, so these are the nearest values outside on either side.
  for (int kind : {0, 7}) {
    SCOPED_TRACE(::testing::Message() << "modifier " << kind);
    try {
      re.SetModifier(kind, true);
      FAIL();
    } catch (const EKwRegExpr& e) {
      EXPECT_EQ(e.Code, 1013);
      EXPECT_STREQ(e.what(), "Unknown error");
    }
  }
  // defaults: i off, r on, s on, g on, m off, x off
  const bool defaults[] = {false, true, true, true, false, false};
  // Kinds count from 1 but the array from 0, hence the shift by one.
  for (int kind = 1; kind <= 6; ++kind) EXPECT_EQ(re.GetModifier(kind), defaults[kind - 1]);
  // A changed modifier recompiles before the next run.
  re.SetExpression(u"a+");
  ASSERT_TRUE(re.Exec(u"aaa"));
  EXPECT_EQ(re.GetMatchLen(0), 3);
  // Kind 4 is the g modifier. With it off, a+ stops at the shortest match, so the length drops
  // from 3 to 1 although neither SetExpression nor Compile is called again.
  re.SetModifier(4, false);
  ASSERT_TRUE(re.Exec(u"aaa"));
  EXPECT_EQ(re.GetMatchLen(0), 1);
  re.SetModifier(4, true);
  // An empty expression does not run the previous program.
  re.SetExpression(u"a");
  EXPECT_TRUE(re.Exec(u"a"));
  re.SetExpression(u"");
  try {
    re.Exec(u"a");
    FAIL();
  } catch (const EKwRegExpr& e) {
    EXPECT_EQ(e.Code, 1003);
  }
}

// Opcodes along the next links from the first node of the single top-level
// branch, and the operand details that matter.
std::vector<int> TopChain(const TKwRegExpr& re) {
  // Only next links are followed. What a node holds as its operand, such as the repeated atom of a
  // star or the inside of a branch, does not show up in the result.
  const auto& p = re.GetProgram();
  std::vector<int> ops;
  int node = 4;  // magic unit, then the top-level branch node
  while (node) {
    ops.push_back(p[node]);
    // A node starts with its opcode, then a 32-bit link split over two units, low half first. The
    // link is relative to the node: at node 4, units 5 and 0 lead to node 9.
    int off = static_cast<int>(static_cast<uint32_t>(p[node + 1]) | (static_cast<uint32_t>(p[node + 2]) << 16));
    // A zero link ends the chain; adding it to node would visit the same node forever.
    node = off ? node + off : 0;
  }
  return ops;
}

TEST(RegExprCompile, ProgramShapes) {
  const struct {
    const char16_t* pattern;
    std::vector<int> chain;
  } cases[] = {
      {u"ab*", {cOpExact, cOpStar, cOpEnd}},
      {u"abc+", {cOpExact, cOpPlus, cOpEnd}},
      {u"a{2,3}", {cOpBraces, cOpEnd}},
      {u"(ab){2}", {cOpLoopEntry, cOpLoop, cOpEnd}},
      {u"(ab)*", {cOpBranch, cOpBranch, cOpNothing, cOpEnd}},
      {u"(ab)*?", {cOpLoopEntry, cOpLoopLazy, cOpEnd}},
      {u"a*?", {cOpStarLazy, cOpEnd}},
      {u"(?i)abc", {cOpComment, cOpExactCI, cOpEnd}},
      {u"^a$", {cOpInputStart, cOpExact, cOpInputEnd, cOpEnd}},
      {u"\\1\\b\\B", {cOpBackRef, cOpWordBound, cOpNotWordBound, cOpEnd}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.pattern));
    TKwRegExpr re;
    re.SetExpression(c.pattern);
    re.Compile();
    EXPECT_EQ(re.GetProgram()[0], TKwRegExpr::cMagic);
    // The chains show which form a repeat takes: (ab)* becomes alternatives, while (ab){2} and the
    // lazy (ab)*? need a loop entry and a loop node.
    EXPECT_EQ(TopChain(re), c.chain) << "case " << (&c - cases);
  }
  TKwRegExpr re;
  re.SetExpression(u"a{2,}");
  re.Compile();
  const auto& p = re.GetProgram();
  // Operands follow the opcode and the two link units, so for the node at 4 the minimum starts at
  // unit 7 and the maximum fills units 9 and 10, low half first. An open {2,} stores cInfinite
  // there.
  EXPECT_EQ(p[4 + 3], 2);  // min
  EXPECT_EQ(static_cast<int32_t>(p[4 + 5] | (p[4 + 6] << 16)), TKwRegExpr::cInfinite);
  re.SetExpression(u"ab*");
  re.Compile();
  EXPECT_EQ(re.GetFirstChar(), u'a');
  re.SetExpression(u"^ab");
  re.Compile();
  EXPECT_TRUE(re.GetAnchored());
  re.SetExpression(u"x+abc.de");
  re.Compile();
  // The pieces x, abc and de must all occur in a match; the longest literal run is the one
  // expected here.
  EXPECT_EQ(re.GetMustText(), u"abc");
}

// Which of the probe characters a one-class expression accepts.
std::u16string Accepted(const std::u16string& cls, const std::u16string& probes, bool r = true) {
  TKwRegExpr re;
  // Kind 2 is the r modifier, which changes how Cyrillic ranges are read.
  re.SetModifier(2, r);
  re.SetExpression(cls);
  std::u16string out;
  // Each probe is run as an input of its own, so a match means that the class accepts exactly that
  // unit. The result keeps the order of the probes.
  for (char16_t c : probes)
    if (re.Exec(std::u16string(1, c))) out += c;
  return out;
}

TEST(RegExprCompile, ClassMembers) {
  const std::u16string probes = u"]a-zD\\d19 \tbS_W";
  const struct {
    const char16_t* cls;
    const char16_t* accepted;
  } cases[] = {
      {u"[]a]", u"]a"},          {u"[a-]", u"a-"},           {u"[\\d-z]", u"-z19"}, {u"[\\D\\S\\W]", u"DSW"},
      {u"[\\w]", u"azDd19bS_W"}, {u"[\\s]", u" \t"},         {u"[\\b]", u"b"},      {u"[^\\w]", u"]-\\ \t"},
      {u"[a\\-z]", u"a-z"},      {u"[\\x5D\\x{61}]", u"]a"},
  };
  for (const auto& c : cases) {
    std::u16string want = c.accepted;
    std::u16string got = Accepted(c.cls, probes);
    std::u16string expect;
    // The expected members are put into probe order, so the table may list them in any order. A
    // listed character that is not among the probes drops out unnoticed.
    for (char16_t p : probes)
      if (want.find(p) != std::u16string::npos) expect += p;
    EXPECT_EQ(got, expect) << "case " << (&c - cases);
  }
  // ё (U+0451) and Ё (U+0401) lie outside the code ranges а-я and А-Я; the r modifier, on by
  // default, adds them.
  EXPECT_EQ(Accepted(u"[а-я]", u"ёЁжЖ"), u"ёж");
  EXPECT_EQ(Accepted(u"[А-Я]", u"ёЁжЖ"), u"ЁЖ");
  EXPECT_EQ(Accepted(u"[а-Я]", u"ёЁжЖ"), u"ёЁжЖ");
  EXPECT_EQ(Accepted(u"[а-я]", u"ёЁжЖ", false), u"ж");
  EXPECT_EQ(CompileError(u"[а-Я]"), 0);
  TKwRegExpr plain;
  // Without r the range goes by code alone, and а (U+0430) comes after Я (U+042F), so it counts as
  // reversed.
  plain.SetModifier(2, false);
  plain.SetExpression(u"[а-Я]");
  EXPECT_THROW(plain.Compile(), EKwRegExpr);
  // a class over most of the code space stays small and fast
  EXPECT_EQ(Accepted(u"[\\x{0100}-\\x{FFFF}]", u"a\u00FF\u0100\uFFFF"), u"\u0100\uFFFF");
}

TEST(RegExprCompile, ReplaceableSetsAndCaseFunction) {
  TKwRegExpr re;
  re.SetExpression(u"\\w+");
  // The set is replaced after SetExpression but before the first run. Neither x nor d belongs to
  // it, so \w+ finds only the middle of the input.
  re.SetWordCharSet(u"abcя");
  ASSERT_TRUE(re.Exec(u"xxabяd"));
  EXPECT_EQ(re.GetMatch(0), u"abя");
  re.SetExpression(u"я");
  re.SetModifier(1, true);
  // The built-in case function does not pair Cyrillic letters, so i alone has no effect on them.
  EXPECT_FALSE(re.Exec(u"Я"));
  // Small and capital letters lie 0x20 apart, as а (U+0430) and А (U+0410) do. The mapping works
  // both ways, and a character without a partner returns itself.
  re.SetCaseInverter([](char16_t c) -> char16_t {
    if (c >= u'а' && c <= u'я') return static_cast<char16_t>(c - 0x20);
    if (c >= u'А' && c <= u'Я') return static_cast<char16_t>(c + 0x20);
    return c;
  });
  EXPECT_TRUE(re.Exec(u"Я"));
  re.SetExpression(u"[б-г]+");
  // The inverter applies to class ranges too: В and Б match through б and г, while а and д lie
  // outside the range.
  ASSERT_TRUE(re.Exec(u"аВгБд"));
  EXPECT_EQ(re.GetMatch(0), u"ВгБ");
  re.SetExpression(u"(ж)\\1");
  EXPECT_TRUE(re.Exec(u"жЖ"));
  re.SetExpression(u"\\s");
  // The new set replaces the old one instead of extending it, so a plain space no longer matches
  // \s.
  re.SetSpaceCharSet(u"_");
  EXPECT_FALSE(re.Exec(u" "));
  EXPECT_TRUE(re.Exec(u"_"));
}

TEST(RegExprCompile, LongExpressionsStaySmall) {
  // 20 000 classes and a long literal: the program grows with the text only
  std::u16string pattern;
  for (int i = 0; i < 20000; ++i) pattern += u"[ab]";
  pattern += std::u16string(100000, u'c');
  TKwRegExpr re;
  re.SetExpression(pattern);
  re.Compile();
  // The bound allows 24 units for each class, one for each literal character and 100 to spare,
  // 580,100 in total.
  EXPECT_LT(re.GetProgram().size(), 20000u * 24 + 100000 + 100);
  std::u16string input = u"x";
  for (int i = 0; i < 20000; ++i) input += (i % 3) ? u'a' : u'b';
  input += std::u16string(100000, u'c');
  ASSERT_TRUE(re.Exec(input));
  // The leading x fits no class, so the match can only begin at the second character.
  EXPECT_EQ(re.GetMatchPos(0), 2);
}

}  // namespace
}  // namespace palimpa
