// Markers: text positions with an optional length and an owned object, kept
// beside the text in insertion order (search results, text attributes, links,
// the marked range of lines).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace palimpa {

// Tag of the attribute markers that stand for links found in the text.
inline constexpr int cMarkerTagLink = -100;

// Data an owner hangs on a marker (for example the style of a text
// attribute); the marker owns and frees it.
class TKwMarkerData {
 public:
  virtual ~TKwMarkerData() = default;
};

struct TKwMarkerItem {
  int32_t PosX = 0;
  int32_t PosY = 0;
  // Pixel position kept by the editor; -1 while new or folded away.
  int32_t CoordX = -1;
  int32_t CoordY = -1;
  int32_t Tag = 0;
  // Length in characters on the first line.
  int32_t LenX = 0;
  // Number of further lines covered; > 0 means the marker runs on past its line.
  int32_t LenY = 0;
  std::unique_ptr<TKwMarkerData> Ptr;
};

class TKwMarkers {
 public:
  int Count() const { return static_cast<int>(FList.size()); }
  bool IsIndexValid(int N) const { return N >= 0 && N < Count(); }
  TKwMarkerItem* Items(int N) { return IsIndexValid(N) ? &FList[N] : nullptr; }
  const TKwMarkerItem* Items(int N) const { return IsIndexValid(N) ? &FList[N] : nullptr; }

  void Clear() { FList.clear(); }
  void Delete(int N);
  void Add(int APosX, int APosY, int ATag = 0, int ALenX = 0, int ALenY = 0,
           std::unique_ptr<TKwMarkerData> AObject = nullptr, bool AInsertToBegin = false);
  // Deletes every marker whose position lies in [(AX1, AY1), (AX2, AY2)).
  void DeleteInRange(int AX1, int AY1, int AX2, int AY2);
  void DeleteWithTag(int ATag);
  // The first marker covering column AX of line AY; null if none.
  TKwMarkerItem* FindAt(int AX, int AY);

  // For the editor's shifting of markers after edits.
  std::vector<TKwMarkerItem>& Raw() { return FList; }

 private:
  std::vector<TKwMarkerItem> FList;
};

}  // namespace palimpa
