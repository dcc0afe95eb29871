// Letter case of ASCII letters only, for names that files and users spell
// in either case (INI sections and keys, colour names, extensions); other
// bytes, UTF-8 included, compare as they are.
#pragma once

#include <string>
#include <string_view>

namespace palimpa {

constexpr char AsciiLowerChar(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

inline std::string AsciiLowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = AsciiLowerChar(c);
  return r;
}

inline bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLowerChar(a[i]) != AsciiLowerChar(b[i])) return false;
  return true;
}

}  // namespace palimpa
