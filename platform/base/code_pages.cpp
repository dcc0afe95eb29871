// Code-page conversion: table lookups for single-byte pages, iconv for the
// double-byte ones.
#include "platform/base/code_pages.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/base/code_page_tables.h"

namespace palimpa {

namespace {

struct NamedPage {
  const char* Name;  // canonical name
  int Number;
};

constexpr NamedPage kNames[] = {
    {"cp437", 437},       {"cp850", 850},   {"cp852", 852},       {"cp866", 866},      {"cp874", 874},
    {"cp932", 932},       {"cp936", 936},   {"cp949", 949},       {"cp950", 950},      {"cp1250", 1250},
    {"cp1251", 1251},     {"cp1252", 1252}, {"cp1253", 1253},     {"cp1254", 1254},    {"cp1255", 1255},
    {"cp1256", 1256},     {"cp1257", 1257}, {"cp1258", 1258},     {"iso88591", 28591}, {"iso88592", 28592},
    {"iso885915", 28605}, {"koi8", 20866},  {"macintosh", 10000},
};

// Other spellings of the same pages.
constexpr NamedPage kAliases[] = {
    {"koi8r", 20866},  {"mac", 10000}, {"macroman", 10000}, {"latin1", 28591}, {"latin2", 28592}, {"latin9", 28605},
    {"shiftjis", 932}, {"sjis", 932},  {"gbk", 936},        {"uhc", 949},      {"big5", 950},
};

const char* IconvName(int page) {
  switch (page) {
    case 932:
      return "CP932";
    case 936:
      return "CP936";
    case 949:
      return "CP949";
    case 950:
      return "CP950";
    default:
      return nullptr;
  }
}

const char16_t* SingleByteTable(int page) {
  for (int i = 0; i < kSingleBytePageCount; ++i)
    if (kSingleBytePages[i].Number == page) return kSingleBytePages[i].ToUnicode;
  return nullptr;
}

std::string Normalize(std::string_view name) {
  std::string s;
  for (char c : name) {
    if (c == '-' || c == '_' || c == ' ') continue;
    s += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
  if (s.starts_with("windows")) s = "cp" + s.substr(7);
  if (s.starts_with("ibm")) s = "cp" + s.substr(3);
  return s;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Length of the valid UTF-8 sequence at s[0..n), or 0 when s does not start
// one (over-long forms, surrogates and values above U+10FFFF are invalid).
size_t DecodeUtf8(const unsigned char* s, size_t n, char32_t* cp) {
  unsigned char b = s[0];
  if (b < 0x80) {
    *cp = b;
    return 1;
  }
  size_t len;
  char32_t v, min;
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2, v = b & 0x1F, min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3, v = b & 0x0F, min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4, v = b & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (n < len) return 0;
  for (size_t i = 1; i < len; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    v = (v << 6) | (s[i] & 0x3F);
  }
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  *cp = v;
  return len;
}

// A byte the page could not decode, kept in the UTF-8 text. Bytes that can
// never start a UTF-8 sequence stay as they are; possible lead bytes
// (C2..F4) could combine with a following kept byte into a valid character,
// so they are written as the encoded escape unit U+DC00 + byte (ED B3 xx),
// which no decoder reads as a character.
void PutRawByte(char*& o, unsigned char b) {
  if (b < 0xC2 || b > 0xF4) {
    *o++ = char(b);
    return;
  }
  char32_t cp = 0xDC00 + b;
  *o++ = char(0xED);
  *o++ = char(0x80 | ((cp >> 6) & 0x3F));
  *o++ = char(0x80 | (cp & 0x3F));
}

// The byte of an escape written by PutRawByte at s, or -1.
int EscapedRawByte(const unsigned char* s, size_t n) {
  if (n < 3 || s[0] != 0xED || s[1] != 0xB3 || s[2] < 0x82 || s[2] > 0xB4) return -1;
  return 0xC0 + (s[2] & 0x3F);
}

// The decoding table of a double-byte page, made from glibc's converter:
// the UTF-8 form of every byte and every pair that is a character. A
// character that encodes back to other bytes is left out: glibc's tables
// (like the pages' own) give some characters two byte forms (cp932: the
// NEC-selected rows ED/EE repeat the IBM rows FA-FC; cp950: F9F9-F9FE and
// F9FA repeat other pairs), a save writes only one of them, and so the
// other is kept as raw bytes, for the file to come back as it was.
struct DoubleByteTable {
  struct Form {
    uint8_t Length = 0;  // 0: no character (or one saved in another form)
    char Utf8[4] = {};
  };
  Form Single[256];     // a byte alone
  Form Pair[256][256];  // a lead byte and a trail byte
  bool IsLead[256] = {};
  bool AsciiSame = true;  // bytes 0..127 are U+0000..U+007F
};

// The bytes iconv makes of in, or empty when it cannot convert all of it.
std::string IconvWhole(iconv_t cd, std::string_view in) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* p = const_cast<char*>(in.data());
  size_t left = in.size();
  char buf[32];
  char* o = buf;
  size_t room = sizeof buf;
  if (iconv(cd, &p, &left, &o, &room) == size_t(-1) || left != 0) return {};
  if (iconv(cd, nullptr, nullptr, &o, &room) == size_t(-1)) return {};
  return std::string(buf, size_t(o - buf));
}

std::unique_ptr<DoubleByteTable> BuildDoubleByteTable(const char* name) {
  auto t = std::make_unique<DoubleByteTable>();
  iconv_t to = iconv_open("UTF-8", name), from = iconv_open(name, "UTF-8");
  if (to != iconv_t(-1) && from != iconv_t(-1)) {
    // Whether bytes are one character that comes back as them.
    auto fill = [&](std::string_view bytes, DoubleByteTable::Form& f) {
      std::string u = IconvWhole(to, bytes);
      if (u.empty() || u.size() > sizeof f.Utf8 || IconvWhole(from, u) != bytes) return false;
      f.Length = uint8_t(u.size());
      std::memcpy(f.Utf8, u.data(), u.size());
      return true;
    };
    for (int b = 0; b < 0x100; ++b) {
      const char one[1] = {char(b)};
      if (fill(std::string_view(one, 1), t->Single[b])) {
        if (b < 0x80 && (t->Single[b].Length != 1 || t->Single[b].Utf8[0] != char(b))) t->AsciiSame = false;
        continue;
      }
      if (b < 0x80) t->AsciiSame = false;
      // Not a character alone: a lead byte where some trail byte makes one.
      for (int trail = 0x30; trail < 0x100; ++trail) {
        const char two[2] = {char(b), char(trail)};
        if (fill(std::string_view(two, 2), t->Pair[b][trail])) t->IsLead[b] = true;
      }
    }
  }
  if (to != iconv_t(-1)) iconv_close(to);
  if (from != iconv_t(-1)) iconv_close(from);
  return t;
}

// Built once per page on first use (some ten thousand conversions), and
// never changed after.
const DoubleByteTable& TableOf(int page) {
  switch (page) {
    case 932: {
      static const std::unique_ptr<DoubleByteTable> t = BuildDoubleByteTable("CP932");
      return *t;
    }
    case 936: {
      static const std::unique_ptr<DoubleByteTable> t = BuildDoubleByteTable("CP936");
      return *t;
    }
    case 949: {
      static const std::unique_ptr<DoubleByteTable> t = BuildDoubleByteTable("CP949");
      return *t;
    }
    default: {
      static const std::unique_ptr<DoubleByteTable> t = BuildDoubleByteTable("CP950");
      return *t;
    }
  }
}

}  // namespace

struct CodePageConverter::SingleByte {
  const char16_t* ToUnicode = nullptr;
  // The UTF-8 form of each byte, and its length (1 to 3).
  char Utf8[256][3] = {};
  uint8_t Utf8Length[256] = {};
  // Code unit -> byte + 1, 0 = none; every table entry is a BMP unit.
  uint16_t FromBmp[0x10000] = {};
  bool AsciiSame = true;  // bytes 0..127 are U+0000..U+007F
};

struct CodePageConverter::DoubleByte {
  const DoubleByteTable* Table = nullptr;  // decoding
  iconv_t FromUtf8 = iconv_t(-1);          // encoding
  ~DoubleByte() {
    if (FromUtf8 != iconv_t(-1)) iconv_close(FromUtf8);
  }
};

int CodePageFromName(std::string_view name) {
  std::string n = Normalize(name);
  for (const auto& p : kNames)
    if (n == p.Name) return p.Number;
  for (const auto& p : kAliases)
    if (n == p.Name) return p.Number;
  return 0;
}

std::string CodePageName(int page) {
  for (const auto& p : kNames)
    if (p.Number == page) return p.Name;
  return {};
}

bool IsCodePageKnown(int page) { return SingleByteTable(page) || IconvName(page); }

bool IsDoubleBytePage(int page) { return IconvName(page) != nullptr; }

CodePageConverter::CodePageConverter(int page) : page_(page) {
  if (const char16_t* table = SingleByteTable(page)) {
    sbcs_ = std::make_unique<SingleByte>();
    sbcs_->ToUnicode = table;
    for (int b = 0; b < 256; ++b) {
      std::string u;
      AppendUtf8(u, table[b]);
      std::memcpy(sbcs_->Utf8[b], u.data(), u.size());
      sbcs_->Utf8Length[b] = uint8_t(u.size());
      sbcs_->FromBmp[table[b]] = uint16_t(b + 1);
      if (b < 0x80 && table[b] != b) sbcs_->AsciiSame = false;
    }
    return;
  }
  const char* name = IconvName(page);
  if (!name) throw std::runtime_error("Unknown code page: " + std::to_string(page));
  dbcs_ = std::make_unique<DoubleByte>();
  dbcs_->FromUtf8 = iconv_open(name, "UTF-8");
  if (dbcs_->FromUtf8 == iconv_t(-1))
    throw std::runtime_error(std::string("Code page converter not available: ") + name + ": " + std::strerror(errno));
  dbcs_->Table = &TableOf(page);
}

CodePageConverter::~CodePageConverter() = default;

void CodePageConverter::Decode(std::string_view bytes, std::string& utf8) {
  if (sbcs_) {
    const SingleByte& t = *sbcs_;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    // Runs of eight ASCII bytes are copied as they are (when the page keeps
    // ASCII); every other byte takes its UTF-8 form from the table.
    auto asciiWord = [&](size_t i, uint64_t& w) {
      if (!t.AsciiSame || i + 8 > n) return false;
      std::memcpy(&w, in + i, 8);
      return (w & 0x8080808080808080u) == 0;
    };
    size_t length = 0;
    for (size_t i = 0; i < n;) {
      uint64_t w;
      if (asciiWord(i, w)) {
        length += 8;
        i += 8;
      } else {
        length += t.Utf8Length[in[i++]];
      }
    }
    size_t start = utf8.size();
    utf8.resize(start + length);
    char* out = utf8.data() + start;
    for (size_t i = 0; i < n;) {
      uint64_t w;
      if (asciiWord(i, w)) {
        std::memcpy(out, &w, 8);
        out += 8;
        i += 8;
      } else {
        unsigned char b = in[i++];
        std::memcpy(out, t.Utf8[b], t.Utf8Length[b]);
        out += t.Utf8Length[b];
      }
    }
    return;
  }
  // Through the table: a lead byte with a trail byte that makes a character
  // is that character; every other byte that is no character alone is kept
  // raw (as are the forms the page would save otherwise).
  const DoubleByteTable& t = *dbcs_->Table;
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  const size_t start = utf8.size();
  utf8.resize(start + n * 4);  // a byte gives at most 4 (a character alone; a kept byte 3)
  char* o = utf8.data() + start;
  for (size_t i = 0; i < n;) {
    const unsigned char b = in[i];
    if (b < 0x80 && t.AsciiSame) {
      *o++ = char(b);
      ++i;
      continue;
    }
    const DoubleByteTable::Form* f = &t.Single[b];
    size_t length = 1;
    if (t.IsLead[b] && i + 1 < n && t.Pair[b][in[i + 1]].Length != 0) {
      f = &t.Pair[b][in[i + 1]];
      length = 2;
    }
    if (f->Length != 0) {
      std::memcpy(o, f->Utf8, f->Length);
      o += f->Length;
    } else {
      for (size_t k = 0; k < length; ++k) PutRawByte(o, in[i + k]);
    }
    i += length;
  }
  utf8.resize(size_t(o - utf8.data()));
}

size_t CodePageConverter::Encode(std::string_view utf8, std::string& bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  size_t lost = 0;
  if (sbcs_) {
    // Never more bytes out than UTF-8 bytes in.
    const size_t start = bytes.size();
    bytes.resize(start + n);
    char* o = bytes.data() + start;
    const uint16_t* from = sbcs_->FromBmp;
    size_t i = 0;
    while (i < n) {
      if (sbcs_->AsciiSame) {
        // Eight ASCII bytes at a time go through unchanged.
        uint64_t w;
        while (i + 8 <= n && (std::memcpy(&w, s + i, 8), (w & 0x8080808080808080u) == 0)) {
          std::memcpy(o, &w, 8);
          o += 8;
          i += 8;
        }
        if (i == n) break;
      }
      if (s[i] < 0x80 && from[s[i]] == s[i] + 1) {
        *o++ = char(s[i++]);
        continue;
      }
      char32_t cp;
      size_t len = DecodeUtf8(s + i, n - i, &cp);
      if (len == 0) {  // a byte kept from loading goes back as it was
        int raw = EscapedRawByte(s + i, n - i);
        *o++ = char(raw >= 0 ? raw : s[i]);
        i += raw >= 0 ? 3 : 1;
        continue;
      }
      i += len;
      uint16_t b = cp < 0x10000 ? from[cp] : 0;
      if (b) {
        *o++ = char(b - 1);
      } else {
        *o++ = '?';
        ++lost;
      }
    }
    bytes.resize(size_t(o - bytes.data()));
    return lost;
  }
  size_t i = 0;
  while (i < n) {
    // The longest run of valid UTF-8 goes through iconv in one call.
    size_t j = i;
    char32_t cp;
    size_t len;
    while (j < n && (len = DecodeUtf8(s + j, n - j, &cp)) != 0) j += len;
    iconv(dbcs_->FromUtf8, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(utf8.data() + i);
    size_t inLeft = j - i;
    while (inLeft > 0) {
      size_t start = bytes.size();
      bytes.resize(start + inLeft * 2 + 16);
      char* out = bytes.data() + start;
      size_t outLeft = bytes.size() - start;
      size_t r = iconv(dbcs_->FromUtf8, &in, &inLeft, &out, &outLeft);
      int err = errno;
      bytes.resize(size_t(out - bytes.data()));
      if (r != size_t(-1)) {
        // iconv may count irreversible conversions here; glibc returns them
        // only with //TRANSLIT, which we do not ask for.
        break;
      }
      if (err == E2BIG) continue;
      // A character the page cannot hold.
      size_t l = DecodeUtf8(reinterpret_cast<const unsigned char*>(in), inLeft, &cp);
      if (l == 0) l = 1;
      in += l;
      inLeft -= l;
      bytes += '?';
      ++lost;
      iconv(dbcs_->FromUtf8, nullptr, nullptr, nullptr, nullptr);
    }
    // Bytes kept from loading go back as they were.
    while (j < n && DecodeUtf8(s + j, n - j, &cp) == 0) {
      int raw = EscapedRawByte(s + j, n - j);
      bytes += char(raw >= 0 ? raw : s[j]);
      j += raw >= 0 ? 3 : 1;
    }
    i = j;
  }
  return lost;
}

}  // namespace palimpa
