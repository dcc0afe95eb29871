// Whole-file decoding to UTF-8 and line encoding for saving.
#include "text/text_codec.h"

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

// Appends the UTF-8 form of the whole code units in bytes (the same bytes as
// AppendUtf16ToUtf8 gives) and returns the bytes taken. A high surrogate at
// the very end is left for the next piece unless last.
size_t AppendUtf16Units(std::string_view bytes, bool bigEndian, bool last, std::string& out) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t units = bytes.size() / 2;
  auto unit = [&](size_t i) -> uint32_t {
    const unsigned char* p = s + 2 * i;
    return bigEndian ? uint32_t(p[0] << 8 | p[1]) : uint32_t(p[1] << 8 | p[0]);
  };
  if (!last && units > 0 && unit(units - 1) >= 0xD800 && unit(units - 1) <= 0xDBFF) --units;
  const size_t start = out.size();
  out.resize(start + units * 3);  // at most 3 bytes a unit (4 for a pair)
  char* o = out.data() + start;
  for (size_t i = 0; i < units; ++i) {
    uint32_t c = unit(i);
    if (c < 0x80) {
      *o++ = char(c);
    } else if (c < 0x800) {
      *o++ = char(0xC0 | (c >> 6));
      *o++ = char(0x80 | (c & 0x3F));
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
      uint32_t cp = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
      *o++ = char(0xF0 | (cp >> 18));
      *o++ = char(0x80 | ((cp >> 12) & 0x3F));
      *o++ = char(0x80 | ((cp >> 6) & 0x3F));
      *o++ = char(0x80 | (cp & 0x3F));
    } else if (IsByteEscapeUnit(char16_t(c))) {
      *o++ = char(c - 0xDC00);  // stands for the raw byte
    } else {
      *o++ = char(0xE0 | (c >> 12));
      *o++ = char(0x80 | ((c >> 6) & 0x3F));
      *o++ = char(0x80 | (c & 0x3F));
    }
  }
  out.resize(size_t(o - out.data()));
  return units * 2;
}

}  // namespace

std::string Utf16BytesToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  AppendUtf16Units(bytes, bigEndian, true, out);
  if (bytes.size() % 2) out += "\xEF\xBF\xBD";  // U+FFFD for the lone last byte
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
    case cTextEncUtf16BE: {
      size_t used = AppendUtf16Units(bytes, encoding_ == cTextEncUtf16BE, last, utf8);
      if (last && used < bytes.size()) {
        utf8 += "\xEF\xBF\xBD";  // U+FFFD for the lone last byte
        used = bytes.size();
      }
      return used;
    }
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

void TextEncoder::Append(std::string_view utf8) {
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
      scratch_.clear();
      AppendUtf8ToUtf16(utf8, scratch_);
      size_t start = Out.size();
      Out.resize(start + 2 * scratch_.size());
      char* p = Out.data() + start;
      for (char16_t u : scratch_) {
        *p++ = char(be ? u >> 8 : u & 0xFF);
        *p++ = char(be ? u & 0xFF : u >> 8);
      }
      break;
    }
    default:
      throw std::runtime_error("Unknown enc value");
  }
}

}  // namespace palimpa
