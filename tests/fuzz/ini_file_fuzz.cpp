// Reads arbitrary bytes as an INI file, reads every section and key, writes
// a key and checks that the text reads back with it, and that writing what
// was read gives the same text again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/ini_file.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace palimpa;
  const std::string text(reinterpret_cast<const char*>(data), size);
  TIniFile ini;
  ini.LoadText(text);
  size_t n = 0;
  for (const std::string& section : ini.ReadSections()) {
    Check(ini.SectionExists(section));
    for (const std::string& key : ini.ReadSection(section)) {
      if (++n > 256) break;
      Check(ini.ValueExists(section, key));
      (void)ini.ReadString(section, key, "");
      (void)ini.ReadInteger(section, key, 0);
      (void)ini.ReadBool(section, key, false);
    }
  }
  const std::string once = ini.ToText();
  TIniFile again;
  again.LoadText(once);
  Check(again.ToText() == once);
  const std::string value = text.substr(0, 30);
  ini.WriteString("fuzz section", "fuzz key", value);
  TIniFile back;
  back.LoadText(ini.ToText());
  std::string expected = value;
  for (char& ch : expected)
    if (ch == '\r' || ch == '\n') ch = ' ';
  const size_t b = expected.find_first_not_of(" \t");
  const size_t e = expected.find_last_not_of(" \t");
  expected = b == std::string::npos ? std::string() : expected.substr(b, e - b + 1);
  Check(back.ReadString("fuzz section", "fuzz key", "?") == expected);
  return 0;
}
