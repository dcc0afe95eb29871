// Character replacement and truncation of UTF-16 texts.
#include "text/char_replace.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/text/settings_guard.h"

namespace palimpa {
namespace {

TEST(CharReplace, ControlAndSpecialCharacters) {
  StringSettingsGuard guard;
  // The NUL is appended as a single character, because a literal converted through a pointer would
  // end at it.
  const std::u16string s = std::u16string(u"a\x01\tb\r\n") + u'\0' + u"\u200E\u00A0";
  EXPECT_EQ(ReplaceCtrlChars(s, u'\u00A4'), s);  // off: unchanged
  ShowUnprintable = true;
  // Both line end characters and NUL are replaced, tab is kept, and U+200E stays because it is
  // special but not a control character.
  EXPECT_EQ(ReplaceCtrlChars(s, u'\u00A4'), u"a\u00A4\tb\u00A4\u00A4\u00A4\u200E\u00A0");
  EXPECT_EQ(MaskSpecialChars(s), u"a?\tb\r\n??\u00A0");
  ExtraSpecialChars = u"\u00A0";
  EXPECT_EQ(MaskSpecialChars(s), u"a?\tb\r\n???");
  // CR LF becomes two spaces, so the length and later positions hold.
  EXPECT_EQ(EolCharsToSpaces(u"a\r\nb\rc\n"), u"a  b c ");
}

TEST(CharReplace, SwapBytes) {
  EXPECT_EQ(SwapBytes(u"\u0041\u1234\uFFFE"), u"\u4100\u3412\uFEFF");
  EXPECT_EQ(SwapBytes(SwapBytes(u"\U0001F600x")), u"\U0001F600x");
  EXPECT_EQ(SwapBytes(u""), u"");
}

TEST(CharReplace, Truncation) {
  struct Case {
    std::u16string S, Sub, AtText, AtBreak;
  };
  // The found text goes as well, and an empty Sub cuts nothing, although a plain search would find
  // it at 0.
  const Case cases[] = {
      {u"ab--cd--", u"--", u"ab", u"ab--cd--"}, {u"abc", u"x", u"abc", u"abc"},     {u"abc", u"", u"abc", u"abc"},
      {u"a\rb\nc", u"b", u"a\r", u"a"},         {u"ab\nc\rd", u"\n", u"ab", u"ab"}, {u"\r\n", u"\n", u"\r", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.S) + " at " + ::testing::PrintToString(c.Sub));
    std::u16string s = c.S;
    TruncateAtText(s, c.Sub);
    EXPECT_EQ(s, c.AtText);
    // Both functions cut in place, so the second needs a new copy.
    s = c.S;
    TruncateAtLineBreak(s);
    EXPECT_EQ(s, c.AtBreak);
  }
}

}  // namespace
}  // namespace palimpa
