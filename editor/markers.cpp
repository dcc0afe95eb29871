// Marker list operations.
#include "editor/markers.h"

#include <algorithm>

#include "editor/carets.h"

namespace palimpa {

// An index out of range is ignored. Erasing also frees the marker's Ptr object and moves later
// markers down by one index.
void TKwMarkers::Delete(int N) {
  if (IsIndexValid(N)) FList.erase(FList.begin() + N);
}

void TKwMarkers::Add(int APosX, int APosY, int ATag, int ALenX, int ALenY, std::unique_ptr<TKwMarkerData> AObject,
                     bool AInsertToBegin) {
  TKwMarkerItem m;
  m.PosX = APosX;
  m.PosY = APosY;
  m.Tag = ATag;
  m.LenX = ALenX;
  m.LenY = ALenY;
  m.Ptr = std::move(AObject);
  // Order matters to FindAt, which returns the first match: a marker put at the beginning wins
  // over those it overlaps.
  if (AInsertToBegin)
    FList.insert(FList.begin(), std::move(m));
  else
    FList.push_back(std::move(m));
}

void TKwMarkers::DeleteInRange(int AX1, int AY1, int AX2, int AY2) {
  std::erase_if(FList,
                [&](const TKwMarkerItem& m) { return GetPosRelativeToRange(m.PosX, m.PosY, AX1, AY1, AX2, AY2) == 1; });
}

void TKwMarkers::DeleteWithTag(int ATag) {
  std::erase_if(FList, [ATag](const TKwMarkerItem& m) { return m.Tag == ATag; });
}

TKwMarkerItem* TKwMarkers::FindAt(int AX, int AY) {
  // With PosX 4 and LenX 3 columns 4 to 6 match. When LenY > 0, LenX is ignored and every column
  // from PosX on matches, but only on the marker's first line.
  for (auto& m : FList)
    if (m.PosY == AY && m.PosX <= AX && (m.LenY > 0 || AX < m.PosX + m.LenX)) return &m;
  return nullptr;
}

}  // namespace palimpa
