// Code-page conversion: byte round trips, known mappings, loss counts and
// names.
#include "platform/base/code_pages.h"

#include <gtest/gtest.h>

#include "platform/base/ansi_code_page.h"

namespace palimpa {
namespace {

std::string AllBytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s += char(b);
  return s;
}

TEST(CodePages, EverySingleBytePageRoundTripsAllBytes) {
  for (int page : {437, 850, 852, 866, 874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 28591, 28592, 28605,
                   20866, 10000}) {
    SCOPED_TRACE(page);
    CodePageConverter c(page);
    std::string utf8, back;
    c.Decode(AllBytes(), utf8);
    EXPECT_EQ(c.Encode(utf8, back), 0u);
    EXPECT_EQ(back, AllBytes());
  }
}

TEST(CodePages, KnownCharacters) {
  struct Case {
    const char* Page;
    std::string Byte;
    std::string Utf8;
  } cases[] = {
      {"cp1251", "\xC0", "\xD0\x90"},         // А
      {"cp1251", "\x98", "\xC2\x98"},         // undefined -> U+0098
      {"cp1252", "\x80", "\xE2\x82\xAC"},     // €
      {"cp1252", "\x81", "\xC2\x81"},         // undefined -> U+0081
      {"cp1258", "\xEC", "\xCC\x81"},         // combining acute, not composed
      {"koi8", "\xC1", "\xD0\xB0"},           // а
      {"cp437", "\x80", "\xC3\x87"},          // Ç
      {"macintosh", "\x80", "\xC3\x84"},      // Ä
      {"iso885915", "\xA4", "\xE2\x82\xAC"},  // €
      {"iso88591", "\xA4", "\xC2\xA4"},       // ¤
      {"cp866", "\x80", "\xD0\x90"},          // А
      {"cp874", "\xA1", "\xE0\xB8\x81"},      // ก
      {"cp932", "\x93\xFA", "\xE6\x97\xA5"},  // 日
      {"cp936", "\xC4\xE3", "\xE4\xBD\xA0"},  // 你
      {"cp949", "\xB0\xA1", "\xEA\xB0\x80"},  // 가
      {"cp950", "\xA4\xA4", "\xE4\xB8\xAD"},  // 中
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Page);
    CodePageConverter conv(CodePageFromName(c.Page));
    std::string utf8, bytes;
    conv.Decode(c.Byte, utf8);
    EXPECT_EQ(utf8, c.Utf8);
    EXPECT_EQ(conv.Encode(c.Utf8, bytes), 0u);
    EXPECT_EQ(bytes, c.Byte);
  }
}

TEST(CodePages, EncodingCountsCharactersThePageCannotHold) {
  struct Case {
    int Page;
    std::string Utf8;
    std::string Bytes;
    size_t Lost;
  } cases[] = {
      {1251,
       "a\xC3\xA4\xE2\x82\xAC"
       "b",
       "a?\x88"
       "b",
       1},                                          // ä is not in 1251, € is
      {1252, "\xF0\x9F\x98\x80\xD0\x90", "??", 2},  // emoji, Cyrillic
      {932, "x\xF0\x9F\x98\x80y\xE6\x97\xA5", "x?y\x93\xFA", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Page);
    CodePageConverter conv(c.Page);
    std::string bytes;
    EXPECT_EQ(conv.Encode(c.Utf8, bytes), c.Lost);
    EXPECT_EQ(bytes, c.Bytes);
  }
}

TEST(CodePages, UndecodableBytesSurviveADoubleBytePage) {
  // 0x80 and 0xA0 are undefined in 932, 0xE0 0x7F has no valid trail byte,
  // and the last lead byte is cut off by the end of the text.
  for (int page : {932, 936, 949, 950}) {
    SCOPED_TRACE(page);
    const std::string in = std::string(
        "a\x80"
        "b\xA0"
        "c\xE0\x7F"
        "d\xFF"
        "e\x81",
        12);
    CodePageConverter c(page);
    std::string utf8, back;
    c.Decode(in, utf8);
    EXPECT_EQ(c.Encode(utf8, back), 0u);
    EXPECT_EQ(back, in);
  }
}

