// UTF-8 <-> UTF-16 conversion: well-formed text, byte escapes, lone
// surrogates, the length count, the block-wise ASCII path and the filler.
#include "text/utf_convert.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace palimpa {
namespace {

TEST(UtfConvert, WellFormedTextConvertsBothWays) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"\xC3\xA4\xE2\x82\xAC", u"\u00E4\u20AC"},  // 2- and 3-byte forms
      {"x\xF0\x9F\x98\x80y", u"x\U0001F600y"},    // a pair
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},        // the last code point
      {"\xEF\xBF\xBD\xEE\x80\x80", u"\uFFFD\uE000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    EXPECT_EQ(Utf16LengthOfUtf8(c.utf8), c.utf16.size()) << c.utf8;
  }
}

TEST(UtfConvert, InvalidBytesBecomeOneEscapeEachAndComeBack) {
  struct Case {
    std::string bytes;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"\xFF", u"\xDCFF"},
      {"a\x80z", u"a\xDC80z"},
      {"\xC3", u"\xDCC3"},                                // cut sequence
      {"\xC0\xAF", u"\xDCC0\xDCAF"},                      // over-long form
      {"\xE0\x80\x80", u"\xDCE0\xDC80\xDC80"},            // over-long 3-byte form
      {"\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},  // beyond U+10FFFF
      {"\xED\xB2\x80", u"\xDCED\xDCB2\xDC80"},            // encoded U+DC80 is escaped
      {"\xE2\x82", u"\xDCE2\xDC82"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.utf16);
    EXPECT_EQ(Utf16LengthOfUtf8(c.bytes), c.utf16.size());
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.bytes);
  }
}

TEST(UtfConvert, LoneSurrogatesSurviveBothDirections) {
  // Halves of a pair split by an edit are kept, not replaced.
  const std::u16string cases[] = {
      u"\xD83D",
      u"\xDE00",
      u"a\xD83D"
      u"b",
      u"\xD800\xD800x",
      u"\xDC00\xDC01",
      u"\xD83Dz\xDE00",
      u"\xDFFF\xD800",
      u"\xD800\U0001F600",
  };
  for (const auto& s : cases) {
    SCOPED_TRACE(::testing::PrintToString(s));
    std::string bytes = Utf16ToUtf8(s);
    EXPECT_EQ(Utf8ToUtf16(bytes), s);
    EXPECT_EQ(Utf16LengthOfUtf8(bytes), s.size());
  }
  // Joined again, the halves form the character.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(u"\xD83D") + u"\xDE00"), "\xF0\x9F\x98\x80");
}

TEST(UtfConvert, EncodedSurrogatesNextToEscapesKeepTheBytes) {
  // An encoded high surrogate before a byte that is escaped (a low unit)
  // must not pair with it.
  const std::string cases[] = {
      "\xED\xA0\x80\x80",              // high + stray continuation byte
      "\xED\xA0\x80\xED\xB0\x80",      // a pair encoded as two surrogates
      "\xED\xA0\x80\xED\xA0\x80\xFF",  // run of highs ending before an escape
      "\xED\xA0\x80\xED\xA0\x80"
      "a",                         // run of highs before ASCII
      "\xED\xB0\x80\xED\xA0\x80",  // low then high
  };
  for (const auto& bytes : cases) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    std::u16string u = Utf8ToUtf16(bytes);
    EXPECT_EQ(Utf16ToUtf8(u), bytes);
    EXPECT_EQ(Utf16LengthOfUtf8(bytes), u.size());
  }
}

TEST(UtfConvert, RandomBytesRoundTripExactly) {
  std::mt19937 rng(12345);
  // Bytes drawn mostly from the interesting ones so that sequences, cut
  // sequences and encoded surrogates are frequent.
  const unsigned char pool[] = {'a',  0x80, 0x9F, 0xA0, 0xBF, 0xC2, 0xC3, 0xDF, 0xE0,
                                0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0x90, 0xB0, 0x0A};
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    int n = static_cast<int>(rng() % 24);
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<char>(pool[rng() % sizeof(pool)]));
    std::u16string u = Utf8ToUtf16(bytes);
    ASSERT_EQ(Utf16ToUtf8(u), bytes) << round;
    ASSERT_EQ(Utf16LengthOfUtf8(bytes), u.size()) << round;
  }
}

