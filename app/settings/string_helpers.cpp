// String and list helpers of the application.
#include "app/settings/string_helpers.h"

#include <charconv>

#include "platform/base/ascii_text.h"
#include "platform/base/case_map.h"
#include "platform/base/json_config.h"
#include "text/char_boundary.h"
#include "text/regexpr.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Free functions that turn text into other text, positions or yes/no answers, with no changing
// state between calls. Regular expressions and Python quoting work in UTF-16, so UTF-8 callers are
// converted on the way in, while file names stay plain bytes. Both expression tests set their
// modifiers first and then go through RunRegex, which makes a bad expression a plain false.
// ParseFilenameLineColumn peels its numbers off from the right with two calls of
// TakeLineNumberSuffix.
char16_t AsciiLower16(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

std::u16string_view TrimBlanks(std::u16string_view S) {
  while (!S.empty() && (S.front() == u' ' || S.front() == u'\t')) S.remove_prefix(1);
  while (!S.empty() && (S.back() == u' ' || S.back() == u'\t')) S.remove_suffix(1);
  return S;
}

// The extension of the name part (after the last "/"), without the dot.
std::string_view ExtensionOf(std::string_view AFileName) {
  // The folder part is cut off first, or the dot in "a.b/makefile" would count. "name." and "name"
  // both give an empty result, so GetBackupFilename has to look at the last character to tell them
  // apart.
  const size_t slash = AFileName.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? AFileName : AFileName.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

// Compiles and runs an expression; false for a bad one.
bool RunRegex(TKwRegExpr& ARe, std::u16string_view ARegex, std::u16string_view AText) {
  // Compile and Exec share one try block, so callers cannot tell a bad expression from a text
  // without a match. Exceptions of another type pass through.
  try {
    ARe.SetExpression(ARegex);
    ARe.Compile();
    return ARe.Exec(AText);
  } catch (const EKwRegExpr&) {
    return false;
  }
}

}  // namespace

std::u16string ReplaceByPairTable(std::u16string_view AText,
                                  const std::vector<std::pair<std::u16string, std::u16string>>& APairs) {
  std::u16string r;
  r.reserve(AText.size());
  size_t i = 0;
  while (i < AText.size()) {
    bool matched = false;
    // The order of the pairs matters: with "a" listed before "ab", the longer one is never
    // reached.
    for (const auto& [from, to] : APairs) {
      // An empty "from" would match everywhere without moving i, and the loop would not end.
      if (!from.empty() && AText.substr(i, from.size()) == from) {
        r += to;
        i += from.size();
        matched = true;
        break;
      }
    }
    if (!matched) r += AText[i++];
  }
  return r;
}

std::u16string StrToPythonLiteral(std::u16string_view AText) {
  static const std::vector<std::pair<std::u16string, std::u16string>> cPythonQuoting = {
      {u"\\", u"\\\\"}, {u"\"", u"\"+'\"'+\""}, {u"\n", u"\\n"}, {u"\r", u"\\r"}, {u"\t", u"\\t"}};
  // The table runs before the pass below, because that pass writes backslashes of its own which
  // the table would double. A quote closes the literal and joins a new one: a"b becomes
  // "a"+'"'+"b".
  const std::u16string quoted = ReplaceByPairTable(AText, cPythonQuoting);
  std::u16string r = u"\"";
  r.reserve(quoted.size() + 2);
  auto hex = [&r](const char16_t* APrefix, char16_t AUnit, int ADigits) {
    static constexpr char16_t cHex[] = u"0123456789abcdef";
    r += APrefix;
    for (int shift = (ADigits - 1) * 4; shift >= 0; shift -= 4) r += cHex[(AUnit >> shift) & 15];
  };
  for (size_t i = 0; i < quoted.size(); ++i) {
    const char16_t c = quoted[i];
    if (IsHighSurrogate(c) && i + 1 < quoted.size() && IsLowSurrogate(quoted[i + 1])) {
      r += c;  // a pair is one character, written as it is
      r += quoted[++i];
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      hex(u"\\u", c, 4);  // a lone half has no UTF-8 form the source could hold
    } else if (c < 0x20 || c == 0x7F) {
      hex(u"\\x", c, 2);  // NUL and controls: Python source cannot hold them raw
    } else {
      r += c;
    }
  }
  return r + u"\"";
}

std::string StrToPythonLiteral(std::string_view AUtf8) { return Utf16ToUtf8(StrToPythonLiteral(Utf8ToUtf16(AUtf8))); }

void JsonReadStringList(const TJsonConfig& AConfig, const TJsonKey& APath, std::vector<std::string>& AList) {
  AList = AConfig.GetStringList(APath);
}

void JsonWriteStringList(TJsonConfig& AConfig, const TJsonKey& APath, const std::vector<std::string>& AList) {
  AConfig.SetStringList(APath, AList);
}

std::string FilenameSlashesToBars(std::string_view AFileName) {
  std::string r(AFileName);
  for (char& c : r)
    if (c == '/' || c == '\\') c = '|';
  return r;
}

int PosFrom(std::u16string_view ASub, std::u16string_view AText, int AFrom) {
  // A start past the end gives 0 and not an exception. Within range, "b" in "abcb" from 3 searches
  // from index 2 and returns 4.
  if (ASub.empty() || AFrom < 1 || size_t(AFrom) > AText.size()) return 0;
  const size_t p = AText.find(ASub, size_t(AFrom - 1));
  return p == std::u16string_view::npos ? 0 : int(p) + 1;
}

std::vector<int> FuzzyMatchPositions(std::u16string_view AText, std::u16string_view AFilter) {
  // Simple case mapping keeps every character at its index, so positions
  // found in the lower-case text are positions in the text.
  const std::u16string text = ToLowerCase(AText);
  const std::u16string filter = ToLowerCase(AFilter);
  std::vector<int> r;
  size_t from = 0;
  for (char16_t c : filter) {
    // Taking the leftmost place for each character is enough to decide whether the filter fits:
    // "ab" in "aab" gives 1 and 3. An empty filter also gives an empty result.
    const size_t p = text.find(c, from);
    if (p == std::u16string::npos) return {};
    r.push_back(int(p) + 1);
    // Moving past the hit makes a repeated character need a second occurrence: "oo" in "foo" gives
    // 2 and 3.
    from = p + 1;
  }
  return r;
}

bool MatchAllWords(std::u16string_view AText, std::u16string_view AFilter) {
  AText = TrimBlanks(AText);
  AFilter = TrimBlanks(AFilter);
  if (AText.empty() || AFilter.empty()) return false;
  std::u16string text(AText);
  for (char16_t& c : text) c = AsciiLower16(c);
  size_t p = 0;
  while (p < AFilter.size()) {
    size_t e = AFilter.find(u' ', p);
    if (e == std::u16string_view::npos) e = AFilter.size();
    std::u16string word(TrimBlanks(AFilter.substr(p, e - p)));
    // Advanced before the empty-word test, so that "continue" cannot repeat the same position.
    p = e + 1;
    // Between two blanks: no word, and the words after it still count.
    if (word.empty()) continue;
    for (char16_t& c : word) c = AsciiLower16(c);
    if (text.find(word) == std::u16string::npos) return false;
  }
  return true;
}

bool RegexFindParts(std::u16string_view ARegex, std::u16string_view AText, TRegexParts& AParts) {
  // Cleared before any return, so a failed search leaves no groups of an earlier one.
  AParts.fill({});
  if (ARegex.empty() || AText.empty()) return false;
  TKwRegExpr re;
  re.SetModifier(1, false);  // i: case-sensitive
  re.SetModifier(3, false);  // s: "." stops at line breaks
  re.SetModifier(5, true);   // m: "^" and "$" at line breaks
  if (!RunRegex(re, ARegex, AText)) return false;
  for (int n = 1; n <= 8; ++n) AParts[size_t(n)] = re.GetMatch(n);
  return true;
}

bool IsRegexMatch(std::u16string_view AText, std::u16string_view ARegex, bool ACaseSensitive) {
  if (AText.empty() || ARegex.empty()) return false;
  TKwRegExpr re;
  re.SetModifier(1, !ACaseSensitive);
  re.SetModifier(3, false);
  // Only the first match is looked at: "ab" in "xab" starts at 2 and fails, even though the
  // expression was found.
  return RunRegex(re, ARegex, AText) && re.GetMatchPos(0) == 1 && size_t(re.GetMatchLen(0)) == AText.size();
}

bool IsNameInListOrRegex(std::string_view AName, std::string_view AList) {
  if (AList.empty()) return true;
  if (AName.empty()) return false;
  static constexpr std::string_view cRegexPrefix = "regex:";
  const std::u16string name = Utf8ToUtf16(AName);
  if (AList.substr(0, cRegexPrefix.size()) == cRegexPrefix)
    return IsRegexMatch(name, Utf8ToUtf16(AList.substr(cRegexPrefix.size())), true);
  // Commas around both sides make whole entries compare: ",c," is not in ",cpp,h,".
  const std::u16string list = u"," + ToLowerCase(Utf8ToUtf16(AList)) + u",";
  return list.find(u"," + ToLowerCase(name) + u",") != std::u16string::npos;
}

bool IsFileExtInList(std::string_view AFileName, std::string_view AExtList) {
  if (AExtList == "*") return true;
  const std::string ext = AsciiLowerCase(ExtensionOf(AFileName));
  if (AExtList.empty() || ext.empty()) return false;
  return ("," + std::string(AExtList) + ",").find("," + ext + ",") != std::string::npos;
}

std::string GetBackupFilename(std::string_view AFileName, std::string_view AMode) {
  if (AMode.empty()) return {};
  if (AMode == "1") return std::string(AFileName) + "~";
  if (AMode == "2") {
    const std::string_view ext = ExtensionOf(AFileName);
    // For "a.txt" this is 5 - 3 = 2, so "a." + "~" + "txt" is returned; "makefile" has no dot and
    // becomes "makefile.~".
    const size_t dot = AFileName.size() - ext.size();  // just after the dot
    if (ext.empty() && (AFileName.empty() || AFileName.back() != '.')) return std::string(AFileName) + ".~";
    return std::string(AFileName.substr(0, dot)) + "~" + std::string(ext);
  }
  // A number of 0 or more is no mode of its own: no backup.
  long long n = 0;
  std::string_view digits = AMode;
  // from_chars takes no plus sign, so it is removed to let "+5" count as a number. A negative
  // number, or one too large for long long, is appended like other text.
  if (digits.front() == '+') digits.remove_prefix(1);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec == std::errc() && end == digits.data() + digits.size() && n >= 0 && !digits.empty()) return {};
  return std::string(AFileName) + "." + std::string(AMode);
}

int TakeLineNumberSuffix(std::string& AFileName) {
  const size_t colon = AFileName.find_last_of(':');
  if (colon == std::string::npos) return 0;
  int n = 0;
  const char* b = AFileName.data() + colon + 1;
  const char* e = AFileName.data() + AFileName.size();
  auto [end, ec] = std::from_chars(b, e, n);
  // The digits must reach the end of the name: "a:12x", "a:", "a:0" and an overflowing number
  // leave it uncut.
  if (ec != std::errc() || end != e || b == e || n <= 0) return 0;
  AFileName.resize(colon);
  return n;
}

void ParseFilenameLineColumn(std::string& AFileName, int& ALine, int& AColumn) {
  const int a = TakeLineNumberSuffix(AFileName);
  // "a.txt:10:5" yields 5 first and then 10, so the second number taken is the line. With
  // "a.txt:10" the second call finds nothing and the first number is the line.
  const int b = a > 0 ? TakeLineNumberSuffix(AFileName) : 0;
  if (b > 0) {
    ALine = b;
    AColumn = a;
  } else {
    ALine = a;
    AColumn = 0;
  }
}

}  // namespace palimpa
