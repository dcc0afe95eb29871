// Child layout by alignment: a container's children in their order, each
// docked to one side of what the children before it left free (top, then
// bottom, left, right; one client child takes the rest), keeping its own
// width (left, right) or height (top, bottom). Children that are hidden or
// have no window take no room.
#pragma once

#include <vector>

#include "platform/base/win_control.h"

namespace palimpa {

// The rectangle that a child of AWidth x AHeight docked with AAlign takes
// from AFree; AFree loses it. alClient (and alNone) take all of AFree.
TRect DockInto(TRect& AFree, TAlign AAlign, int AWidth, int AHeight);

class TAlignedChildren {
 public:
  struct TEntry {
    TWinControl* Control = nullptr;  // not owned
    TAlign Align = alNone;
  };

  // Appends AControl (or moves it to the end) with AAlign.
  void Add(TWinControl& AControl, TAlign AAlign);
  void Remove(const TWinControl& AControl);
  void Clear() { FEntries.clear(); }
  // Replaces the whole order.
  void Assign(std::vector<TEntry> AEntries) { FEntries = std::move(AEntries); }
  // The align of AControl; alNone when it is not a child here.
  TAlign AlignOf(const TWinControl& AControl) const;
  void SetAlign(const TWinControl& AControl, TAlign AAlign);
  bool Contains(const TWinControl& AControl) const;
  const std::vector<TEntry>& Entries() const { return FEntries; }

  // Places every shown child inside AClient and lets each lay out its own
  // children. alNone children keep their bounds.
  void Realign(const TRect& AClient);
  // What the last Realign left for the client child (or free).
  const TRect& FreeRect() const { return FFree; }

  // The shown child a splitter at AControl resizes: the nearest shown one
  // before it with the same align; null when there is none.
  TWinControl* ResizeTarget(const TWinControl& AControl) const;

 private:
  std::vector<TEntry> FEntries;
  TRect FFree;
};

// Whether AControl fills its parent: it is the client child there.
inline bool FillsParent(const TAlignedChildren& AParent, const TWinControl& AControl) {
  return AParent.AlignOf(AControl) == alClient;
}

}  // namespace palimpa
