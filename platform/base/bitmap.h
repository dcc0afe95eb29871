// A picture owned by a non-visual object (a gap between lines, an icon) that
// only the UI half of the platform layer knows how to draw.
#pragma once

namespace palimpa {

class TBitmap {
 public:
  virtual ~TBitmap() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};

}  // namespace palimpa
