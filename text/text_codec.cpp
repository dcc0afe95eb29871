// Whole-file decoding to UTF-8 and line encoding for saving.
#include "text/text_codec.h"

#include <cstring>
#include <stdexcept>

#include "platform/base/ansi_code_page.h"
#include "text/utf_convert.h"

namespace palimpa {

std::string_view ByteOrderMark(TKwTextEncoding encoding) {
  switch (encoding) {
    case cTextEncUtf8:
      return "\xEF\xBB\xBF";
    case cTextEncUtf16LE:
      return "\xFF\xFE";
    case cTextEncUtf16BE:
      return "\xFE\xFF";
    default:
      return {};
  }
}

void CheckEncoding(TKwTextEncoding encoding) {
  if (encoding > cTextEncUtf16BE) throw std::runtime_error("Unknown enc value");
}

std::unique_ptr<CodePageConverter> MakeAnsiConverter(std::string_view codePageName) {
  int page = codePageName.empty() ? AnsiTablePage() : CodePageFromName(codePageName);
  if (page == 0) throw std::runtime_error("Unknown code page: " + std::string(codePageName));
  return std::make_unique<CodePageConverter>(page);
}

namespace {

inline uint32_t UnitAt(const unsigned char* s, size_t i, bool bigEndian) {
  const unsigned char* p = s + 2 * i;
  return bigEndian ? uint32_t(p[0] << 8 | p[1]) : uint32_t(p[1] << 8 | p[0]);
}
inline bool IsHighSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
inline bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

inline void PutThreeByteForm(char*& o, uint32_t c) {
  *o++ = char(0xE0 | (c >> 12));
  *o++ = char(0x80 | ((c >> 6) & 0x3F));
  *o++ = char(0x80 | (c & 0x3F));
}

// Appends the stored form of the code units [0, units): characters in
// UTF-8, lone surrogates in their three-byte form, which the UTF-16 view
// reads back as that surrogate. The exception are lone U+DC80-U+DCFF: the
// view reads them from the byte they stand for as an escape (0x80-0xFF), so
// they are stored as that byte, or with escapesAsSurrogates in their
// three-byte form, which only the UTF-16 encoder reads back as the unit.
// Returns whether such a unit was stored as a byte.
bool AppendUnitForms(const unsigned char* s, size_t units, bool bigEndian, bool escapesAsSurrogates, std::string& out) {
  const size_t start = out.size();
  out.resize(start + units * 3);  // at most 3 bytes a unit (4 for a pair)
  char* o = out.data() + start;
  bool escapes = false;
  for (size_t i = 0; i < units; ++i) {
    uint32_t c = UnitAt(s, i, bigEndian);
    if (c < 0x80) {
      *o++ = char(c);
    } else if (c < 0x800) {
      *o++ = char(0xC0 | (c >> 6));
      *o++ = char(0x80 | (c & 0x3F));
    } else if (IsHighSurrogate(c) && i + 1 < units && IsLowSurrogate(UnitAt(s, i + 1, bigEndian))) {
      uint32_t cp = 0x10000 + ((c - 0xD800) << 10) + (UnitAt(s, i + 1, bigEndian) - 0xDC00);
      ++i;
      *o++ = char(0xF0 | (cp >> 18));
      *o++ = char(0x80 | ((cp >> 12) & 0x3F));
      *o++ = char(0x80 | ((cp >> 6) & 0x3F));
      *o++ = char(0x80 | (cp & 0x3F));
    } else if (IsByteEscapeUnit(char16_t(c)) && !escapesAsSurrogates) {
      *o++ = char(c - 0xDC00);
      escapes = true;
    } else {
      PutThreeByteForm(o, c);
    }
  }
  out.resize(size_t(o - out.data()));
  return escapes;
}

// A lone last byte of a UTF-16 file (it cannot form a code unit) is kept in
// an over-long form: two bytes (C0/C1 xx) for a byte below 0x80, three
// (E0 82/83 xx) for the others. No decoder reads these as characters, no
// code unit is stored so, and at the very end of a text the UTF-16 encoder
// writes them back as the byte. The UTF-16 view shows them as escapes.
void AppendOddByteForm(unsigned char b, std::string& out) {
  if (b < 0x80) {
    out += char(0xC0 | (b >> 6));
  } else {
    out += char(0xE0);
    out += char(0x80 | (b >> 6));
  }
  out += char(0x80 | (b & 0x3F));
}

// The byte of an odd-byte form that ends utf8, or -1; its length in length.
int OddByteAtEnd(std::string_view utf8, size_t& length) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  if (n >= 3 && s[n - 3] == 0xE0 && (s[n - 2] == 0x82 || s[n - 2] == 0x83) && IsContinuation(s[n - 1])) {
    length = 3;
    return ((s[n - 2] & 0x03) << 6) | (s[n - 1] & 0x3F);
  }
  if (n >= 2 && (s[n - 2] == 0xC0 || s[n - 2] == 0xC1) && IsContinuation(s[n - 1])) {
    length = 2;
    return ((s[n - 2] & 0x01) << 6) | (s[n - 1] & 0x3F);
  }
  return -1;
}

void AppendUnitBytes(std::u16string_view units, bool bigEndian, std::string& out) {
  const size_t start = out.size();
  out.resize(start + 2 * units.size());
  char* p = out.data() + start;
  for (char16_t u : units) {
    *p++ = char(bigEndian ? u >> 8 : u & 0xFF);
    *p++ = char(bigEndian ? u & 0xFF : u >> 8);
  }
}

// Appends the UTF-16 bytes of stored text: what the UTF-16 view reads from
// it, except the three-byte forms of U+DC80-U+DCFF, written as that unit,
// and (atEnd) an odd-byte form ending the text, written as its byte. So a
// UTF-16 file comes back as it was read (see AppendUnitForms).
void AppendStoredAsUtf16(std::string_view utf8, bool bigEndian, bool atEnd, std::u16string& scratch, std::string& out) {
  int odd = -1;
  if (atEnd) {
    size_t length = 0;
    odd = OddByteAtEnd(utf8, length);
    if (odd >= 0) utf8.remove_suffix(length);
  }
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  size_t segment = 0, i = 0;
  auto flush = [&](size_t end) {
    scratch.clear();
    AppendUtf8ToUtf16(utf8.substr(segment, end - segment), scratch);
    AppendUnitBytes(scratch, bigEndian, out);
  };
  while (i + 2 < n) {
    const void* q = std::memchr(s + i, 0xED, n - 2 - i);
    if (!q) break;
    const size_t p = size_t(static_cast<const unsigned char*>(q) - s);
    if ((s[p + 1] == 0xB2 || s[p + 1] == 0xB3) && IsContinuation(s[p + 2])) {
      flush(p);
      const char16_t unit = char16_t(0xD000 | ((s[p + 1] & 0x3F) << 6) | (s[p + 2] & 0x3F));
      AppendUnitBytes(std::u16string_view(&unit, 1), bigEndian, out);
      segment = i = p + 3;
    } else {
      i = p + 1;
    }
  }
  flush(n);
  if (odd >= 0) out += char(odd);
}

// Decodes whole code units of UTF-16 bytes; returns the bytes taken. Unless
// last, a piece's end that may belong with what follows is left for the
// next piece: a high surrogate (its pair may follow) and a run of lone
// U+DC80-U+DCFF (their bytes may spell a character with the next ones).
size_t DecodeUtf16(std::string_view bytes, bool bigEndian, bool last, std::string& utf8) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t units = bytes.size() / 2;
  bool asSurrogates = false;
  if (!last && units > 0) {
    if (IsHighSurrogate(UnitAt(s, units - 1, bigEndian))) {
      --units;
    } else {
      size_t lone = units;
      while (lone > 0 && IsByteEscapeUnit(char16_t(UnitAt(s, lone - 1, bigEndian)))) --lone;
      if (lone > 0 && lone < units && IsHighSurrogate(UnitAt(s, lone - 1, bigEndian))) ++lone;  // a pair
      if (lone < units) {
        if (lone == 0) {
          asSurrogates = true;  // the whole piece: store them so they need no neighbours
        } else {
          units = lone;
        }
      }
    }
  }
  const size_t start = utf8.size();
  const bool odd = last && bytes.size() % 2 != 0;
  const size_t used = last ? bytes.size() : units * 2;
  if (AppendUnitForms(s, units, bigEndian, asSurrogates, utf8) || odd) {
    if (odd) AppendOddByteForm(s[bytes.size() - 1], utf8);
    // Lone units kept as bytes must read back as themselves; where they
    // spell something else together, all of this piece's are stored in
    // their three-byte form instead.
    std::string back;
    std::u16string scratch;
    AppendStoredAsUtf16(std::string_view(utf8).substr(start), bigEndian, last, scratch, back);
    if (back != bytes.substr(0, used)) {
      utf8.resize(start);
      AppendUnitForms(s, units, bigEndian, true, utf8);
      if (odd) AppendOddByteForm(s[bytes.size() - 1], utf8);
    }
  }
  return used;
}

}  // namespace

