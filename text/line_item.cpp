// Line records: owned and borrowed bytes, marks packed in one word.
#include "text/line_item.h"

#include <cstring>
#include <new>

#include "text/utf_convert.h"

namespace palimpa {

TKwStringItem::TKwStringItem(std::string_view utf8, TKwLineEnds lineEnd) {
  // Own only adds its bit to Bits_, so the line end set here survives it.
  SetLineEnd(lineEnd);
  if (!utf8.empty()) Own(utf8, 0, 0);
}

TKwStringItem TKwStringItem::FromUtf16(std::u16string_view text, TKwLineEnds lineEnd) {
  return TKwStringItem(Utf16ToUtf8(text), lineEnd);
}

TKwStringItem TKwStringItem::Borrowed(const char* data, uint32_t size, TKwLineEnds lineEnd) {
  TKwStringItem item;
  item.SetLineEnd(lineEnd);
  // The owned bit stays clear, so Release never frees these bytes. With size 0 the data pointer is
  // dropped.
  if (size > 0) {
    item.Data_ = data;
    item.Size_ = size;
  }
  return item;
}

std::u16string TKwStringItem::TextUtf16() const { return Utf8ToUtf16(Text()); }

int32_t TKwStringItem::Utf16Length() const {
  // Pure ASCII (the common case) needs no decoding.
  const auto* p = reinterpret_cast<const unsigned char*>(Data_);
  // Each ASCII byte is one unit, so only the rest after the prefix is decoded: "abé" is 2 plus 1.
  uint32_t i = 0;
  while (i < Size_ && p[i] < 0x80) ++i;
  if (i == Size_) return static_cast<int32_t>(Size_);
  return static_cast<int32_t>(i + Utf16LengthOfUtf8(Text().substr(i)));
}

void TKwStringItem::SetText(std::string_view utf8) {
  // The fold columns live in the block that Own is about to free, so they are read first. Empty
  // text with a nonzero column still needs a block to hold it.
  int32_t f0 = FoldFrom(0), f1 = FoldFrom(1);
  if (utf8.empty() && f0 == 0 && f1 == 0) {
    Release();
    return;
  }
  Own(utf8, f0, f1);
}

void TKwStringItem::SetHidden(int view, bool v) {
  uint32_t bit = 1u << (4 + (view & 1));
  Bits_ = v ? (Bits_ | bit) : (Bits_ & ~bit);
}

void TKwStringItem::SetFoldFrom(int view, int32_t column) {
  if (!Owned()) {
    // An unowned line already reads as 0; any other column needs a header, so the bytes are copied
    // into an owned block.
    if (column == 0) return;
    Own(Text(), 0, 0);
  }
  Header()->FoldFrom[view & 1] = column;
}

void TKwStringItem::ResetMarks() {
  TKwLineEnds end = LineEnd();
  if (Owned()) {
    Header()->FoldFrom[0] = 0;
    Header()->FoldFrom[1] = 0;
  }
  // The owned bit must survive, or the block would never be freed; the text stays as it is.
  Bits_ = (Bits_ & cOwnedBit) | cInitialBits;
  SetLineEnd(end);
}

// Allocation comes before any change, so the line is intact if it throws.
void TKwStringItem::Own(std::string_view utf8, int32_t fold0, int32_t fold1) {
  // The copy is made before the old block goes: utf8 may point into it.
  char* block = static_cast<char*>(::operator new(sizeof(OwnedHeader) + utf8.size()));
  auto* header = new (block) OwnedHeader{{fold0, fold1}};
  (void)header;
  if (!utf8.empty()) std::memcpy(block + sizeof(OwnedHeader), utf8.data(), utf8.size());
  Release();
  Data_ = block + sizeof(OwnedHeader);
  Size_ = static_cast<uint32_t>(utf8.size());
  // Set after Release, which clears this bit.
  Bits_ |= cOwnedBit;
}

// Data_ points past the header, so stepping back gives the address that operator new returned.
void TKwStringItem::FreeBlock() { ::operator delete(const_cast<char*>(Data_) - sizeof(OwnedHeader)); }

}  // namespace palimpa
