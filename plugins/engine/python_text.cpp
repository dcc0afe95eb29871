// Python literals, Python names and plug-in name lists.
#include "plugins/engine/python_text.h"

#include <array>

#include "platform/base/case_map.h"
#include "text/regexpr.h"
#include "text/utf_convert.h"

namespace palimpa::pyhost {

namespace {

void AppendHex(std::string& out, const char* prefix, unsigned value, int digits) {
  static const char hex[] = "0123456789abcdef";
  out += prefix;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(hex[(value >> shift) & 0xF]);
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

constexpr std::array<std::string_view, 35> cKeywords = {
    "False", "None",     "True",  "and",    "as",   "assert", "async",  "await",    "break",
    "class", "continue", "def",   "del",    "elif", "else",   "except", "finally",  "for",
    "from",  "global",   "if",    "import", "in",   "is",     "lambda", "nonlocal", "not",
    "or",    "pass",     "raise", "return", "try",  "while",  "with",   "yield"};

}  // namespace

std::string StrToPythonLiteral(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  size_t plain = 0;  // start of the run of characters copied as they are
  auto flush = [&](size_t upTo) {
    if (upTo > plain) AppendUtf16ToUtf8(text.substr(plain, upTo - plain), out);
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ++i;  // a pair is one plain character
      continue;
    }
    const bool lone = IsHighSurrogate(c) || IsLowSurrogate(c);
    if (c >= 0x20 && c != 0x7F && c != u'\\' && c != u'"' && !lone) continue;
    flush(i);
    plain = i + 1;
    switch (c) {
      case u'\\':
        out += "\\\\";
        break;
      case u'"':
        out += "\"+'\"'+\"";
        break;
      case u'\n':
        out += "\\n";
        break;
      case u'\r':
        out += "\\r";
        break;
      case u'\t':
        out += "\\t";
        break;
      default:
        AppendHex(out, lone ? "\\u" : "\\x", c, lone ? 4 : 2);
    }
  }
  flush(text.size());
  out.push_back('"');
  return out;
}

std::string StrToPythonLiteral(std::string_view utf8) { return StrToPythonLiteral(Utf8ToUtf16(utf8)); }

bool IsPythonIdentifier(std::string_view name) {
  if (name.empty()) return false;
  for (std::string_view k : cKeywords)
    if (name == k) return false;
  const std::u16string wide = Utf8ToUtf16(name);
  for (size_t i = 0; i < wide.size(); ++i) {
    const char16_t c = wide[i];
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    const bool digit = c >= u'0' && c <= u'9';
    // Non-ASCII characters are left to the interpreter to judge: none of them
    // can end a name in Python source, so they cannot change what it runs.
    // Lone surrogates stand for bytes that are not UTF-8.
    const bool other = c >= 0x80 && !IsLowSurrogate(c) && !IsHighSurrogate(c);
    const bool pair = IsHighSurrogate(c) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1]);
    if (pair) {
      ++i;
      continue;
    }
    if (!(letter || other || (digit && i > 0))) return false;
  }
  return true;
}

bool IsNameInListOrRegex(std::string_view name, std::string_view list) {
  if (list.empty()) return true;
  if (name.empty()) return false;
  constexpr std::string_view cRegexPrefix = "regex:";
  const std::u16string wideName = Utf8ToUtf16(name);
  if (list.substr(0, cRegexPrefix.size()) == cRegexPrefix) {
    try {
      TKwRegExpr re;
      re.SetExpression(Utf8ToUtf16(list.substr(cRegexPrefix.size())));
      re.SetModifier(1, false);  // i: case-sensitive
      re.SetModifier(3, false);  // s: "." stops at line breaks
      if (!re.Exec(wideName)) return false;
      return re.GetMatchPos(0) == 1 && static_cast<size_t>(re.GetMatchLen(0)) == wideName.size();
    } catch (const EKwRegExpr&) {
      return false;  // a bad expression matches nothing
    }
  }
  const std::u16string needle = u"," + ToLowerCase(wideName) + u",";
  const std::u16string hay = u"," + ToLowerCase(Utf8ToUtf16(list)) + u",";
  return hay.find(needle) != std::u16string::npos;
}

}  // namespace palimpa::pyhost
