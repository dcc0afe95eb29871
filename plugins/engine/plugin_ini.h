// Reading "install.inf" files. The plug-in host asks for values through this
// interface only; the reader behind it is a small private one until the
// program's own INI class is in the tree, and OpenPluginIni is the one place
// that chooses it.
//
// The private reader follows the program's INI rules: section and key names
// compared ignoring ASCII case, the first occurrence of a key wins (a
// repeated section adds the keys it does not have yet), the value is everything after the first "=" (blanks around
// names and values trimmed), lines starting with ";" or "#" are comments, a UTF-8 byte-order mark is skipped, malformed
// lines are ignored.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace palimpa {

class IPluginIni {
 public:
  virtual ~IPluginIni() = default;
  virtual std::string ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const = 0;
  // Whether the key is present (an empty value is present).
  virtual bool HasKey(std::string_view section, std::string_view key) const = 0;
};

// The reader of an INI text held in memory.
std::unique_ptr<IPluginIni> ParsePluginIni(std::string_view text);
// The reader of a file; a missing or unreadable file reads as empty.
std::unique_ptr<IPluginIni> OpenPluginIni(const std::string& path);

}  // namespace palimpa
