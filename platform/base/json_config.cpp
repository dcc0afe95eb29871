// JSON configuration over RapidJSON: our own path walk over FindMember and
// AddMember (JSON Pointer would read "~" and numbers its own way), member
// order kept with EraseMember, types checked before every Get*, numbers in
// texts parsed without the locale, and the top-level patch that keeps a
// hand-edited file's comments.
#include "platform/base/json_config.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

// A wrong-type access is a bug of this file; make it an exception instead of
// the library's assert (or nothing at all in release builds). This file is
// the only one that includes RapidJSON.
#define RAPIDJSON_ASSERT(x)                               \
  do {                                                    \
    if (!(x)) throw std::logic_error("JSON access: " #x); \
  } while (0)
// Must be defined before the RapidJSON headers are included, since they test it while being read.
#define RAPIDJSON_HAS_STDSTRING 1
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/base/ascii_text.h"
#include "platform/base/file_access.h"

namespace palimpa {

namespace {

using Value = rapidjson::Value;
using Document = rapidjson::Document;

// The iterative parser keeps nesting off the call stack. That is needed because ParseObject can
// measure the depth only once the whole text has been parsed.
constexpr unsigned kParseFlags =
    rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag | rapidjson::kParseIterativeFlag;
// Writing and comparing walk the tree recursively; no settings file nests
// anywhere near this deep, so a deeper one is refused as damaged rather than
// risking the stack later.
constexpr int kMaxDepth = 512;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Refers to the characters of AName without copying them, so the result must not outlive it. Good
// for lookups and for writing out; a name that stays in the document is copied, as Make does.
Value NameRef(const std::string& AName) {
  return Value(rapidjson::StringRef(AName.data(), static_cast<rapidjson::SizeType>(AName.size())));
}

std::string_view TrimAscii(std::string_view S) {
  while (!S.empty() && (S.front() == ' ' || S.front() == '\t' || S.front() == '\r' || S.front() == '\n'))
    S.remove_prefix(1);
  while (!S.empty() && (S.back() == ' ' || S.back() == '\t' || S.back() == '\r' || S.back() == '\n'))
    S.remove_suffix(1);
  return S;
}

// The whole trimmed text must be one decimal number that fits: " 12 " is 12, while "12a", "1.5"
// and a number too large give nothing.
std::optional<int64_t> ParseInt64Text(std::string_view S) {
  S = TrimAscii(S);
  // from_chars does not take a leading plus sign itself.
  if (!S.empty() && S.front() == '+') S.remove_prefix(1);
  int64_t r = 0;
  auto [end, ec] = std::from_chars(S.data(), S.data() + S.size(), r);
  if (ec != std::errc() || end != S.data() + S.size() || S.empty()) return std::nullopt;
  return r;
}

std::optional<double> ParseDoubleText(std::string_view S) {
  S = TrimAscii(S);
  if (!S.empty() && S.front() == '+') S.remove_prefix(1);
  double r = 0;
  auto [end, ec] = std::from_chars(S.data(), S.data() + S.size(), r);
  // from_chars also reads "inf" and "nan"; the isfinite test turns those down.
  if (ec != std::errc() || end != S.data() + S.size() || S.empty() || !std::isfinite(r)) return std::nullopt;
  return r;
}

// The shortest text that reads back as the same number, without the locale: 0.1 gives "0.1" and
// 12.0 gives "12".
std::string DoubleText(double D) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, D);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

// Depth of the deepest array or object, walked without recursion.
int MaxDepth(const Value& ARoot) {
  // The root counts as level 1, so {"a":[1]} has depth 2; plain values add no level.
  std::vector<std::pair<const Value*, int>> stack{{&ARoot, 1}};
  int deepest = 0;
  while (!stack.empty()) {
    auto [v, d] = stack.back();
    stack.pop_back();
    if (!v->IsObject() && !v->IsArray()) continue;
    deepest = std::max(deepest, d);
    // Stops at the first level beyond the limit, so a larger result says only that the limit is
    // passed, not by how much.
    if (deepest > kMaxDepth) return deepest;
    if (v->IsObject())
      for (auto it = v->MemberBegin(); it != v->MemberEnd(); ++it) stack.emplace_back(&it->value, d + 1);
    else
      for (auto it = v->Begin(); it != v->End(); ++it) stack.emplace_back(&*it, d + 1);
  }
  return deepest;
}

// "line L, column C" of a byte offset: lines counted at LF, CR LF and lone
// CR, columns in characters from 1.
std::string LineColumnText(std::string_view AText, size_t AOffset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < AOffset && i < AText.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(AText[i]);
    if (c == '\n' || (c == '\r' && (i + 1 >= AText.size() || AText[i + 1] != '\n'))) {
      ++line;
      column = 1;
    } else if (c != '\r' && (c & 0xC0) != 0x80) {
      // UTF-8 continuation bytes (10xxxxxx) are not counted, so a character of several bytes is
      // one column.
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Both are declared ahead because ParseObject uses them, while their definitions need the scanner
// functions further down.
size_t FindHugeNumber(std::string_view AText);
bool HasInfinity(const Value& ARoot);

// Parses into ADoc; returns the error text or empty.
std::string ParseObject(std::string_view AText, Document& ADoc) {
  // The length is passed along, so AText needs no closing NUL.
  ADoc.Parse<kParseFlags>(AText.data(), AText.size());
  if (ADoc.HasParseError())
    return LineColumnText(AText, ADoc.GetErrorOffset()) + ": " + rapidjson::GetParseError_En(ADoc.GetParseError());
  if (!ADoc.IsObject()) return LineColumnText(AText, 0) + ": the top level is not an object";
  if (MaxDepth(ADoc) > kMaxDepth)
    return LineColumnText(AText, 0) + ": nested deeper than " + std::to_string(kMaxDepth) + " levels";
  // The parser reads 1e999 as infinity, which no JSON text can hold: such a
  // file could never be written back.
  if (HasInfinity(ADoc)) {
    // The parsed tree holds no text positions, so the text is scanned again to find where the
    // number stands.
    const size_t at = FindHugeNumber(AText);
    return LineColumnText(AText, at == std::string::npos ? 0 : at) + ": Number too big to be stored in double.";
  }
  return {};
}

// One line without blanks between the parts. PatchedText uses it for values and for quoting and
// escaping names.
std::string CompactText(const Value& AValue) {
  rapidjson::StringBuffer buf;
  rapidjson::Writer<rapidjson::StringBuffer> w(buf);
  AValue.Accept(w);
  return std::string(buf.GetString(), buf.GetSize());
}

// ---- A scanner of the top level of a JSON text with comments, for patching ----

struct TTopMember {
  // Escapes are already decoded here, so the name compares directly with those in FPatchNames.
  std::string Name;
  // Byte offsets into the scanned text, the end exclusive. An edit of that text makes them stale.
  size_t ValueBegin = 0, ValueEnd = 0;
};

struct TTopScan {
  size_t Open = 0;  // the root's "{"
  std::vector<TTopMember> Members;
};

constexpr size_t npos = std::string::npos;

// Past blanks and comments; npos at an unterminated comment.
size_t SkipBlanks(std::string_view S, size_t P) {
  while (P < S.size()) {
    const char c = S[P];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++P;
    } else if (c == '/' && P + 1 < S.size() && S[P + 1] == '/') {
      // Stops at the line end, which the next round skips as a blank. A comment running to the end
      // of the text ends there too.
      P = S.find_first_of("\r\n", P);
      if (P == npos) return S.size();
    } else if (c == '/' && P + 1 < S.size() && S[P + 1] == '*') {
      const size_t e = S.find("*/", P + 2);
      if (e == npos) return npos;
      P = e + 2;
    } else {
      break;
    }
  }
  return P;
}

// Expects a code point up to 0x10FFFF that is no surrogate; SkipString sees to both. 0xE9 gives C3
// A9, and 0x1F600 gives F0 9F 98 80.
void AppendUtf8(std::string& AOut, uint32_t ACode) {
  if (ACode < 0x80) {
    AOut += char(ACode);
  } else if (ACode < 0x800) {
    AOut += char(0xC0 | (ACode >> 6));
    AOut += char(0x80 | (ACode & 0x3F));
  } else if (ACode < 0x10000) {
    AOut += char(0xE0 | (ACode >> 12));
    AOut += char(0x80 | ((ACode >> 6) & 0x3F));
    AOut += char(0x80 | (ACode & 0x3F));
  } else {
    AOut += char(0xF0 | (ACode >> 18));
    AOut += char(0x80 | ((ACode >> 12) & 0x3F));
    AOut += char(0x80 | ((ACode >> 6) & 0x3F));
    AOut += char(0x80 | (ACode & 0x3F));
  }
}

// P at the opening quote; returns the position after the closing one, or
// npos. Fills ADecoded when given (an escape it cannot decode gives npos).
size_t SkipString(std::string_view S, size_t P, std::string* ADecoded) {
  ++P;
  while (P < S.size()) {
    const char c = S[P];
    if (c == '"') return P + 1;
    if (c != '\\') {
      // Bytes are copied as they are, which carries UTF-8 through: none of its multi-byte
      // sequences contains a quote or a backslash byte.
      if (ADecoded) *ADecoded += c;
      ++P;
      continue;
    }
    if (P + 1 >= S.size()) return npos;
    const char e = S[P + 1];
    P += 2;
    if (!ADecoded) continue;
    switch (e) {
      case '"':
        *ADecoded += '"';
        break;
      case '\\':
        *ADecoded += '\\';
        break;
      case '/':
        *ADecoded += '/';
        break;
      case 'b':
        *ADecoded += '\b';
        break;
      case 'f':
        *ADecoded += '\f';
        break;
      case 'n':
        *ADecoded += '\n';
        break;
      case 'r':
        *ADecoded += '\r';
        break;
      case 't':
        *ADecoded += '\t';
        break;
      case 'u': {
        // Reads four hex digits at At into AOut; false when the text ends too early or another
        // character stands there.
        auto hex4 = [&](size_t At, uint32_t& AOut) {
          if (At + 4 > S.size()) return false;
          AOut = 0;
          for (size_t i = At; i < At + 4; ++i) {
            const char h = S[i];
            AOut <<= 4;
            if (h >= '0' && h <= '9')
              AOut |= uint32_t(h - '0');
            else if (h >= 'a' && h <= 'f')
              AOut |= uint32_t(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
              AOut |= uint32_t(h - 'A' + 10);
            else
              return false;
          }
          return true;
        };
        uint32_t code = 0;
        if (!hex4(P, code)) return npos;
        P += 4;
        if (code >= 0xD800 && code <= 0xDBFF) {
          uint32_t low = 0;
          if (P + 6 > S.size() || S[P] != '\\' || S[P + 1] != 'u' || !hex4(P + 2, low) || low < 0xDC00 || low > 0xDFFF)
            return npos;
          P += 6;
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
          return npos;
        }
        AppendUtf8(*ADecoded, code);
        break;
      }
      default:
        return npos;
    }
  }
  return npos;
}

// P at the first character of a value; returns the position after it.
size_t SkipValue(std::string_view S, size_t P) {
  if (P >= S.size()) return npos;
  if (S[P] == '"') return SkipString(S, P, nullptr);
  if (S[P] != '{' && S[P] != '[') {
    const size_t e = S.find_first_of(",}] \t\r\n/", P);
    return e == npos ? S.size() : e;
  }
  // Both kinds of bracket share one counter and are not matched by kind. That is enough because
  // PatchedText starts from text that has been parsed or written by this class, and parses its
  // result again.
  int depth = 0;
  while (P < S.size()) {
    const char c = S[P];
    if (c == '"') {
      // Strings are jumped whole, so brackets inside them do not count.
      P = SkipString(S, P, nullptr);
      if (P == npos) return npos;
      continue;
    }
    if (c == '/') {
      // Comments are jumped for the same reason. A "/" that starts none leaves q equal to P and is
      // stepped over below.
      const size_t q = SkipBlanks(S, P);
      if (q == npos) return npos;
      if (q != P) {
        P = q;
        continue;
      }
    }
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') {
      // The first bracket raises the depth to 1, so 0 is reached at its partner: [1,{"a":2}] runs
      // through 1, 2, 1, 0.
      if (--depth == 0) return P + 1;
    }
    ++P;
  }
  return npos;
}

// Walks with a stack of its own, as MaxDepth does. Only doubles are tested, since integers cannot
// be infinite.
bool HasInfinity(const Value& ARoot) {
  std::vector<const Value*> stack{&ARoot};
  while (!stack.empty()) {
    const Value* v = stack.back();
    stack.pop_back();
    if (v->IsDouble() && !std::isfinite(v->GetDouble())) return true;
    if (v->IsObject())
      for (auto it = v->MemberBegin(); it != v->MemberEnd(); ++it) stack.push_back(&it->value);
    else if (v->IsArray())
      for (auto it = v->Begin(); it != v->End(); ++it) stack.push_back(&*it);
  }
  return false;
}

// The offset of the first number outside strings and comments whose value
// is beyond the range of a double.
size_t FindHugeNumber(std::string_view S) {
  size_t p = 0;
  while (p < S.size()) {
    const size_t q = SkipBlanks(S, p);
    if (q == npos) return npos;
    if (q != p) {
      p = q;
      continue;
    }
    const char c = S[p];
    if (c == '"') {
      // Digits inside strings are no numbers, so the whole string is passed over.
      p = SkipString(S, p, nullptr);
      if (p == npos) return npos;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      // find_first_of gives npos when the number ends the text; min turns that into the text's
      // length.
      const size_t e = std::min(S.find_first_of(",}] \t\r\n/", p), S.size());
      double d = 0;
      const std::string_view token = S.substr(p, e - p);
      const auto r = std::from_chars(token.data(), token.data() + token.size(), d);
      // Out of range upwards, not a tiny number rounded to zero.
      const size_t exp = token.find_first_of("eE");
      // A minus sign after the exponent letter marks the small side: "1e999" is reported, "1e-999"
      // is not.
      const bool tiny = exp != std::string_view::npos && exp + 1 < token.size() && token[exp + 1] == '-';
      if (r.ec == std::errc::result_out_of_range && !tiny) return p;
      p = e;
    } else {
      ++p;
    }
  }
  return npos;
}

// Records name and value range of each member of the root object, in text order; what lies inside
// the values is only skipped. An empty result makes PatchedText give up, and the file is then
// written from the tree.
std::optional<TTopScan> ScanTopLevel(std::string_view S) {
  TTopScan r;
  size_t p = SkipBlanks(S, 0);
  if (p == npos || p >= S.size() || S[p] != '{') return std::nullopt;
  r.Open = p++;
  for (;;) {
    p = SkipBlanks(S, p);
    if (p == npos || p >= S.size()) return std::nullopt;
    // Also reached right after a comma, which is how a trailing comma is accepted.
    if (S[p] == '}') return r;
    if (S[p] != '"') return std::nullopt;
    TTopMember m;
    p = SkipString(S, p, &m.Name);
    if (p == npos) return std::nullopt;
    p = SkipBlanks(S, p);
    if (p == npos || p >= S.size() || S[p] != ':') return std::nullopt;
    p = SkipBlanks(S, p + 1);
    if (p == npos) return std::nullopt;
    m.ValueBegin = p;
    p = SkipValue(S, p);
    if (p == npos) return std::nullopt;
    // Directly behind the value, before blanks, comments or a comma, so a new member can be
    // inserted there.
    m.ValueEnd = p;
    r.Members.push_back(std::move(m));
    p = SkipBlanks(S, p);
    if (p == npos || p >= S.size()) return std::nullopt;
    // A comma is consumed here; a "}" is left for the top of the loop, which returns on it.
    if (S[p] == ',')
      ++p;
    else if (S[p] != '}')
      return std::nullopt;
  }
}

}  // namespace

// ---- TJsonKey ----

TJsonKey::TJsonKey(std::string_view APath) {
  size_t start = 0;
  // Empty parts are dropped, so "/a//b/" gives "a" and "b", and "" gives no names. For "a/b" start
  // takes the values 0, 2 and 4, and 4 ends the loop.
  while (start <= APath.size()) {
    size_t slash = APath.find('/', start);
    if (slash == std::string_view::npos) slash = APath.size();
    if (slash > start) FNames.emplace_back(APath.substr(start, slash - start));
    start = slash + 1;
  }
}

// Names are taken whole, without splitting, so a name may contain "/". PatchedText depends on this
// for its single names.
TJsonKey TJsonKey::Members(std::initializer_list<std::string_view> ANames) {
  TJsonKey k;
  for (auto n : ANames) k.FNames.emplace_back(n);
  return k;
}

// Returns a longer copy; this key stays as it is. AName is one name and is not split at "/".
TJsonKey TJsonKey::Child(std::string_view AName) const {
  TJsonKey k = *this;
  k.FNames.emplace_back(AName);
  return k;
}

// ---- TJsonConfig ----

struct TJsonConfig::TImpl {
  Document Doc;
  // The root is an object from here on: LoadText swaps in only what ParseObject accepted, and Make
  // hands out nothing for the empty key.
  TImpl() { Doc.SetObject(); }

  // The value at the first ACount names of the key, or null.
  template <class TValue>
  static TValue* Walk(TValue* ARoot, const TJsonKey& AKey, size_t ACount) {
    TValue* v = ARoot;
    for (size_t i = 0; i < ACount; ++i) {
      // A plain value or an array in the middle of the path means the key is absent. With ACount 0
      // the root itself is returned.
      if (!v->IsObject()) return nullptr;
      auto it = v->FindMember(NameRef(AKey.Names()[i]));
      if (it == v->MemberEnd()) return nullptr;
      v = &it->value;
    }
    return v;
  }
  // The empty key finds the root, which is why most of the readers test for it before calling.
  const Value* Find(const TJsonKey& AKey) const {
    return Walk(static_cast<const Value*>(&Doc), AKey, AKey.Names().size());
  }

  // The value at the key, made on the way; null for the empty key.
  Value* Make(const TJsonKey& AKey) {
    if (AKey.Names().empty()) return nullptr;
    auto& alloc = Doc.GetAllocator();
    Value* v = &Doc;
    for (const std::string& name : AKey.Names()) {
      // A value of another type on the way is replaced: with "a" holding 5, making "a/b" drops the
      // 5. A member just added as null becomes an object here as well.
      if (!v->IsObject()) v->SetObject();
      auto it = v->FindMember(NameRef(name));
      if (it == v->MemberEnd()) {
        // The name is copied into the document's allocator, because the key may be gone long
        // before the document.
        Value n(name.data(), static_cast<rapidjson::SizeType>(name.size()), alloc);
        v->AddMember(n, Value(rapidjson::kNullType), alloc);
        // AddMember appends and may move the members in memory, so the new one is fetched again as
        // the last.
        v = &(v->MemberEnd() - 1)->value;
      } else {
        v = &it->value;
      }
    }
    return v;
  }
};

TJsonConfig::TJsonConfig() : FImpl(std::make_unique<TImpl>()) {}
// Defined here, where TImpl is complete, as its deletion requires.
TJsonConfig::~TJsonConfig() = default;
TJsonConfig::TJsonConfig(TJsonConfig&&) noexcept = default;
TJsonConfig& TJsonConfig::operator=(TJsonConfig&&) noexcept = default;

void TJsonConfig::LoadFile(const std::string& APath) {
  std::string text;
  struct stat st;
  // Only ENOENT counts as missing; after another stat error the read is tried and reports the
  // failure.
  if (::stat(APath.c_str(), &st) != 0 && errno == ENOENT) {
    *this = TJsonConfig();  // missing: an empty object
    return;
  }
  try {
    text = ReadWholeFile(APath);
  } catch (const FileError& e) {
    // Unreadable is not missing: such a file must not be replaced.
    *this = TJsonConfig();
    // This state makes SaveText throw, with FError quoted in its message.
    FState = TJsonState::Invalid;
    FError = e.what();
    return;
  }
  // Sets its own state, except for blank text, where it returns early; the next line covers that
  // case.
  LoadText(text);
  if (FState == TJsonState::Missing) FState = TJsonState::Loaded;  // an empty file exists
}

void TJsonConfig::LoadText(std::string_view AText) {
  *this = TJsonConfig();
  std::string_view body = AText;
  if (body.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    // Remembered so that SaveText can put the mark back. Offsets and columns in errors count from
    // behind it.
    FSourceBom = true;
    body.remove_prefix(kUtf8Bom.size());
  }
  if (TrimAscii(body).empty()) return;  // nothing to lose: an empty object
  FState = TJsonState::Loaded;
  // Either byte order of the UTF-16 mark is caught before parsing. FE and FF never occur in UTF-8,
  // so no valid file is turned away.
  if (body.size() >= 2 && ((body[0] == '\xFF' && body[1] == '\xFE') || (body[0] == '\xFE' && body[1] == '\xFF'))) {
    FState = TJsonState::Invalid;
    FError = "line 1, column 1: the file is UTF-16 text; settings files are read as UTF-8";
    return;
  }
  // Parsed into a document of its own, so that after an error the configuration still holds its
  // empty object.
  Document doc;
  FError = ParseObject(body, doc);
  if (!FError.empty()) {
    FState = TJsonState::Invalid;
    return;
  }
  // Swaps the values together with the allocator that owns their memory.
  FImpl->Doc.Swap(doc);
  // Kept without the byte-order mark as the base for PatchedText; the comments survive only in
  // this text, not in the tree.
  FSource.assign(body);
}

// A member holding null exists too, although the Read methods return nothing for it.
bool TJsonConfig::Exists(const TJsonKey& AKey) const { return !AKey.Names().empty() && FImpl->Find(AKey); }

bool TJsonConfig::IsObject(const TJsonKey& AKey) const {
  const Value* v = FImpl->Find(AKey);
  return v && v->IsObject();
}

// Numbers and booleans are turned into text; null, arrays and objects give nothing.
std::optional<std::string> TJsonConfig::ReadString(const TJsonKey& AKey) const {
  const Value* v = AKey.Names().empty() ? nullptr : FImpl->Find(AKey);
  if (!v) return std::nullopt;
  if (v->IsString()) return std::string(v->GetString(), v->GetStringLength());
  if (v->IsInt64()) return std::to_string(v->GetInt64());
  // Reached for integers above INT64_MAX, which IsInt64 has turned down.
  if (v->IsUint64()) return std::to_string(v->GetUint64());
  if (v->IsDouble()) return DoubleText(v->GetDouble());
  if (v->IsBool()) return std::string(v->GetBool() ? "true" : "false");
  return std::nullopt;
}

std::optional<int64_t> TJsonConfig::ReadInt64(const TJsonKey& AKey) const {
  const Value* v = AKey.Names().empty() ? nullptr : FImpl->Find(AKey);
  if (!v) return std::nullopt;
  if (v->IsInt64()) return v->GetInt64();
  if (v->IsDouble()) {
    // The limits of 9.2e18 lie just inside the int64_t range, so the cast below cannot overflow.
    const double d = v->GetDouble();
    // 12.0 is the number 12; 12.5 is no integer.
    if (std::isfinite(d) && d == std::floor(d) && d >= -9.2e18 && d <= 9.2e18) return static_cast<int64_t>(d);
    return std::nullopt;
  }
  if (v->IsString()) return ParseInt64Text(std::string_view(v->GetString(), v->GetStringLength()));
  return std::nullopt;
}

// Numbers are true unless zero, so 0.5 is true. Among texts "true", "false" and whole numbers
// count: "2" is true, "0.5" gives nothing.
std::optional<bool> TJsonConfig::ReadBool(const TJsonKey& AKey) const {
  const Value* v = AKey.Names().empty() ? nullptr : FImpl->Find(AKey);
  if (!v) return std::nullopt;
  if (v->IsBool()) return v->GetBool();
  if (v->IsNumber()) return v->GetDouble() != 0;
  if (v->IsString()) {
    const std::string_view s = TrimAscii(std::string_view(v->GetString(), v->GetStringLength()));
    if (SameTextAscii(s, "true")) return true;
    if (SameTextAscii(s, "false")) return false;
    if (auto n = ParseInt64Text(s)) return *n != 0;
  }
  return std::nullopt;
}

std::optional<double> TJsonConfig::ReadDouble(const TJsonKey& AKey) const {
  const Value* v = AKey.Names().empty() ? nullptr : FImpl->Find(AKey);
  if (!v) return std::nullopt;
  if (v->IsNumber()) return v->GetDouble();
  if (v->IsString()) return ParseDoubleText(std::string_view(v->GetString(), v->GetStringLength()));
  return std::nullopt;
}

std::string TJsonConfig::GetString(const TJsonKey& AKey, std::string_view ADefault) const {
  auto v = ReadString(AKey);
  return v ? *v : std::string(ADefault);
}

int32_t TJsonConfig::GetInt(const TJsonKey& AKey, int32_t ADefault) const {
  auto v = ReadInt64(AKey);
  // A value outside 32 bits is not clipped: 3000000000 gives ADefault.
  if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) return ADefault;
  return static_cast<int32_t>(*v);
}

int64_t TJsonConfig::GetInt64(const TJsonKey& AKey, int64_t ADefault) const {
  return ReadInt64(AKey).value_or(ADefault);
}

bool TJsonConfig::GetBool(const TJsonKey& AKey, bool ADefault) const { return ReadBool(AKey).value_or(ADefault); }

double TJsonConfig::GetDouble(const TJsonKey& AKey, double ADefault) const {
  return ReadDouble(AKey).value_or(ADefault);
}

std::vector<std::string> TJsonConfig::GetStringList(const TJsonKey& AKey) const {
  std::vector<std::string> r;
  const Value* v = AKey.Names().empty() ? nullptr : FImpl->Find(AKey);
  if (!v || !v->IsArray()) return r;
  // Null, arrays and objects among the elements are left out, so an index in the result may differ
  // from the one in the file.
  for (auto it = v->Begin(); it != v->End(); ++it) {
    if (it->IsString())
      r.emplace_back(it->GetString(), it->GetStringLength());
    else if (it->IsInt64())
      r.push_back(std::to_string(it->GetInt64()));
    else if (it->IsUint64())
      r.push_back(std::to_string(it->GetUint64()));
    else if (it->IsDouble())
      r.push_back(DoubleText(it->GetDouble()));
    else if (it->IsBool())
      r.emplace_back(it->GetBool() ? "true" : "false");
  }
  return r;
}

// The empty key lists the members of the root.
std::vector<std::string> TJsonConfig::MemberNames(const TJsonKey& AKey) const {
  std::vector<std::string> r;
  const Value* v = FImpl->Find(AKey);
  if (!v || !v->IsObject()) return r;
  for (auto it = v->MemberBegin(); it != v->MemberEnd(); ++it)
    r.emplace_back(it->name.GetString(), it->name.GetStringLength());
  return r;
}

// Decides how the next save can work. Plain values at the top level are collected by name for
// PatchedText; a list, a deletion or a deeper key rules patching out until the file has been
// saved.
void TJsonConfig::MarkChanged(const TJsonKey& AKey, bool APlainValue) {
  FModified = true;
  if (AKey.Names().size() == 1 && APlainValue) {
    const std::string& name = AKey.Names()[0];
    if (std::find(FPatchNames.begin(), FPatchNames.end(), name) == FPatchNames.end()) FPatchNames.push_back(name);
  } else {
    FPatchPossible = false;
  }
}

void TJsonConfig::SetString(const TJsonKey& AKey, std::string_view AValue) {
  Value* v = FImpl->Make(AKey);
  if (!v) return;
  // Passing the allocator makes the document copy the text, so AValue need not live on.
  v->SetString(AValue.data(), static_cast<rapidjson::SizeType>(AValue.size()), FImpl->Doc.GetAllocator());
  MarkChanged(AKey, true);
}

void TJsonConfig::SetInt(const TJsonKey& AKey, int64_t AValue) {
  Value* v = FImpl->Make(AKey);
  if (!v) return;
  v->SetInt64(AValue);
  MarkChanged(AKey, true);
}

void TJsonConfig::SetBool(const TJsonKey& AKey, bool AValue) {
  Value* v = FImpl->Make(AKey);
  if (!v) return;
  v->SetBool(AValue);
  MarkChanged(AKey, true);
}

void TJsonConfig::SetDouble(const TJsonKey& AKey, double AValue) {
  Value* v = FImpl->Make(AKey);
  if (!v) return;
  // JSON has no form for infinity or NaN, so null is stored and ReadDouble then finds no number.
  if (std::isfinite(AValue))
    v->SetDouble(AValue);
  else
    v->SetNull();
  MarkChanged(AKey, true);
}

void TJsonConfig::SetStringList(const TJsonKey& AKey, const std::vector<std::string>& AValue) {
  Value* v = FImpl->Make(AKey);
  if (!v) return;
  auto& alloc = FImpl->Doc.GetAllocator();
  // Drops the old value, so the list replaces it and is not appended to it.
  v->SetArray();
  for (const std::string& s : AValue)
    v->PushBack(Value(s.data(), static_cast<rapidjson::SizeType>(s.size()), alloc), alloc);
  MarkChanged(AKey, false);
}

bool TJsonConfig::Delete(const TJsonKey& AKey) {
  // Must come first: with no names, size() - 1 below would wrap around to a huge count.
  if (AKey.Names().empty()) return false;
  Value* parent = TImpl::Walk(static_cast<Value*>(&FImpl->Doc), AKey, AKey.Names().size() - 1);
  if (!parent || !parent->IsObject()) return false;
  auto it = parent->FindMember(NameRef(AKey.Names().back()));
  if (it == parent->MemberEnd()) return false;
  parent->EraseMember(it);
  // PatchedText can replace or add a member but not remove one, so a deletion forces a full
  // rewrite.
  MarkChanged(AKey, false);
  return true;
}

// Written from the tree alone, so comments and layout of the loaded text are not in it.
std::string TJsonConfig::ToText() const {
  rapidjson::StringBuffer buf;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buf);
  w.SetIndent(' ', 2);
  w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
  FImpl->Doc.Accept(w);
  return std::string(buf.GetString(), buf.GetSize()) + "\n";
}

