// Conversion between the UTF-8 bytes that lines are stored in and the UTF-16
// text handed between subsystems, lossless for any byte string.
//
// Decoding (bytes -> UTF-16):
//  - well-formed UTF-8 gives its characters (supplementary ones as pairs);
//  - every byte 0x80-0xFF that is not part of a well-formed sequence gives one
//    lone low surrogate U+DC80-U+DCFF (U+DC00 + the byte), so invalid files
//    survive loading, editing, undo and saving byte for byte;
//  - a three-byte encoded surrogate (ED A0-BF xx) that cannot pair with its
//    neighbours gives that lone surrogate back (see encoding), except
//    U+DC80-U+DCFF, whose three bytes are escaped one by one.
// Encoding (UTF-16 -> bytes):
//  - a surrogate pair gives four bytes, other characters their usual form;
//  - a lone U+DC80-U+DCFF gives the single byte it stands for;
//  - any other lone surrogate gives its three-byte form ED xx yy, which the
//    decoder reads back as that same lone surrogate.
// So bytes -> UTF-16 -> bytes is the identity for every byte string, and
// UTF-16 -> bytes -> UTF-16 is the identity unless lone U+DC80-U+DCFF units
// spell well-formed UTF-8 together (then they read back as what they spell).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace palimpa {

// The UTF-16 form of UTF-8 bytes (see above).
std::u16string Utf8ToUtf16(std::string_view utf8);
// Appends the UTF-16 form of utf8 to out.
void AppendUtf8ToUtf16(std::string_view utf8, std::u16string& out);
// The number of UTF-16 units Utf8ToUtf16 would give, without converting.
size_t Utf16LengthOfUtf8(std::string_view utf8);
// Writes the UTF-16 form of utf8 to out, which must have room for
// Utf16LengthOfUtf8(utf8) units (utf8.size() always suffices); returns the
// units written. Nothing beyond them is touched.
size_t ConvertUtf8ToUtf16(std::string_view utf8, char16_t* out);

// Builds a big UTF-16 string from many UTF-8 pieces in one pass: each piece
// is converted straight into the string, which is grown (zero-filled) only a
// step ahead of the writing, so the fill runs in cache and the pages past
// the text are not touched. Give the string a capacity of the pieces' total
// bytes (never fewer units) first, so that it is never moved. What the
// string held before is overwritten from `from` on.
class Utf16Filler {
 public:
  explicit Utf16Filler(std::u16string& out, size_t from = 0) : Out_(out), Used_(from) {}
  void Append(std::string_view utf8) {
    Room(utf8.size());
    Used_ += ConvertUtf8ToUtf16(utf8, Out_.data() + Used_);
  }
  void Append(char16_t unit) {
    Room(1);
    Out_[Used_++] = unit;
  }
  size_t Size() const { return Used_; }
  // Cuts the string to what was written.
  void Finish() { Out_.resize(Used_); }

 private:
  void Room(size_t units) {
    if (Used_ + units > Out_.size()) Grow(units);
  }
  void Grow(size_t units);

  std::u16string& Out_;
  size_t Used_;  // units written; Out_.size() >= Used_
};

// The UTF-8 bytes of UTF-16 text (see above).
std::string Utf16ToUtf8(std::u16string_view utf16);
// Appends the UTF-8 bytes of utf16 to out.
void AppendUtf16ToUtf8(std::u16string_view utf16, std::string& out);

// The escape unit that stands for an undecodable byte (0x80-0xFF).
constexpr char16_t ByteEscapeUnit(unsigned char byte) { return static_cast<char16_t>(0xDC00 + byte); }
constexpr bool IsByteEscapeUnit(char16_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }

}  // namespace palimpa
