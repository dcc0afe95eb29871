// Slices of stored lines in UTF-16 agree with converting the whole line,
// also where decoding is tricky (escaped bytes, encoded surrogates, pairs),
// and caret geometry on a long line built on them agrees with measuring it.
#include "editor/line_slice.h"

#include <gtest/gtest.h>

#include <random>

#include "editor_rig.h"
#include "text/cell_widths.h"
#include "text/utf_convert.h"

namespace palimpa {
namespace {

// Byte pieces that decode in context-dependent ways.
const std::string kPieces[] = {
    "a",    "\t",       "\xC3\xA9",     "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
    "\xFF", "\x80",     "\xED\xA0\x80", "\xED\xB0\x80", "\xED\x9F\xBF",
    "\xC3", "\xE4\xB8", "\xF0\x9F",     "\xCC\x81",  // a combining mark
};

std::string RandomLine(std::mt19937& ARng, size_t APieces) {
  std::string s;
  std::uniform_int_distribution<size_t> pick(0, std::size(kPieces) - 1);
  for (size_t i = 0; i < APieces; ++i) s += kPieces[pick(ARng)];
  return s;
}

TEST(LineSlice, AgreesWithWholeConversion) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    const std::string utf8 = RandomLine(rng, 1 + round % 12);
    const std::u16string whole = Utf8ToUtf16(utf8);
    for (size_t from = 0; from <= whole.size() + 1; ++from)
      for (size_t count = 0; count <= whole.size() + 1 - std::min(from, whole.size()); ++count) {
        const std::u16string want = from < whole.size() ? whole.substr(from, count) : std::u16string();
        ASSERT_EQ(want, LineSliceUtf16(utf8, from, count)) << round << " " << from << " " << count;
      }
  }
  // Long lines: the units before the slice are counted in blocks.
  for (int round = 0; round < 4; ++round) {
    const std::string utf8 = round == 3 ? std::string(300000, '\xFF') : RandomLine(rng, 60000);
    const std::u16string whole = Utf8ToUtf16(utf8);
    std::uniform_int_distribution<size_t> at(0, whole.size());
    for (int k = 0; k < 40; ++k) {
      const size_t from = at(rng), count = k % 7 * 37;
      ASSERT_EQ(whole.substr(from, count), LineSliceUtf16(utf8, from, count)) << round << " " << from;
    }
  }
}

// A long unwrapped line of mixed text: caret pixels and clicks match the
// cells of the whole line, far from its start too.
TEST(LineSlice, CaretGeometryOnALongLine) {
  TEditorRig rig(60, 10);
  TKwSynEdit& e = rig.Edit;
  e.SetOptWrapMode(cWrapOff);
  std::u16string line;
  for (int i = 0; line.size() < 200000; ++i) line += (i % 3 ? u"ab\tc" : u"\u4E2D\u00E9e\u0301 x");
  rig.SetLines({line});
  rig.Paint();
  const std::vector<int64_t> cells = CalcCharCellOffsets(line, e.OptTabSize(), 0);
  for (int col : {0, 1, 7, 5000, 70001, 150000, static_cast<int>(line.size())}) {
    const int64_t want = col == 0 ? 0 : cells[col - 1] * 8 / 100;
    // Scrolled so that the column is in view.
    e.ScrollHorz.NPos = static_cast<int>(want / 8);
    const TPixelPoint p = e.CaretPosToClientPos({col, 0});
    EXPECT_EQ(want - int64_t(e.ScrollHorz.NPos) * 8, p.X) << col;
    // A click on the left half of the character lands before it.
    if (col < static_cast<int>(line.size()) && cells[col] > (col ? cells[col - 1] : 0)) {
      TKwPosDetails details;
      const TPoint back = e.ClientPosToCaretPos({p.X + 1, p.Y + 1}, details);
      EXPECT_EQ(col, back.X) << col;
      EXPECT_EQ(0, back.Y);
    }
  }
}

}  // namespace
}  // namespace palimpa
