// Title, inverted and sentence case, with non-ASCII letters and characters
// outside the Basic Multilingual Plane.
#include "text/text_case.h"

#include <gtest/gtest.h>

#include <string>

namespace palimpa {
namespace {

TEST(TextCase, TitleCase) {
  struct Case {
    std::u16string In, Extra, Out;
  };
  const Case cases[] = {
      {u"hello wORLD foo_bar", u"", u"Hello World Foo_bar"},
      {u"o'neil x-ray", u"", u"O'Neil X-Ray"},
      {u"o'neil x-ray", u"'-", u"O'neil X-ray"},
      {u"привет мир", u"", u"Привет Мир"},
      {u"éCOLE", u"", u"École"},  // é is a word character: the next is lower case
      {u"naïve", u"", u"NaïVe"},  // ï is not one
      {u"straße", u"", u"Straße"},
      {u"\U00010428\U00010428 a", u"", u"\U00010400\U00010400 A"},
      {u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.In));
    EXPECT_EQ(ToTitleCase(c.In, c.Extra), c.Out);
  }
}

TEST(TextCase, InvertCase) {
  struct Case {
    std::u16string In, Out;
  };
  const Case cases[] = {
      {u"Hello, World 1", u"hELLO, wORLD 1"},
      {u"ПрИвЕт", u"пРиВеТ"},
      {u"ß", u"ß"},  // its upper-case form is itself: lower case, unchanged
      {u"\U00010400\U00010428", u"\U00010428\U00010400"},
      {u"ǅ", u"Ǆ"},  // a title-case letter is not its own upper case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.In));
    EXPECT_EQ(InvertCase(c.In), c.Out);
  }
}

TEST(TextCase, SentenceCase) {
  struct Case {
    std::u16string In, Extra, Out;
  };
  const Case cases[] = {
      {u"hello. wORLD", u"", u"Hello. World"},
      {u"ONE! TWO? three... FOUR", u"", u"One! Two? Three... Four"},
      {u"  (quoted) TEXT", u"", u"  (Quoted) text"},
      {u"ÀB", u"", u"ÀB"},  // À is not a word character: left as it is
      {u"ÀB", u"À", u"Àb"},
      {u"ПРИВЕТ. МИР", u"", u"Привет. Мир"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.In));
    EXPECT_EQ(ToSentenceCase(c.In, c.Extra), c.Out);
  }
}

TEST(TextCase, LengthNeverChanges) {
  std::u16string all;
  for (char32_t c = 1; c < 0xD800; c += 7) all.push_back(static_cast<char16_t>(c));
  all += u"\U00010428\xD800x\xDC00";
  EXPECT_EQ(ToTitleCase(all).size(), all.size());
  EXPECT_EQ(InvertCase(all).size(), all.size());
  EXPECT_EQ(ToSentenceCase(all).size(), all.size());
}

}  // namespace
}  // namespace palimpa
