// One line of a text buffer in 16 bytes: its UTF-8 bytes (borrowed from a
// load arena of the buffer, or owned when the line was made or edited), its
// line end and its marks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/text_types.h"

namespace palimpa {

class TKwStringItem {
 public:
  // An empty line with cEndNone and State cEditStateAdded.
  TKwStringItem() = default;
  // An owned copy of the UTF-8 text.
  TKwStringItem(std::string_view utf8, TKwLineEnds lineEnd);
  static TKwStringItem FromUtf16(std::u16string_view text, TKwLineEnds lineEnd);
  // A line whose bytes belong to someone else (a load arena) that outlives it.
  static TKwStringItem Borrowed(const char* data, uint32_t size, TKwLineEnds lineEnd);

  ~TKwStringItem() { Release(); }
  TKwStringItem(TKwStringItem&& other) noexcept : Data_(other.Data_), Size_(other.Size_), Bits_(other.Bits_) {
    other.Data_ = nullptr;
    other.Size_ = 0;
    other.Bits_ = cInitialBits;
  }
  // Inline: container shifts move every later record, one call each would
  // cost more than the copy itself.
  TKwStringItem& operator=(TKwStringItem&& other) noexcept {
    if (this != &other) {
      Release();
      Data_ = other.Data_;
      Size_ = other.Size_;
      Bits_ = other.Bits_;
      other.Data_ = nullptr;
      other.Size_ = 0;
      other.Bits_ = cInitialBits;
    }
    return *this;
  }
  TKwStringItem(const TKwStringItem&) = delete;
  TKwStringItem& operator=(const TKwStringItem&) = delete;

  std::string_view Text() const { return {Data_, Size_}; }
  std::u16string TextUtf16() const;
  // UTF-16 units of the text, counted without converting.
  int32_t Utf16Length() const;
  void SetText(std::string_view utf8);  // keeps the fold marks

  TKwLineEnds LineEnd() const { return static_cast<TKwLineEnds>(Bits_ & 3u); }
  void SetLineEnd(TKwLineEnds v) { Bits_ = (Bits_ & ~3u) | (v & 3u); }
  TKwLineEditState State() const { return static_cast<TKwLineEditState>((Bits_ >> 2) & 3u); }
  void SetState(TKwLineEditState v) { Bits_ = (Bits_ & ~(3u << 2)) | ((v & 3u) << 2); }
  bool Hidden(int view) const { return (Bits_ >> (4 + (view & 1))) & 1u; }
  void SetHidden(int view, bool v);
  uint8_t Separator() const { return static_cast<uint8_t>(Bits_ >> 8); }
  void SetSeparator(uint8_t v) { SetByte(8, v); }
  uint8_t Bookmark() const { return static_cast<uint8_t>(Bits_ >> 16); }
  void SetBookmark(uint8_t v) { SetByte(16, v); }
  uint8_t HintIndex() const { return static_cast<uint8_t>(Bits_ >> 24); }
  void SetHintIndex(uint8_t v) { SetByte(24, v); }
  int32_t FoldFrom(int view) const { return Owned() ? Header()->FoldFrom[view & 1] : 0; }
  void SetFoldFrom(int view, int32_t column);
  // Back to the marks of a new line (State cEditStateAdded, all else 0).
  void ResetMarks();

 private:
  // Prefix of an owned block; the text follows it. Fold columns live here so
  // that the record stays 16 bytes: a line partly folded is always owned.
  struct OwnedHeader {
    int32_t FoldFrom[2];
  };
  // Bits_: 0-1 LineEnd, 2-3 State, 4-5 Hidden per view, 6 owned block,
  // 8-15 Separator, 16-23 Bookmark, 24-31 HintIndex.
  static constexpr uint32_t cOwnedBit = 1u << 6;
  static constexpr uint32_t cInitialBits = static_cast<uint32_t>(cEditStateAdded) << 2;

  bool Owned() const { return Bits_ & cOwnedBit; }
  OwnedHeader* Header() const { return reinterpret_cast<OwnedHeader*>(const_cast<char*>(Data_) - sizeof(OwnedHeader)); }
  void SetByte(int shift, uint8_t v) { Bits_ = (Bits_ & ~(0xFFu << shift)) | (uint32_t{v} << shift); }
  // Replaces the bytes by an owned copy of utf8 with the given fold columns.
  void Own(std::string_view utf8, int32_t fold0, int32_t fold1);
  void Release() {
    if (Owned()) FreeBlock();
    Data_ = nullptr;
    Size_ = 0;
    Bits_ &= ~cOwnedBit;
  }
  void FreeBlock();

  const char* Data_ = nullptr;  // nullptr only for an empty, unowned line
  uint32_t Size_ = 0;           // bytes of UTF-8 text
  uint32_t Bits_ = cInitialBits;
};

static_assert(sizeof(TKwStringItem) == 16, "line records are kept small for big files");

}  // namespace palimpa
