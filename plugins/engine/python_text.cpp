// Python names.
#include "plugins/engine/python_text.h"

#include <array>

#include "text/char_boundary.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

constexpr std::array<std::string_view, 35> cKeywords = {
    "False", "None",     "True",  "and",    "as",   "assert", "async",  "await",    "break",
    "class", "continue", "def",   "del",    "elif", "else",   "except", "finally",  "for",
    "from",  "global",   "if",    "import", "in",   "is",     "lambda", "nonlocal", "not",
    "or",    "pass",     "raise", "return", "try",  "while",  "with",   "yield"};

}  // namespace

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

}  // namespace palimpa
