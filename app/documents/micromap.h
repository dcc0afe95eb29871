// The micromap's column of line states (changed, added, saved), reduced to
// one state per pixel row. Painting the column line by line costs the line
// count on every paint (and the editor repaints on every caret move); the
// rows are built once per text change and size, so a paint costs the
// column's height.
#pragma once

#include <cstdint>
#include <vector>

#include "text/line_store.h"

namespace palimpa {

// The pixel rows [Top, Bottom) that lines AFrom..ATo cover in a column of
// AHeight pixels for ACount lines: from trunc(AFrom * scale), at least 2
// pixels, to trunc((ATo + 1) * scale).
struct TMicromapRows {
  int Top = 0, Bottom = 0;
};
TMicromapRows MicromapRowsOfLines(int AFrom, int ATo, int ACount, int AHeight);

class TMicromapCache {
 public:
  // The state of each pixel row (0: none; else a TKwLineEditState), as the
  // lines painted one after the other would leave it: a later line's row
  // paints over an earlier one's. Rebuilt when the text, the size or the
  // epoch changed.
  const std::vector<uint8_t>& StateRows(const TKwStrings& AStrings, int AHeight, int64_t AEpoch);
  int Builds() const { return FBuilds; }

 private:
  std::vector<uint8_t> FRows;
  const TKwStrings* FStrings = nullptr;
  int64_t FChangeCount = -1;
  int64_t FEpoch = -1;
  int FCount = -1;
  int FHeight = -1;
  int FBuilds = 0;
};

}  // namespace palimpa
