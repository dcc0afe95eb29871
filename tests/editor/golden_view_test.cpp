// Whole views compared with reference pictures (tests/editor/data/golden),
// drawn in DejaVu Sans Mono with the font files of tests/fonts and no others
// (see tests/fonts/README.md). A picture that differs is written to
// golden-out/ in the test's working folder; running with
// PALIMPA_UPDATE_GOLDEN=1 writes the references instead.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "paint_qt_app.h"
#include "paint_rig.h"

namespace palimpa {
namespace {

namespace fs = std::filesystem;

// A pixel counts as different when a channel is off by more than this, and
// a picture as different when more than this share of its pixels are.
constexpr int kChannelTolerance = 24;
constexpr double kPixelShareTolerance = 0.002;

void ExpectMatchesGolden(const QImage& AActual, const std::string& AName) {
  const fs::path golden = fs::path(PALIMPA_TEST_DATA) / "golden" / (AName + ".png");
  if (std::getenv("PALIMPA_UPDATE_GOLDEN")) {
    ASSERT_TRUE(AActual.save(QString::fromStdString(golden.string()), "PNG"));
    return;
  }
  const QImage want = QImage(QString::fromStdString(golden.string())).convertToFormat(QImage::Format_RGB32);
  const QImage got = AActual.convertToFormat(QImage::Format_RGB32);
  int differing = 0;
  if (!want.isNull() && want.size() == got.size()) {
    for (int y = 0; y < got.height(); ++y)
      for (int x = 0; x < got.width(); ++x) {
        const QRgb a = want.pixel(x, y), b = got.pixel(x, y);
        if (std::abs(qRed(a) - qRed(b)) > kChannelTolerance || std::abs(qGreen(a) - qGreen(b)) > kChannelTolerance ||
            std::abs(qBlue(a) - qBlue(b)) > kChannelTolerance)
          ++differing;
      }
  }
  const bool same =
      !want.isNull() && want.size() == got.size() && differing <= kPixelShareTolerance * got.width() * got.height();
  if (same) return;
  const fs::path out = fs::current_path() / "golden-out" / (AName + ".png");
  fs::create_directories(out.parent_path());
  got.save(QString::fromStdString(out.string()), "PNG");
  ADD_FAILURE() << AName << ": differs from " << golden << (want.isNull() ? " (missing)" : "") << " in " << differing
                << " pixels; this run's picture is " << out;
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

}  // namespace
}  // namespace palimpa
