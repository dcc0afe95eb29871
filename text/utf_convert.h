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

// The UTF-8 bytes of UTF-16 text (see above).
std::string Utf16ToUtf8(std::u16string_view utf16);
// Appends the UTF-8 bytes of utf16 to out.
void AppendUtf16ToUtf8(std::u16string_view utf16, std::string& out);

// The escape unit that stands for an undecodable byte (0x80-0xFF).
constexpr char16_t ByteEscapeUnit(unsigned char byte) { return static_cast<char16_t>(0xDC00 + byte); }
constexpr bool IsByteEscapeUnit(char16_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }

}  // namespace palimpa
