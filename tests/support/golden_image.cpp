/*
 * Brings both pictures to one 32-bit format without alpha and compares them channel by channel.
 * The failure it adds is not fatal, so the calling test runs on and can compare further pictures.
 */
#include "tests/support/golden_image.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace palimpa::test {

namespace fs = std::filesystem;

void ExpectMatchesGolden(const QImage& AActual, const fs::path& AGoldenDir, const std::string& AName) {
  const fs::path golden = AGoldenDir / (AName + ".png");
  // Only the presence of the variable counts: any value, even 0, rewrites the reference and skips
  // the comparison.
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
        if (std::abs(qRed(a) - qRed(b)) > kGoldenChannelTolerance ||
            std::abs(qGreen(a) - qGreen(b)) > kGoldenChannelTolerance ||
            std::abs(qBlue(a) - qBlue(b)) > kGoldenChannelTolerance)
          ++differing;
      }
  }
  // With a missing reference or another size the loop above never ran and differing is still 0, so
  // both conditions are tested again. For 640 by 480 the limit is 614.4: 614 differing pixels
  // pass, 615 fail.
  const bool same = !want.isNull() && want.size() == got.size() &&
                    differing <= kGoldenPixelShareTolerance * got.width() * got.height();
  if (same) return;
  const fs::path out = fs::current_path() / "golden-out" / (AName + ".png");
  fs::create_directories(out.parent_path());
  got.save(QString::fromStdString(out.string()), "PNG");
  ADD_FAILURE() << AName << ": differs from " << golden << (want.isNull() ? " (missing)" : "") << " in " << differing
                << " pixels; this run's picture is " << out;
}

}  // namespace palimpa::test
