// Whole views compared with reference pictures (tests/editor/data/golden),
// drawn in DejaVu Sans Mono with the font files of tests/fonts and no others
// (see tests/fonts/README.md). A picture that differs is written to
// golden-out/ in the test's working folder; running with
// PALIMPA_UPDATE_GOLDEN=1 writes the references instead.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "paint_qt_app.h"
#include "paint_rig.h"
#include "tests/support/golden_image.h"

namespace palimpa {
namespace {

void ExpectMatchesGolden(const QImage& AActual, const std::string& AName) {
  test::ExpectMatchesGolden(AActual, std::filesystem::path(PALIMPA_TEST_DATA) / "golden", AName);
}

struct TGoldenRig : TPaintRig {
  TGoldenRig(int W, int H) : TPaintRig(W, H, true) {
    test::PaintTestApplication();
    Edit.Font = TFont{u"DejaVu Sans Mono", 9};
    Edit.SetOptCharSpacingY(1);
    Edit.SetOptTabSize(4);
  }
};

TEST(GoldenView, WrappedLine) {
  TGoldenRig r(300, 110);
  r.SetText(u"    The quick brown fox jumps over the lazy dog, then runs far away.\nend");
  ExpectMatchesGolden(r.Picture(), "wrapped_line");
}

TEST(GoldenView, SelectionAcrossLines) {
  TGoldenRig r(300, 110);
  r.SetText(u"first line\nsecond line\nthird line");
  r.Edit.Carets.Clear();
  r.Edit.Carets.Add(3, 2, 2, 0);
  ExpectMatchesGolden(r.Picture(), "selection_lines");
}

TEST(GoldenView, ColumnSelection) {
  TGoldenRig r(300, 110);
  r.SetText(u"abcdefgh\nab\nabcdefgh");
  r.Edit.Carets.Clear();
  for (int line = 0; line < 3; ++line) r.Edit.Carets.Add(std::min(5, line == 1 ? 2 : 5), line, 1, line);
  r.Edit.SelRect = {1, 0, 5, 2};
  ExpectMatchesGolden(r.Picture(), "column_selection");
}

TEST(GoldenView, TabsAndControlCharacters) {
  TGoldenRig r(300, 110);
  r.SetText(
      u"a\tb\x01"
      u"c\x1B"
      u"d\n\t\tx\r\ny\rz");
  ExpectMatchesGolden(r.Picture(), "tabs_controls");
}

TEST(GoldenView, NonBmpCharacter) {
  TGoldenRig r(300, 80);
  r.SetText(u"x\U0001D400y \U0001F600 z");
  ExpectMatchesGolden(r.Picture(), "non_bmp");
}

TEST(GoldenView, CjkLine) {
  TGoldenRig r(300, 80);
  r.SetText(u"\u4E2D\u6587 abc \u65E5\u672C");
  ExpectMatchesGolden(r.Picture(), "cjk_line");
}

// A folded C++ block with its fold mark, the folding band's icons and lines,
// and the staples of the open blocks.
TEST(GoldenView, FoldedCodeWithStaples) {
  TGoldenRig r(420, 230);
  r.Edit.OptFoldStyle = cFoldHereWithTruncatedText;
  r.SetText(
      u"int Compute(int a) {\n    if (a > 0) {\n        for (int i = 0; i < a; ++i) {\n            a += i;\n"
      u"        }\n        return a;\n    } else {\n        return -a;\n    }\n}\nstruct Point {\n    int x, y;\n};");
  r.Edit.FoldRanges.Add(20, 0, 9, true, "");
  r.Edit.FoldRanges.Add(16, 1, 6, true, "");
  r.Edit.FoldRanges.Add(37, 2, 4, true, "");
  r.Edit.FoldRanges.Add(12, 6, 8, true, "");
  r.Edit.FoldRanges.Add(14, 10, 12, true, "{ int x, y; }");
  r.Edit.DoRangeFold(2);
  r.Edit.DoRangeFold(4);
  r.Edit.Update(true, true);
  ExpectMatchesGolden(r.Picture(), "folded_code");
}

}  // namespace
}  // namespace palimpa
