// Character classes: range borders of every class, the special-character
// set with its extra characters, and the whole-string tests.
#include "text/char_classes.h"

#include <gtest/gtest.h>

#include "tests/text/settings_guard.h"

namespace palimpa {
namespace {

struct Expect {
  char16_t Ch;
  bool Yes;
};

// The cast to unsigned makes a failure print the code as a hex number, which also identifies
// characters that cannot be displayed.
void CheckClass(const char* name, bool (*test)(char16_t), std::initializer_list<Expect> cases) {
  for (const Expect& e : cases) EXPECT_EQ(test(e.Ch), e.Yes) << name << " U+" << std::hex << unsigned(e.Ch);
}

// Most cases come in pairs, the last code outside a range and the first inside it or the reverse,
// so a border moved by one fails here.
TEST(CharClasses, RangeBorders) {
  CheckClass("IsEolChar", IsEolChar, {{10, true}, {13, true}, {11, false}, {12, false}, {0x2028, false}});
  CheckClass("IsSpaceOrTab", IsSpaceOrTab, {{32, true}, {9, true}, {0xA0, false}, {10, false}});
  // Tab is left out of the control characters although it lies below 32; both line end characters
  // are in.
  CheckClass("IsControlChar", IsControlChar,
             {{0, true}, {10, true}, {13, true}, {31, true}, {9, false}, {32, false}, {127, false}});
  CheckClass("IsCombiningChar", IsCombiningChar,
             {{0x2FF, false},
              {0x300, true},
              {0x36F, true},
              {0x370, false},
              {0x1AB0, true},
              {0x1AFF, true},
              {0x1DBF, false},
              {0x1DC0, true},
              {0x1DFF, true},
              {0x20CF, false},
              {0x20D0, true},
              {0x20FF, true},
              {0xFE1F, false},
              {0xFE20, true},
              {0xFE2F, true},
              {0xFE30, false}});
  // The ranges have holes that must stay: U+303F and U+3040 between two of them, and U+4DB6 to
  // U+4DFF before the ideographs that start at U+4E00.
  CheckClass("IsFullWidthChar", IsFullWidthChar,
             {{0x10FF, false}, {0x1100, true},  {0x115F, true},  {0x1160, false}, {0x2329, true},  {0x232A, true},
              {0x232B, false}, {0x2E7F, false}, {0x2E80, true},  {0x303E, true},  {0x303F, false}, {0x3040, false},
              {0x3041, true},  {0x4DB5, true},  {0x4DB6, false}, {0x4DFF, false}, {0x4E00, true},  {0x9FC3, true},
              {0x9FC4, false}, {0xA000, true},  {0xA4C6, true},  {0xA4C7, false}, {0xABFF, false}, {0xAC00, true},
              {0xD7A3, true},  {0xD7A4, false}, {0xF8FF, false}, {0xF900, true},  {0xFAD9, true},  {0xFADA, false},
              {0xFE10, true},  {0xFE19, true},  {0xFE1A, false}, {0xFE30, true},  {0xFE6B, true},  {0xFE6C, false},
              {0xFF00, false}, {0xFF01, true},  {0xFF60, true},  {0xFF61, false}, {0xFFDF, false}, {0xFFE0, true},
              {0xFFE6, true},  {0xFFE7, false}, {u'a', false}});
}

TEST(CharClasses, WordCharacters) {
  // Accented Latin letters are accepted singly, not as a range: U+00E9 is a word character, but
  // its neighbour U+00E8 and its own capital U+00C9 are not.
  const std::u16string_view yes =
      u"09AZ_az\u00C4\u00D6\u00DC\u00DF\u00E4\u00E9\u00F6\u00FC"
      u"\u0391\u03A9\u03B1\u03C9\u0401\u0410\u044F\u0451";
  // Chiefly the direct neighbours of accepted ranges, such as / and : around the digits, or U+0390
  // and U+03AA around the Greek capitals.
  const std::u16string_view no =
      u"-/:@[`{\u00C0\u00C9\u00E0\u00E8\u00F1\u0390\u03AA\u03B0"
      u"\u03CA\u0400\u0402\u0450\u0452\u4E00 \t";
  for (char16_t c : yes) EXPECT_TRUE(IsWordChar(c)) << std::hex << unsigned(c);
  for (char16_t c : no) EXPECT_FALSE(IsWordChar(c)) << std::hex << unsigned(c);
  // The second argument adds word characters for this one call: U+00E8, refused above, passes when
  // listed.
  EXPECT_TRUE(IsWordChar(u'-', u"-$"));
  EXPECT_TRUE(IsWordChar(u'\u00E8', u"\u00E8"));
  EXPECT_FALSE(IsWordChar(u'#', u"-$"));
}

TEST(CharClasses, SpecialCharsAndTheirExtras) {
  StringSettingsGuard guard;
  // The 29 are the codes below 32 without tab, LF and CR; the 12 are the direction marks compared
  // next. It is an ASSERT because substr(29) would throw on a shorter string.
  ASSERT_EQ(SpecialChars.size(), 29u + 12u);
  EXPECT_EQ(SpecialChars.substr(29), u"\u202A\u202B\u202D\u202E\u202C\u2066\u2067\u2068\u2069\u200E\u200F\u061C");
  for (char16_t c = 0; c < 32; ++c) EXPECT_EQ(IsSpecialChar(c), c != 9 && c != 10 && c != 13) << int(c);
  EXPECT_TRUE(IsSpecialChar(0x061C));
  EXPECT_FALSE(IsSpecialChar(0x202F));
  EXPECT_FALSE(IsSpecialChar(0xA0));
  // The extras act on the next call, with no rebuilding step in between; U+00A0 was refused just
  // before.
  ExtraSpecialChars = u"\u00A0\u3000";
  EXPECT_TRUE(IsSpecialChar(0xA0));
  EXPECT_TRUE(IsSpecialChar(0x3000));
  EXPECT_FALSE(IsSpecialChar(0x2000));
}

// HasNonAsciiChars is true for whatever lies outside space to ~, so DEL and tab count too.
// EndsWithEol looks at the last character alone: "a\nb" is false.
TEST(CharClasses, WholeStringTests) {
  EXPECT_FALSE(HasNonAsciiChars(u""));
  EXPECT_FALSE(HasNonAsciiChars(u" ~azAZ09"));
  EXPECT_TRUE(HasNonAsciiChars(u"a\x7F"));
  EXPECT_TRUE(HasNonAsciiChars(u"a\tb"));
  EXPECT_TRUE(HasNonAsciiChars(u"\u00E9"));
  EXPECT_FALSE(HasEolChars(u"a b"));
  EXPECT_TRUE(HasEolChars(u"a\rb"));
  EXPECT_TRUE(HasEolChars(u"a\nb"));
  EXPECT_FALSE(EndsWithEol(u""));
  EXPECT_FALSE(EndsWithEol(u"a\nb"));
  EXPECT_TRUE(EndsWithEol(u"a\r"));
  EXPECT_TRUE(EndsWithEol(u"\n"));
}

}  // namespace
}  // namespace palimpa
