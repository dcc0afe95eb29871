// Simple case mapping: whole alphabets of the scripts the editor must handle,
// the characters whose full mapping would change the length, and texts with
// surrogates.
#include "platform/base/case_map.h"

#include <gtest/gtest.h>

#include <string>

namespace palimpa {
namespace {

// Lower-case letters first..last (every step-th) whose upper case lies delta
// away, mapping both ways.
struct Alphabet {
  const char* Name;
  char32_t First;
  char32_t Last;
  int Step;
  int Delta;
};

TEST(CaseMap, AlphabetsMapBothWays) {
  const Alphabet alphabets[] = {
      {"ASCII", U'a', U'z', 1, -32},
      {"Latin-1 a-grave..o-diaeresis", 0xE0, 0xF6, 1, -32},
      {"Latin-1 o-slash..thorn", 0xF8, 0xFE, 1, -32},
      {"Latin Extended-A a-macron..i-ogonek", 0x101, 0x12F, 2, -1},
      {"Latin Extended-A n-acute..n-caron", 0x144, 0x148, 2, -1},
      {"Latin Extended-B", 0x1CE, 0x1DC, 2, -1},
      {"Latin Extended Additional", 0x1E01, 0x1E95, 2, -1},
      {"Greek alpha..rho", 0x3B1, 0x3C1, 1, -32},
      {"Greek sigma..omega", 0x3C3, 0x3C9, 1, -32},
      {"Cyrillic a..ya", 0x430, 0x44F, 1, -32},
      {"Cyrillic ie-grave..dzhe", 0x450, 0x45F, 1, -80},
      {"Cyrillic supplement", 0x461, 0x481, 2, -1},
      {"Armenian", 0x561, 0x586, 1, -48},
      {"Georgian Mkhedruli to Mtavruli", 0x10D0, 0x10FA, 1, 0x1C90 - 0x10D0},
      {"Fullwidth Latin", 0xFF41, 0xFF5A, 1, -32},
      {"Deseret", 0x10428, 0x1044F, 1, -40},
  };
  for (const Alphabet& a : alphabets) {
    for (char32_t c = a.First; c <= a.Last; c += a.Step) {
      const char32_t upper = c + a.Delta;
      ASSERT_EQ(UpperCaseOf(c), upper) << a.Name << " U+" << std::hex << uint32_t(c);
      ASSERT_EQ(LowerCaseOf(upper), c) << a.Name << " U+" << std::hex << uint32_t(upper);
      ASSERT_EQ(UpperCaseOf(upper), upper) << a.Name;
      ASSERT_EQ(LowerCaseOf(c), c) << a.Name;
    }
  }
}

TEST(CaseMap, SingleCharactersWithoutOneToOneForm) {
  struct Case {
    char32_t C, Upper, Lower;
  };
  const Case cases[] = {
      {0xDF, 0xDF, 0xDF},        // sharp s: full upper is "SS"
      {0x1E9E, 0x1E9E, 0xDF},    // capital sharp s
      {0x149, 0x149, 0x149},     // n preceded by apostrophe
      {0xFB00, 0xFB00, 0xFB00},  // ff ligature
      {0x130, 0x130, U'i'},      // capital I with dot: full lower has two characters
      {0x131, U'I', 0x131},      // dotless i
      {0x3C2, 0x3A3, 0x3C2},     // final sigma
      {0x1FB3, 0x1FBC, 0x1FB3},  // alpha with ypogegrammeni
      {0x1FBC, 0x1FBC, 0x1FB3},
      {0x1F80, 0x1F88, 0x1F80},
      {0x1FB6, 0x1FB6, 0x1FB6},  // alpha with perispomeni: no simple upper
      {0x1C5, 0x1C4, 0x1C6},     // title-case digraph Dz with caron
      {0xFF, 0x178, 0xFF},       // y with diaeresis leaves Latin-1
      {0xB5, 0x39C, 0xB5},       // micro sign
      {0x401, 0x401, 0x451},     // Cyrillic Io
      {U'5', U'5', U'5'},
      {0x4E00, 0x4E00, 0x4E00},
      {0xD800, 0xD800, 0xD800},  // a lone surrogate value
      {0x110000, 0x110000, 0x110000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpperCaseOf(c.C), c.Upper) << std::hex << uint32_t(c.C);
    EXPECT_EQ(LowerCaseOf(c.C), c.Lower) << std::hex << uint32_t(c.C);
  }
}

TEST(CaseMap, NoMappingChangesTheUtf16Length) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    const bool wide = c > 0xFFFF;
    ASSERT_EQ(UpperCaseOf(c) > 0xFFFF, wide) << std::hex << uint32_t(c);
    ASSERT_EQ(LowerCaseOf(c) > 0xFFFF, wide) << std::hex << uint32_t(c);
  }
}

TEST(CaseMap, Texts) {
  struct Case {
    std::u16string In, Upper, Lower;
  };
  const Case cases[] = {
      {u"", u"", u""},
      {u"Hello, World 42", u"HELLO, WORLD 42", u"hello, world 42"},
      {u"Straße", u"STRAßE", u"straße"},
      {u"Привет Ёж", u"ПРИВЕТ ЁЖ", u"привет ёж"},
      {u"\U00010428x\U00010400", u"\U00010400X\U00010400", u"\U00010428x\U00010428"},
      // Unpaired surrogates keep themselves and do not swallow neighbours.
      {std::u16string{u'a', 0xD801, u'b', 0xDC28, u'c'}, std::u16string{u'A', 0xD801, u'B', 0xDC28, u'C'},
       std::u16string{u'a', 0xD801, u'b', 0xDC28, u'c'}},
      {std::u16string{u'q', 0xD801}, std::u16string{u'Q', 0xD801}, std::u16string{u'q', 0xD801}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.In));
    EXPECT_EQ(ToUpperCase(c.In), c.Upper);
    EXPECT_EQ(ToLowerCase(c.In), c.Lower);
  }
  EXPECT_EQ(UpperCaseOf(char16_t{0xDC28}), char16_t{0xDC28});
  EXPECT_EQ(UpperCaseOf(u'ж'), u'Ж');
}

}  // namespace
}  // namespace palimpa