// Edits the loaded text in place for the names in FPatchNames. An empty result means it cannot be
// done, and SaveText then uses ToText.
std::string TJsonConfig::PatchedText() const {
  if (!FPatchPossible || FSource.empty() || FState != TJsonState::Loaded) return {};
  std::string text = FSource;
  for (const std::string& name : FPatchNames) {
    const Value* v = FImpl->Find(TJsonKey::Members({name}));
    if (!v) return {};
    const std::string valueText = CompactText(*v);
    // Scanned again for each name, because the edit before it has shifted the offsets.
    auto scan = ScanTopLevel(text);
    if (!scan) return {};
    auto m =
        std::find_if(scan->Members.begin(), scan->Members.end(), [&](const TTopMember& x) { return x.Name == name; });
    if (m != scan->Members.end()) {
      // Only the bytes of the value change: "a": 1, // size becomes "a": 2, // size.
      text.replace(m->ValueBegin, m->ValueEnd - m->ValueBegin, valueText);
      continue;
    }
    const std::string member = CompactText(NameRef(name)) + ": " + valueText;
    // Into an empty object the member goes right behind the "{"; otherwise behind the last value,
    // ahead of a trailing comma, which stays valid: {"a":1,} becomes {"a":1, then "b": 2,} on a
    // new line.
    if (scan->Members.empty())
      text.insert(scan->Open + 1, "\n  " + member);
    else
      text.insert(scan->Members.back().ValueEnd, ",\n  " + member);
  }
  // The patched text must read back as exactly this object: the same
  // members in the same order, the patched ones with their new values.
  Document check;
  // The equal member count also lets the loop below advance both iterators while testing only one
  // for its end.
  if (!ParseObject(text, check).empty() || check.MemberCount() != FImpl->Doc.MemberCount()) return {};
  for (auto a = check.MemberBegin(), b = FImpl->Doc.MemberBegin(); a != check.MemberEnd(); ++a, ++b)
    if (a->name != b->name) return {};
  for (const std::string& name : FPatchNames) {
    auto a = check.FindMember(NameRef(name));
    auto b = FImpl->Doc.FindMember(NameRef(name));
    if (a == check.MemberEnd() || b == FImpl->Doc.MemberEnd() || a->value != b->value) return {};
  }
  return text;
}