std::string Utf16BytesToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  DecodeUtf16(bytes, bigEndian, true, out);
  return out;
}

ChunkDecoder::ChunkDecoder(TKwTextEncoding encoding, std::string_view codePageName) : encoding_(encoding) {
  CheckEncoding(encoding);
  if (encoding == cTextEncAnsi) converter_ = MakeAnsiConverter(codePageName);
}

ChunkDecoder::~ChunkDecoder() = default;

uint64_t ChunkDecoder::MaxOutput(uint64_t size) const {
  if (encoding_ == cTextEncAnsi) return size * 3 + 16;
  return size / 2 * 3 + 3;
}

size_t ChunkDecoder::Decode(std::string_view bytes, bool last, std::string& utf8) {
  switch (encoding_) {
    case cTextEncUtf16LE:
    case cTextEncUtf16BE:
      return DecodeUtf16(bytes, encoding_ == cTextEncUtf16BE, last, utf8);
    case cTextEncAnsi: {
      size_t used = bytes.size();
      if (!last && IsDoubleBytePage(converter_->Page())) {
        // A double-byte character never holds CR or LF: cut after the last
        // of them so no character is split.
        used = bytes.find_last_of("\r\n");
        used = used == std::string_view::npos ? 0 : used + 1;
      }
      converter_->Decode(bytes.substr(0, used), utf8);
      return used;
    }
    case cTextEncUtf8:
      utf8.append(bytes);
      return bytes.size();
    default:
      throw std::runtime_error("Unknown enc value");
  }
}

