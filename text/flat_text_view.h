// TKwFlatTextView: read access to a flat UTF-16 text by absolute offsets,
// also when its storage has a gap somewhere (the flat text buffer keeps one
// at its last edit), so readers need not make the text contiguous first.
// Units before Split() are read through Head(), the others through Tail();
// both pointers are indexed by the absolute offset. A text read in one run
// has Split() 0: every unit through Tail().
//
// A view does not own the text: it is valid until the text changes (any
// edit, refill or gap move of the buffer it came from), like a string_view.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace palimpa {

class TKwFlatTextView {
 public:
  TKwFlatTextView() = default;
  TKwFlatTextView(std::u16string_view text)  // NOLINT: a contiguous text is a view of itself
      : FHead(text.data()), FTail(text.data()), FLength(static_cast<int32_t>(text.size())) {}
  TKwFlatTextView(const std::u16string& text) : TKwFlatTextView(std::u16string_view(text)) {}  // NOLINT
  TKwFlatTextView(const char16_t* text) : TKwFlatTextView(std::u16string_view(text)) {}        // NOLINT
  // A text whose units [0, split) lie at head[i] and [split, length) at tail[i].
  TKwFlatTextView(const char16_t* head, const char16_t* tail, int32_t split, int32_t length)
      : FHead(head), FTail(tail), FSplit(std::max(split, 0)), FLength(length) {}

  int32_t Length() const { return FLength; }
  size_t size() const { return static_cast<size_t>(FLength); }
  bool empty() const { return FLength == 0; }
  const char16_t* Head() const { return FHead; }
  const char16_t* Tail() const { return FTail; }
  int32_t Split() const { return FSplit; }
  bool Contiguous() const { return FSplit == 0; }

  // The unit at offset i, 0 <= i < Length().
  char16_t operator[](int32_t i) const { return i >= FSplit ? FTail[i] : FHead[i]; }
  char16_t operator[](size_t i) const { return (*this)[static_cast<int32_t>(i)]; }

  // The units [start, start + count), clipped to the text. A run that crosses
  // the split is cut there (it cannot be one string_view); use Copy for it.
  std::u16string_view Slice(int32_t start, int32_t count) const {
    start = std::clamp(start, 0, FLength);
    count = std::clamp(count, 0, FLength - start);
    if (start >= FSplit) return {FTail + start, static_cast<size_t>(count)};
    return {FHead + start, static_cast<size_t>(std::min(count, FSplit - start))};
  }
  // The same units as a string, the split joined.
  std::u16string Copy(int32_t start, int32_t count) const {
    start = std::clamp(start, 0, FLength);
    count = std::clamp(count, 0, FLength - start);
    std::u16string out;
    out.reserve(static_cast<size_t>(count));
    const int32_t headCount = std::clamp(FSplit - start, 0, count);
    out.append(FHead + start, static_cast<size_t>(headCount));
    out.append(FTail + start + headCount, static_cast<size_t>(count - headCount));
    return out;
  }
  // Whether both views read the same storage the same way.
  bool SameAs(const TKwFlatTextView& other) const {
    return FHead == other.FHead && FTail == other.FTail && FSplit == other.FSplit && FLength == other.FLength;
  }

 private:
  const char16_t* FHead = nullptr;
  const char16_t* FTail = nullptr;
  int32_t FSplit = 0;
  int32_t FLength = 0;
};

}  // namespace palimpa