std::string TJsonConfig::SaveText() const {
  if (FState == TJsonState::Invalid)
    throw FileError("The file could not be read (" + FError + "), so writing it would lose its content");
  std::string body = PatchedText();
  if (body.empty()) body = ToText();
  // Both ways of building the body leave out the byte-order mark, so it is added here.
  return FSourceBom ? std::string(kUtf8Bom) + body : body;
}

void TJsonConfig::SaveFile(const std::string& APath, const TAtomicWriteOptions& AOptions) {
  std::string text;
  try {
    text = SaveText();
  } catch (const FileError& e) {
    // Thrown again with the path, which SaveText does not know.
    throw FileError("Cannot write \"" + APath + "\": " + e.what());
  }
  // Comes before the state below is touched, so a failed write leaves the changes and the patch
  // names in place for another try.
  AtomicWriteFile(APath, text, AOptions);
  // The text just written becomes the base for the next patch, again without its mark, since the
  // offsets of ScanTopLevel refer to text that starts there.
  FSource = FSourceBom ? text.substr(kUtf8Bom.size()) : text;
  FState = TJsonState::Loaded;
  FModified = false;
  FPatchNames.clear();
  FPatchPossible = true;
}

bool TJsonConfig::SaveIfModified(const std::string& APath, const TAtomicWriteOptions& AOptions) {
  if (!FModified) return false;
  SaveFile(APath, AOptions);
  return true;
}

}  // namespace palimpa
