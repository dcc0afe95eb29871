// Pictures compared with reference pictures: a pixel counts as different
// when a channel is off by more than a small tolerance (font rasterisers
// differ a little between machines), a picture when more than a small share
// of its pixels do. A picture that differs is written to golden-out/ in the
// test's working folder; with PALIMPA_UPDATE_GOLDEN=1 the references are
// written instead.
#pragma once

#include <QImage>
#include <filesystem>
#include <string>

namespace palimpa::test {

inline constexpr int kGoldenChannelTolerance = 24;
inline constexpr double kGoldenPixelShareTolerance = 0.002;

// Adds a test failure when AActual differs from AGoldenDir / (AName + ".png").
void ExpectMatchesGolden(const QImage& AActual, const std::filesystem::path& AGoldenDir, const std::string& AName);

}  // namespace palimpa::test