// UTF-16 with lone surrogates of any kind (but no byte escapes) survives
// the way through bytes and back.
TEST(UtfConvert, RandomUtf16WithLoneSurrogatesRoundTrips) {
  std::mt19937 rng(777);
  const char16_t pool[] = {u'a', 0x00E9, 0x20AC, 0xD800, 0xDBFF, 0xD83D, 0xDC00, 0xDC7F, 0xDD00, 0xDE00, 0xDFFF};
  for (int round = 0; round < 3000; ++round) {
    std::u16string u;
    int n = static_cast<int>(rng() % 16);
    for (int i = 0; i < n; ++i) u.push_back(pool[rng() % (sizeof(pool) / sizeof(pool[0]))]);
    std::string bytes = Utf16ToUtf8(u);
    ASSERT_EQ(Utf8ToUtf16(bytes), u) << round;
    ASSERT_EQ(Utf16LengthOfUtf8(bytes), u.size()) << round;
  }
}

// ASCII bytes, with the ends of the ASCII range among them.
std::string AsciiRun(size_t length) {
  std::string run;
  for (size_t k = 0; k < length; ++k)
    run.push_back(k % 7 == 3 ? '\x7F' : (k % 11 == 5 ? '\0' : static_cast<char>('a' + k % 26)));
  return run;
}

