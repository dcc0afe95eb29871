// 8-bit string procedures.
#include "text/string_items.h"

#include <algorithm>
#include <utility>

namespace palimpa {

// Works on byte strings, mostly in place, by exact comparison: splitting, replacing, decoding and
// cutting, plus the upkeep of string lists. An empty separator, prefix, suffix or search text
// counts as not found, so TakeNextItem then hands over the whole string and leaves s empty.
std::string TakeNextItem(std::string& s, std::string_view sep) {
  const size_t at = sep.empty() ? std::string::npos : s.find(sep);
  if (at == std::string::npos) return std::exchange(s, std::string());
  std::string item = s.substr(0, at);
  s.erase(0, at + sep.size());
  return item;
}

void SplitAtChar(std::string& s, char ch, std::string& rest) {
  const size_t at = s.find(ch);
  if (at == std::string::npos) {
    rest.clear();
    return;
  }
  // Copied before s is cut, since resize drops these bytes; ch itself lands in neither part.
  rest = s.substr(at + 1);
  s.resize(at);
}

bool StartsWithText(std::string_view s, std::string_view prefix) { return !prefix.empty() && s.starts_with(prefix); }

bool EndsWithText(std::string_view s, std::string_view suffix) { return !suffix.empty() && s.ends_with(suffix); }

void ReplaceAllText(std::string& s, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  std::string out;
  size_t start = 0;
  for (size_t at; (at = s.find(from, start)) != std::string::npos; start = at + from.size()) {
    out.append(s, start, at - start);
    out.append(to);
  }
  // from is not empty here, so a single hit moves start past 0.
  if (start == 0) return;  // nothing found
  out.append(s, start);
  s = std::move(out);
}

void DecodePercentEscapes(std::string& s) {
  if (s.find('%') == std::string::npos) return;
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto decode = [&s](int code) {
    const char escape[] = {'%', kHex[code >> 4], kHex[code & 15]};
    // Code 47 splits into 2 and 15, giving %2F; a lower-case %2f does not match. The length is
    // explicit because escape has no terminator.
    ReplaceAllText(s, std::string_view(escape, 3), std::string(1, static_cast<char>(code)));
  };
  for (int code = 32; code <= 47; ++code) decode(code);
  decode(124);
}

void TabsToSingleSpaces(std::string& s) { std::replace(s.begin(), s.end(), '\t', ' '); }

void TruncateAtText(std::string& s, std::string_view sub) {
  const size_t at = s.find(sub);
  // find places an empty sub at 0, so without the first test s would be emptied.
  if (!sub.empty() && at != std::string::npos) s.resize(at);
}

void TruncateAtLineBreak(std::string& s) {
  TruncateAtText(s, "\n");
  TruncateAtText(s, "\r");
}

void AddToHistory(const std::string& item, std::vector<std::string>& list, int maxCount) {
  if (!item.empty()) {
    std::erase(list, item);
    list.insert(list.begin(), item);
  }
  // A negative maxCount counts as 0 and empties the list; the trim runs for an empty item too.
  const size_t limit = static_cast<size_t>(std::max(maxCount, 0));
  if (list.size() > limit) list.resize(limit);
}

void DeleteLastEmptyItem(std::vector<std::string>& list) {
  if (!list.empty() && list.back().empty()) list.pop_back();
}

}  // namespace palimpa
