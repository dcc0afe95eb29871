// The gutter's band list: bookmarks, numbers, states, folding, separator and
// an empty band, laid out left to right from GutterLeft.
#pragma once

#include <vector>

namespace palimpa {

struct TKwGutterItem {
  bool Visible = true;
  int Size = 0;
  int Left = 0;
  int Right = 0;  // Left + Size, or Left when hidden
};

class TKwGutter {
 public:
  int GutterLeft = 0;

  void Add(int ASize);
  void Delete(int N);
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsIndexValid(int N) const { return N >= 0 && N < Count(); }
  TKwGutterItem* Items(int N) { return IsIndexValid(N) ? &FItems[N] : nullptr; }
  const TKwGutterItem* Items(int N) const { return IsIndexValid(N) ? &FItems[N] : nullptr; }
  int Width() const { return FItems.empty() ? 0 : FItems.back().Right - GutterLeft; }
  // Lays the bands out and returns the last band's right edge.
  int Update();
  int IndexAt(int AX) const;

 private:
  std::vector<TKwGutterItem> FItems;
};

}  // namespace palimpa
