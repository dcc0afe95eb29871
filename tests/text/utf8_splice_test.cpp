// Inserting at a column straight into the stored bytes: for every kind of
// line (well-formed, undecodable bytes, encoded surrogates, pairs) and text
// the buffer ends with exactly the bytes of the UTF-16 splice, and the byte
// path is taken whenever the text allows it.
#include "text/utf8_splice.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text/char_boundary.h"
#include "text/line_store.h"
#include "text/utf_convert.h"
#include "text_test_util.h"

namespace palimpa {
namespace {

struct TFragment {
  std::string Bytes;
  bool WellFormed;
};

// The bytes a column insert must leave: the UTF-16 splice, converted back.
// A column inside a surrogate pair inserts before the pair, and an
// overwrite that would end inside one takes it whole.
std::string Reference(std::string_view ALine, size_t AX, std::u16string_view APiece, bool AOverwrite) {
  std::u16string line = Utf8ToUtf16(ALine), head, tail;
  AX = static_cast<size_t>(SnapToCharBoundary(line, static_cast<int>(AX), false));
  if (AX >= line.size()) {
    head = line;
    head.append(AX - line.size(), u' ');
  } else {
    head = line.substr(0, AX);
    tail = line.substr(AX);
  }
  if (AOverwrite)
    tail.erase(
        0, static_cast<size_t>(SnapToCharBoundary(tail, static_cast<int>(std::min(APiece.size(), tail.size())), true)));
  return Utf16ToUtf8(head + std::u16string(APiece) + tail);
}

TEST(Utf8Splice, AgreesWithTheUtf16Splice) {
  const std::vector<TFragment> lineParts = {
      {"a", true},         {"bc d", true},  {"\xC3\xA9", true},      {"\xE2\x82\xAC", true}, {"\xF0\x9F\x98\x80", true},
      {"\xFF", false},     {"\xC3", false}, {"\xED\xA0\x80", false}, {"\xE2\x82", false},    {"\xED\xB2\xAC", false},
      {"\xC0\x80", false}, {"\t", true},
  };
  const std::vector<std::u16string> pieceParts = {u"x",      u"yz",     u"\u00E9", u"\U0001F600",
                                                  u"\xDCAC", u"\xD83D", u"\xDE00", u"\u20AC"};
  std::mt19937 rng(5);
  int fastTaken = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string line;
    bool wellFormed = true;
    for (int k = static_cast<int>(rng() % 6); k > 0; --k) {
      const TFragment& f = lineParts[rng() % lineParts.size()];
      line += f.Bytes;
      wellFormed = wellFormed && f.WellFormed;
    }
    std::u16string piece;
    for (int k = 1 + static_cast<int>(rng() % 3); k > 0; --k) piece += pieceParts[rng() % pieceParts.size()];
    const std::u16string line16 = Utf8ToUtf16(line);
    const size_t x = rng() % (line16.size() + 3);
    const bool overwrite = rng() % 3 == 0;
    const std::string expected = Reference(line, x, piece, overwrite);

    TKwStrings s;
    test::Load(s, line);
    TPoint shift, after;
    s.InsertText(static_cast<int32_t>(x), 0, piece, overwrite, shift, after);
    ASSERT_EQ(std::string(s.GetLineUtf8(0)), expected) << round;
    ASSERT_EQ(after.X, SnapToCharBoundary(line16, static_cast<int>(x), false) + static_cast<int32_t>(piece.size()))
        << round;

    // The byte path answers only with the right bytes, and does answer for
    // well-formed text cut between characters.
    std::string out = "untouched";
    const bool inPair = [&] {
      auto inside = [&](size_t c) {
        return c > 0 && c < line16.size() && line16[c - 1] >= 0xD800 && line16[c - 1] < 0xDC00;
      };
      return inside(x) || (overwrite && inside(x + piece.size()));
    }();
    const bool taken = SpliceUtf8AtColumn(line, x, Utf16ToUtf8(piece), piece.size(), overwrite, out);
    if (taken) {
      ASSERT_EQ(out, expected) << round;
    } else {
      ASSERT_EQ(out, "untouched") << round;
    }
    if (wellFormed && !HasLoneSurrogate(piece)) {
      ASSERT_EQ(taken, !inPair) << round;
      fastTaken += taken;
    }
    ASSERT_EQ(WellFormedUtf8Units(line), wellFormed ? line16.size() : std::string::npos) << round;
  }
  EXPECT_GT(fastTaken, 300);
}

// A column block whose lines hold undecodable bytes, pasted into lines that
// hold them too, keeps every byte.
TEST(Utf8Splice, ColumnBlockKeepsUndecodableBytes) {
  TKwStrings s, block;
  test::Load(s,
             "ab\xFF"
             "cd\n\xF0\x9F\x98\x80xy\nplain\nq\n");
  test::Load(block, "1\xC3\n\xE2\x82\xAC\n\n\xED\xA0\x80z");
  const std::vector<std::string> before = {
      "ab\xFF"
      "cd",
      "\xF0\x9F\x98\x80xy", "plain", "q"};
  const std::vector<std::u16string> pieces = {Utf8ToUtf16("1\xC3"), u"\u20AC", u"", Utf8ToUtf16("\xED\xA0\x80z")};
  s.InsertColumnBlock(2, 0, block, false);
  for (int i = 0; i < 4; ++i) {
    const std::string expected = pieces[i].empty() ? before[i] : Reference(before[i], 2, pieces[i], false);
    EXPECT_EQ(std::string(s.GetLineUtf8(i)), expected) << i;
  }
}

}  // namespace
}  // namespace palimpa
