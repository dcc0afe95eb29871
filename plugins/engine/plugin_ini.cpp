// The small private INI reader behind IPluginIni.
#include "plugins/engine/plugin_ini.h"

#include <unordered_map>

#include "platform/base/file_access.h"

namespace palimpa {

namespace {

// Parses INI text once, in the reader's constructor, into a map of sections that holds its own
// copies of names and values, then answers lookups from that map. Section and key names pass
// through the same ASCII folding when stored and when looked up, so the two sides have to change
// together. Reading from a file only adds loading the text before the same parse.
std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

class TTextIni : public IPluginIni {
 public:
  explicit TTextIni(std::string_view text) { Parse(text); }

  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const override {
    const std::string* v = Find(section, key);
    // The default stands in for an absent key only: "k=" gives the empty string.
    return v ? *v : std::string(defaultValue);
  }
  bool HasKey(std::string_view section, std::string_view key) const override { return Find(section, key) != nullptr; }

 private:
  using TSection = std::unordered_map<std::string, std::string>;

  const std::string* Find(std::string_view section, std::string_view key) const {
    auto s = Sections_.find(AsciiLower(section));
    if (s == Sections_.end()) return nullptr;
    auto k = s->second.find(AsciiLower(key));
    return k == s->second.end() ? nullptr : &k->second;
  }

  void Parse(std::string_view text) {
    // On text shorter than three bytes substr returns what there is, so the comparison simply
    // fails.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    TSection* current = nullptr;  // a repeated [x] goes on adding keys x does not have yet
    while (!text.empty()) {
      size_t eol = text.find_first_of("\r\n");
      std::string_view line = Trim(text.substr(0, eol));
      // The last line may have no line end; npos + 1 would wrap to 0 and the loop would never
      // finish. With CRLF the cut falls after "\r", and the "\n" left over reads as an empty line.
      text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
      if (line.empty() || line.front() == ';' || line.front() == '#') continue;
      if (line.front() == '[') {
        const size_t close = line.find(']');
        if (close == std::string_view::npos) {
          current = nullptr;  // its keys belong to no section, least of all the one before
          continue;
        }
        // The pointer stays good while later sections are added, because unordered_map does not
        // move its elements when it rehashes.
        current = &Sections_[AsciiLower(Trim(line.substr(1, close - 1)))];
        continue;
      }
      const size_t eq = line.find('=');
      if (!current || eq == std::string_view::npos) continue;
      const std::string_view name = Trim(line.substr(0, eq));
      if (name.empty()) continue;
      // try_emplace leaves an existing key alone, which makes the first occurrence win. "Key =
      // a=b" is stored as "key" with the value "a=b".
      current->try_emplace(AsciiLower(name), std::string(Trim(line.substr(eq + 1))));
    }
  }

  std::unordered_map<std::string, TSection> Sections_;
};

}  // namespace

std::unique_ptr<IPluginIni> ParsePluginIni(std::string_view text) { return std::make_unique<TTextIni>(text); }

std::unique_ptr<IPluginIni> OpenPluginIni(const std::string& path) {
  std::string text;
  try {
    text = ReadWholeFile(path);
  } catch (const FileError&) {
    text.clear();
  }
  return ParsePluginIni(text);
}

}  // namespace palimpa
