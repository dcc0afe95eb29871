// Whole-file decoding to UTF-8 and line encoding for saving.
#include "text/text_codec.h"

#include <stdexcept>

#include "platform/base/ansi_code_page.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// UTF-16 units converted per step: bounds the scratch copy.
constexpr size_t cUnitsPerStep = 1 << 16;

}  // namespace

std::string_view ByteOrderMark(TKwTextEncoding encoding) {
  switch (encoding) {
    case cTextEncUtf8: return "\xEF\xBB\xBF";
    case cTextEncUtf16LE: return "\xFF\xFE";
    case cTextEncUtf16BE: return "\xFE\xFF";
    default: return {};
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

std::string Utf16BytesToUtf8(std::string_view bytes, bool bigEndian) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t units = bytes.size() / 2;
  std::string out;
  out.reserve(units + units / 2 + 3);
  std::u16string scratch;
  size_t i = 0;
  while (i < units) {
    size_t n = std::min(cUnitsPerStep, units - i);
    scratch.resize(n);
    for (size_t k = 0; k < n; ++k) {
      const unsigned char* p = s + 2 * (i + k);
      scratch[k] = bigEndian ? char16_t(p[0] << 8 | p[1]) : char16_t(p[1] << 8 | p[0]);
    }
    // Keep a surrogate pair together: a high surrogate at the end of a step
    // waits for the next step.
    if (i + n < units && scratch[n - 1] >= 0xD800 && scratch[n - 1] <= 0xDBFF) scratch.resize(--n);
    AppendUtf16ToUtf8(scratch, out);
    i += n;
  }
  if (bytes.size() % 2) out += "\xEF\xBF\xBD";  // U+FFFD for the lone last byte
  return out;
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
      scratch_.clear();
      AppendUtf8ToUtf16(utf8, scratch_);
      size_t start = Out.size();
      Out.resize(start + 2 * scratch_.size());
      char* p = Out.data() + start;
      const bool be = encoding_ == cTextEncUtf16BE;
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