std::u16string Widened(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Checks all three ways of decoding against the expected units; the
// conversion writes exactly the counted units and nothing after them.
void ExpectDecodes(std::string_view bytes, const std::u16string& expected) {
  ASSERT_EQ(Utf8ToUtf16(bytes), expected);
  ASSERT_EQ(Utf16LengthOfUtf8(bytes), expected.size());
  std::u16string out(expected.size() + 20, u'#');
  ASSERT_EQ(ConvertUtf8ToUtf16(bytes, out.data() + 1), expected.size());
  ASSERT_EQ(out.substr(1, expected.size()), expected);
  ASSERT_EQ(out[0], u'#');
  ASSERT_EQ(out.substr(expected.size() + 1), std::u16string(19, u'#'));
  std::u16string appended = u"x";  // output one unit off its alignment
  AppendUtf8ToUtf16(bytes, appended);
  ASSERT_EQ(appended, u"x" + expected);
}

// ASCII runs ending at every offset of a 16-byte block (and of the text's
// storage), then sequences of every kind, then more ASCII.
TEST(UtfConvert, AsciiRunsOfEveryLengthBeforeSequencesDecodeAsAlone) {
  struct Tail {
    std::string bytes;
    std::u16string utf16;
  };
  const Tail tails[] = {
      {"", u""},
      {"\xD0\xBF", u"\u043F"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xE4\xB8\xAD\xEF\xBF\xBD", u"\u4E2D\uFFFD"},
      {"\xED\x9F\xBF", u"\uD7FF"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xFF", u"\xDCFF"},
      {"\x80\xBF", u"\xDC80\xDCBF"},
      {"\xC3\xA4\xC3", u"\u00E4\xDCC3"},        // cut after a whole one
      {"\xE2\x82", u"\xDCE2\xDC82"},            // cut, then ASCII or the end
      {"\xE0\x80\x80", u"\xDCE0\xDC80\xDC80"},  // over-long
      {"\xED\xA0\x80", u"\xD800"},              // lone high before ASCII or the end
      {"\xED\xB2\x80", u"\xDCED\xDCB2\xDC80"},  // encoded escape range
  };
  const size_t suffixes[] = {0, 1, 15, 16, 17, 33};
  for (size_t pad : {0, 5}) {
    for (size_t prefix = 0; prefix <= 40; ++prefix) {
      for (const Tail& tail : tails) {
        for (size_t suffix : suffixes) {
          const std::string head = AsciiRun(prefix), rest = AsciiRun(suffix);
          const std::string stored = std::string(pad, 'p') + head + tail.bytes + rest;
          SCOPED_TRACE(testing::Message() << "pad " << pad << " prefix " << prefix << " suffix " << suffix
                                          << " tail of " << tail.bytes.size());
          ExpectDecodes(std::string_view(stored).substr(pad), Widened(head) + tail.utf16 + Widened(rest));
        }
      }
    }
  }
}

// ASCII ends every sequence, so a text decodes as its ASCII bytes and its
// other runs of bytes each decoded alone.
TEST(UtfConvert, RandomMixDecodesLikeItsPiecesAlone) {
  std::mt19937 rng(4242);
  const unsigned char pool[] = {0x80, 0x9F, 0xA0, 0xBF, 0xC2, 0xC3, 0xD0, 0xDF, 0xE0,
                                0xE2, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0x90, 0xB0};
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const int pieces = static_cast<int>(rng() % 6);
    for (int k = 0; k < pieces; ++k) {
      bytes += AsciiRun(rng() % 40);
      for (uint32_t m = rng() % 5; m > 0; --m) bytes.push_back(static_cast<char>(pool[rng() % sizeof(pool)]));
    }
    bytes += AsciiRun(rng() % 20);
    std::u16string expected;
    for (size_t i = 0; i < bytes.size();) {
      size_t j = i;
      const bool ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
      while (j < bytes.size() && (static_cast<unsigned char>(bytes[j]) < 0x80) == ascii) ++j;
      const std::string_view piece = std::string_view(bytes).substr(i, j - i);
      expected += ascii ? Widened(piece) : Utf8ToUtf16(piece);
      i = j;
    }
    SCOPED_TRACE(round);
    ExpectDecodes(bytes, expected);
  }
}

// Encoding ASCII runs of every length (blocks of units taken whole, cut at
// each offset) mixed with characters of every kind gives the bytes of its
// pieces encoded alone, appended after what the string held.
TEST(UtfConvert, RandomMixEncodesLikeItsPiecesAlone) {
  std::mt19937 rng(99);
  const char16_t pool[] = {0x00E9, 0x07FF, 0x0800, 0x20AC, 0xFFFF, 0xD800, 0xDBFF, 0xDC00, 0xDC80, 0xDCFF, 0xDFFF};
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::u16string> pieces;
    for (int k = static_cast<int>(rng() % 6); k >= 0; --k) {
      pieces.push_back(Widened(AsciiRun(rng() % 40)));
      std::u16string other;
      for (uint32_t m = rng() % 4; m > 0; --m) other.push_back(pool[rng() % std::size(pool)]);
      if (rng() % 3 == 0) other += u"\U0001F600";  // a pair
      pieces.push_back(other);
    }
    std::u16string text;
    std::string expected = "head";
    for (const std::u16string& p : pieces) text += p;
    // The pieces meet where no pair is cut: a lone high surrogate at the end
    // of a piece may pair with a low one that starts the next.
    for (size_t i = 0; i < text.size();) {
      const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                        text[i + 1] <= 0xDFFF;
      expected += Utf16ToUtf8(std::u16string_view(text).substr(i, pair ? 2 : 1));
      i += pair ? 2 : 1;
    }
    std::string out = "head";
    AppendUtf16ToUtf8(text, out);
    ASSERT_EQ(expected, out) << round;
  }
}

TEST(UtfConvert, FillerJoinsPiecesOverWhatTheStringHeld) {
  // One piece longer than the filler's step, and a capacity short of the
  // bytes so that the string has to grow past it.
  const std::string pieces[] = {"a\xD0\xBF", std::string(300'000, 'x') + "\xFF", "", "\xF0\x9F\x98\x80z"};
  std::u16string expected = u"kept";
  for (const std::string& piece : pieces) expected += Utf8ToUtf16(piece) + u'\n';
  std::u16string out = u"kept and text to be overwritten";
  Utf16Filler fill(out, 4);
  for (const std::string& piece : pieces) {
    fill.Append(piece);
    fill.Append(u'\n');
  }
  EXPECT_EQ(fill.Size(), expected.size());
  fill.Finish();
  EXPECT_EQ(out, expected);
  // Over a longer text, the rest is cut off.
  Utf16Filler again(out);
  again.Append("short");
  again.Finish();
  EXPECT_EQ(out, u"short");
}

}  // namespace
}  // namespace palimpa
