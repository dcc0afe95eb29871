// Loads arbitrary bytes into a text buffer and saves them back in memory.
// Byte 0 of the input picks the settings, the rest is the file.
//
// Round trips that must hold byte for byte when nothing was edited:
//  - UTF-8 (marked, detected or by fallback): bytes are kept as they are;
//  - UTF-16 of even length: code units are kept, except that lone units
//    U+DC80-U+DCFF stand for raw bytes in the line store, so several of them
//    in a row may spell UTF-8 and come back as what they spell;
//  - a single-byte code page: every byte maps to its own character.
// Double-byte pages map some characters from two byte pairs and odd-length
// UTF-16 loses its last byte, so those only must not crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "text/line_store.h"

namespace {

bool HasLoneByteEscape(std::string_view data, bool bigEndian) {
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    auto a = static_cast<unsigned char>(data[i]), b = static_cast<unsigned char>(data[i + 1]);
    unsigned u = bigEndian ? (a << 8 | b) : (b << 8 | a);
    if (u >= 0xDC80 && u <= 0xDCFF) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace palimpa;
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  TKwStrings s;
  s.DetectFallbackUtf8 = !(mode & 1);
  s.AnsiCodePage = (mode & 2) ? "cp932" : "cp1251";
  s.Utf8TestSizeKb = (mode & 4) ? 0 : 16;
  s.ProgressMinBytes = 0;
  int events = 0;
  s.OnLoadProgress = [&](TKwStrings&) { ++events; };
  std::istringstream in(bytes);
  s.LoadFromStream(in);
  if (s.Count() < 1) std::abort();

  const bool utf16 = s.Encoding == cTextEncUtf16LE || s.Encoding == cTextEncUtf16BE;
  const bool bom = (s.Encoding == cTextEncUtf8 && s.BomForUtf8) || (utf16 && s.BomForUtf16);
  std::ostringstream out;
  const bool doubleByte = s.Encoding == cTextEncAnsi && (mode & 2);
  try {
    s.SaveToStream(out, s.Encoding, bom);
  } catch (const std::runtime_error&) {
    // Only a double-byte page may decode a character that it cannot encode
    // again; then the save refuses and writes nothing.
    if (!doubleByte || !out.str().empty()) std::abort();
    return 0;
  }
  const std::string saved = out.str();

  bool mustMatch = false;
  switch (s.Encoding) {
    case cTextEncUtf8:
      mustMatch = true;
      break;
    case cTextEncUtf16LE:
    case cTextEncUtf16BE:
      mustMatch = bytes.size() % 2 == 0 && !HasLoneByteEscape(bytes, s.Encoding == cTextEncUtf16BE);
      break;
    default:
      mustMatch = !(mode & 2);
      break;
  }
  if (mustMatch && saved != bytes) {
    std::fprintf(stderr, "round trip differs: encoding %d, %zu bytes in, %zu out\n", int(s.Encoding), bytes.size(),
                 saved.size());
    std::abort();
  }
  // The text seen through UTF-16 and the flat string must not crash either.
  (void)s.GetTextString();
  for (int32_t i = 0; i < s.Count(); ++i)
    if (s.GetLineLength(i) != int32_t(s.GetLine(i).size())) std::abort();
  return 0;
}
