// Conversion of a whole file's bytes (after the byte-order mark) to the UTF-8
// the lines are kept in, and of line texts back to the bytes of an encoding.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/code_pages.h"
#include "text/text_types.h"

namespace palimpa {

// Byte-order mark of an encoding (empty for ANSI).
std::string_view ByteOrderMark(TKwTextEncoding encoding);

// Throws std::runtime_error "Unknown enc value" for values above 3.
void CheckEncoding(TKwTextEncoding encoding);

// The converter for an `AnsiCodePage` name; empty = the ANSI code-page
// setting. Throws std::runtime_error for a name the converter does not know.
std::unique_ptr<CodePageConverter> MakeAnsiConverter(std::string_view codePageName);

// The UTF-8 form of UTF-16 bytes as a load stores it, from which a UTF-16
// save writes the same bytes again: lone surrogates are kept (see
// text/utf_convert.h), and so is an odd last byte, which cannot form a code
// unit (the view shows it as escapes).
std::string Utf16BytesToUtf8(std::string_view bytes, bool bigEndian);

// Decodes a file piece by piece into UTF-8, so that the raw bytes of a big
// file never sit in memory whole next to their UTF-8 form.
class ChunkDecoder {
 public:
  // encoding: ANSI or UTF-16 (UTF-8 needs no decoding); codePageName for
  // ANSI. Throws for an unknown code page.
  ChunkDecoder(TKwTextEncoding encoding, std::string_view codePageName);
  ~ChunkDecoder();
  // Decodes a prefix of bytes and appends it to utf8; returns how many
  // bytes it took. The rest (a cut-off character) must come again, in front
  // of the next piece. With last, everything is taken.
  size_t Decode(std::string_view bytes, bool last, std::string& utf8);
  // An upper bound of the UTF-8 size for size input bytes.
  uint64_t MaxOutput(uint64_t size) const;

 private:
  TKwTextEncoding encoding_;
  std::unique_ptr<CodePageConverter> converter_;
};

// Encodes UTF-8 line texts into the bytes of one encoding, appending to Out.
class TextEncoder {
 public:
  // codePageName is used for ANSI only.
  TextEncoder(TKwTextEncoding encoding, std::string_view codePageName);
  ~TextEncoder();
  // Appends the bytes for utf8 (line ends included, they are plain ASCII).
  // atEnd: utf8 ends the text (where a UTF-16 file's odd byte is kept).
  void Append(std::string_view utf8, bool atEnd = false);
  std::string Out;
  // Characters the code page could not hold (ANSI only).
  size_t Lost = 0;

 private:
  TKwTextEncoding encoding_;
  std::unique_ptr<CodePageConverter> converter_;
  std::u16string scratch_;
};

}  // namespace palimpa