TextEncoder::TextEncoder(TKwTextEncoding encoding, std::string_view codePageName) : encoding_(encoding) {
  CheckEncoding(encoding);
  if (encoding == cTextEncAnsi) converter_ = MakeAnsiConverter(codePageName);
}

TextEncoder::~TextEncoder() = default;

void TextEncoder::Append(std::string_view utf8, bool atEnd) {
  switch (encoding_) {
    case cTextEncUtf8:
      Out.append(utf8);
      break;
    case cTextEncAnsi:
      Lost += converter_->Encode(utf8, Out);
      break;
    case cTextEncUtf16LE:
    case cTextEncUtf16BE: {
      const bool be = encoding_ == cTextEncUtf16BE;
      size_t ascii = 0;
      while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80) ++ascii;
      if (ascii == utf8.size()) {  // most lines: no decoding needed
        size_t start = Out.size();
        Out.resize(start + 2 * ascii);
        char* p = Out.data() + start;
        for (char c : utf8) {
          *p++ = be ? '\0' : c;
          *p++ = be ? c : '\0';
        }
        break;
      }
      AppendStoredAsUtf16(utf8, be, atEnd, scratch_, Out);
      break;
    }
    default:
      throw std::runtime_error("Unknown enc value");
  }
}

}  // namespace palimpa
