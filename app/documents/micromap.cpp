// Per-pixel-row states of the micromap.
#include "app/documents/micromap.h"

#include <algorithm>

namespace palimpa {

// Scales line numbers to pixel rows by height over line count, truncating and giving a span at
// least two rows. StateRows keeps its last result and recomputes it only when the text object, its
// change count, line count, height or epoch differs.
TMicromapRows MicromapRowsOfLines(int AFrom, int ATo, int ACount, int AHeight) {
  if (ACount <= 0) return {};
  const double scale = double(AHeight) / ACount;
  TMicromapRows R;
  R.Top = int(AFrom * scale);
  R.Bottom = std::max(R.Top + 2, int((ATo + 1) * scale));
  return R;
}

const std::vector<uint8_t>& TMicromapCache::StateRows(const TKwStrings& S, int AHeight, int64_t AEpoch) {
  if (FStrings == &S && FChangeCount == S.ChangeCount && FCount == S.Count() && FHeight == AHeight && FEpoch == AEpoch)
    return FRows;
  FStrings = &S;
  FChangeCount = S.ChangeCount;
  FCount = S.Count();
  FHeight = AHeight;
  FEpoch = AEpoch;
  ++FBuilds;
  const int height = std::max(AHeight, 0);
  FRows.assign(size_t(height), 0);
  const int count = S.Count();
  if (count <= 0 || height == 0) return FRows;
  const double scale = double(height) / count;
  for (int i = 0; i < count; ++i) {
    const auto st = uint8_t(S.GetLineState(i));
    if (st == 0) continue;
    const int top = int(i * scale);
    const int bottom = std::min(height, std::max(top + 2, int((i + 1) * scale)));
    for (int y = std::max(top, 0); y < bottom; ++y) FRows[size_t(y)] = st;
  }
  return FRows;
}

}  // namespace palimpa
