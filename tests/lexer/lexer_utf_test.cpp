// The strict UTF-8 forms lexer files rely on.
#include "lexer/lexer_utf.h"

#include <gtest/gtest.h>

#include "text/utf_convert.h"

namespace palimpa {
namespace {

TEST(LexerUtf, WellFormedUtf8IsRecognisedExactly) {
  const struct {
    const char* Bytes;
    bool Valid;
  } cases[] = {
      {"", true},
      {"plain", true},
      {"\xC3\xA9\xE2\x82\xAC", true},       // two- and three-byte forms
      {"\xF0\x9F\x98\x80", true},           // four bytes: a surrogate pair
      {"\xF4\x8F\xBF\xBF", true},           // U+10FFFF
      {"\xE9", false},                      // a Latin-1 byte
      {"\xC3", false},                      // cut short
      {"\x80", false},                      // lone continuation byte
      {"\xC0\x80", false},                  // overlong
      {"\xE0\x80\xAF", false},              // overlong
      {"\xED\xA0\x80", false},              // an encoded surrogate
      {"\xED\xA0\xBD\xED\xB8\x80", false},  // an encoded surrogate pair
      {"\xED\xB2\x80", false},              // encoded U+DC80 (an escape unit)
      {"\xF4\x90\x80\x80", false},          // above U+10FFFF
      {"a\xC3\xA9z\xFF", false},
  };
  for (const auto& c : cases) EXPECT_EQ(lexutf::IsValidUtf8(c.Bytes), c.Valid) << c.Bytes;
}

TEST(LexerUtf, TextForLexerFilesIsAlwaysWellFormed) {
  // Paired surrogates are kept; every unpaired one, escaped bytes included,
  // becomes U+FFFD, so the bytes read back as the same UTF-8.
  EXPECT_EQ(lexutf::ToWellFormedUtf8(u"a\u00E9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");
  const std::u16string broken = {u'x', 0xD800, u'y', 0xDC00, ByteEscapeUnit(0xE9), 0xDBFF};
  const std::string bytes = lexutf::ToWellFormedUtf8(broken);
  EXPECT_TRUE(lexutf::IsValidUtf8(bytes));
  EXPECT_EQ(Utf8ToUtf16(bytes), (std::u16string{u'x', 0xFFFD, u'y', 0xFFFD, 0xFFFD, 0xFFFD}));
}

}  // namespace
}  // namespace palimpa
