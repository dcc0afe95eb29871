// Gutter band layout.
#include "editor/gutter.h"

namespace palimpa {

void TKwGutter::Add(int ASize) {
  FItems.push_back(TKwGutterItem{true, ASize, 0, 0});
  Update();
}

void TKwGutter::Delete(int N) {
  if (!IsIndexValid(N)) return;
  FItems.erase(FItems.begin() + N);
  Update();
}

int TKwGutter::Update() {
  int x = GutterLeft;
  for (auto& b : FItems) {
    b.Left = x;
    b.Right = b.Visible ? x + b.Size : x;
    x = b.Right;
  }
  return FItems.empty() ? GutterLeft : FItems.back().Right;
}

int TKwGutter::IndexAt(int AX) const {
  // Right is exclusive, so a pixel on a shared border belongs to the band on its right. A hidden
  // band has Left equal to Right and can never match, whatever its Size.
  for (int i = 0; i < Count(); ++i)
    if (FItems[i].Left <= AX && AX < FItems[i].Right) return i;
  return -1;
}

}  // namespace palimpa