// Every byte and byte pair of a double-byte page comes back from a load and
// a save as it was, also those whose character the page writes in another
// form (cp932 ED EE and cp950 F9 FA decode to characters saved as FB 4D and
// A2 7E): those are kept as bytes.
TEST(CodePages, EveryFormOfADoubleBytePageRoundTrips) {
  for (int page : {932, 936, 949, 950}) {
    SCOPED_TRACE(page);
    std::string in;
    for (int lead = 0x80; lead < 0x100; ++lead) {
      in += char(lead);
      in += '\n';
      for (int trail = 0x20; trail < 0x100; ++trail) {
        in += char(lead);
        in += char(trail);
        in += ' ';
      }
    }
    CodePageConverter c(page);
    std::string utf8, back;
    c.Decode(in, utf8);
    EXPECT_EQ(c.Encode(utf8, back), 0u);
    EXPECT_EQ(back.size(), in.size());
    size_t first = 0;
    while (first < in.size() && first < back.size() && in[first] == back[first]) ++first;
    EXPECT_EQ(first, in.size()) << "first change at " << first;
  }
  // The form the page writes still reads as its character.
  struct Known {
    int Page;
    std::string Bytes, Utf8;
  } known[] = {{932, "\xFB\x4D", "\xE6\xBF\xB5"}, {932, "\x81\xCA", "\xEF\xBF\xA2"}, {950, "\xA2\x7E", "\xE2\x95\xAD"}};
  for (const auto& k : known) {
    CodePageConverter c(k.Page);
    std::string utf8;
    c.Decode(k.Bytes, utf8);
    EXPECT_EQ(utf8, k.Utf8) << k.Page;
  }
}

TEST(CodePages, KeptBytesNeverCombineIntoACharacter) {
  // 0xEF and 0x80 are both undecodable in 932; kept as they are they would
  // spell U+F000 together with the next two.
  const std::string in = "\xEF\x80\x80\x80\x82\x84\xC3\xA9";
  CodePageConverter c(932);
  std::string utf8, back;
  c.Decode(in, utf8);
  EXPECT_EQ(c.Encode(utf8, back), 0u);
  EXPECT_EQ(back, in);
}

TEST(CodePages, RawBytesOfInvalidUtf8AreWrittenBack) {
  // Text loaded as UTF-8 may hold invalid bytes; any page writes them back.
  const std::string utf8 =
      "a\xFF\xC3"
      "b\xED\xA0\x80";
  for (int page : {1251, 932}) {
    SCOPED_TRACE(page);
    CodePageConverter c(page);
    std::string bytes;
    EXPECT_EQ(c.Encode(utf8, bytes), 0u);
    EXPECT_EQ(bytes, utf8);
  }
}

TEST(CodePages, Names) {
  struct Case {
    const char* Name;
    int Page;
  } cases[] = {
      {"cp1250", 1250},
      {"CP1258", 1258},
      {"windows-1251", 1251},
      {"iso88591", 28591},
      {"ISO-8859-2", 28592},
      {"iso_8859_15", 28605},
      {"koi8", 20866},
      {"KOI8-R", 20866},
      {"macintosh", 10000},
      {"cp437", 437},
      {"cp932", 932},
      {"Shift_JIS", 932},
      {"cp1", 0},
      {"", 0},
      {"utf8", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CodePageFromName(c.Name), c.Page) << c.Name;
  EXPECT_EQ(CodePageName(28605), "iso885915");
  EXPECT_THROW(CodePageConverter(12345), std::runtime_error);
}

TEST(AnsiCodePage, DefaultFollowsTheLocaleLanguage) {
  struct Case {
    const char* Locale;
    int Page;
  } cases[] = {
      {"ru_RU.UTF-8", 1251},
      {"uk_UA", 1251},
      {"sr_RS@latin", 1251},
      {"pl_PL.UTF-8", 1250},
      {"ro", 1250},
      {"el_GR", 1253},
      {"tr_TR", 1254},
      {"he_IL", 1255},
      {"fa_IR", 1256},
      {"lt_LT", 1257},
      {"vi_VN", 1258},
      {"ja_JP.eucJP", 932},
      {"zh_CN.UTF-8", 936},
      {"zh_TW.UTF-8", 950},
      {"ko_KR", 949},
      {"th_TH", 874},
      {"de_DE.UTF-8", 1252},
      {"C", 1252},
      {"", 1252},
      {"POSIX", 1252},
  };
  for (const auto& c : cases) EXPECT_EQ(AnsiCodePageForLocale(c.Locale), c.Page) << c.Locale;
}

TEST(AnsiCodePage, SettingAndTableChoice) {
  SetAnsiCodePage(1251);
  EXPECT_EQ(GetAnsiCodePage(), 1251);
  EXPECT_EQ(AnsiTablePage(), 1251);
  SetAnsiCodePage(932);  // real double-byte page, not the 1250 table
  EXPECT_EQ(AnsiTablePage(), 932);
  SetAnsiCodePage(12345);  // a page without a table falls back to 1250
  EXPECT_EQ(AnsiTablePage(), 1250);
  SetAnsiCodePage(0);
  EXPECT_NE(GetAnsiCodePage(), 0);
}

}  // namespace
}  // namespace palimpa
