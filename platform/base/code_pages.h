// Code-page conversion between 8-bit text and UTF-8: the single-byte pages
// through our own tables, the double-byte pages (932, 936, 949, 950) through
// tables made from iconv for decoding and iconv itself for encoding. Bytes that cannot be decoded are kept as the raw
// byte inside the UTF-8 text, and raw bytes are written back unchanged, so a load followed by a save reproduces the
// file. So are the byte forms of a double-byte page that decode to a character the page writes in another form (a
// character with two forms in the page): the view shows them as escapes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace palimpa {

// The code-page number for a name such as "cp1251", "CP1251", "windows-1251",
// "iso88591", "ISO-8859-1", "koi8", "macintosh" (case, '-', '_' and spaces
// ignored); 0 for a name the converter does not know.
int CodePageFromName(std::string_view name);

// The canonical lower-case name of a known page ("cp1251", "iso88591", ...);
// empty for an unknown one.
std::string CodePageName(int page);

bool IsCodePageKnown(int page);
bool IsDoubleBytePage(int page);

class CodePageConverter {
 public:
  // Throws std::runtime_error for a page the converter does not know.
  explicit CodePageConverter(int page);
  ~CodePageConverter();
  CodePageConverter(const CodePageConverter&) = delete;
  CodePageConverter& operator=(const CodePageConverter&) = delete;

  int Page() const { return page_; }

  // Appends the UTF-8 form of bytes to utf8.
  void Decode(std::string_view bytes, std::string& utf8);

  // Appends the page's bytes for utf8 to bytes and returns how many
  // characters the page cannot hold (each written as '?').
  size_t Encode(std::string_view utf8, std::string& bytes);

 private:
  struct SingleByte;
  struct DoubleByte;
  int page_;
  std::unique_ptr<SingleByte> sbcs_;
  std::unique_ptr<DoubleByte> dbcs_;
};

}  // namespace palimpa
