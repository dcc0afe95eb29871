// Reads arbitrary bytes as a configuration file, reads every member as every
// kind, writes into it and checks that what would be saved reads back with
// the written values and the old members in their order; a text that did
// not parse must refuse to be saved.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/json_config.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace palimpa;
  const std::string text(reinterpret_cast<const char*>(data), size);
  TJsonConfig c;
  c.LoadText(text);
  const std::vector<std::string> names = c.MemberNames(TJsonKey::Members({}));
  if (c.IsInvalid()) {
    Check(names.empty() && !c.Error().empty());
    c.SetInt("x", 1);
    bool refused = false;
    try {
      (void)c.SaveText();
    } catch (const FileError&) {
      refused = true;
    }
    Check(refused);
    return 0;
  }
  size_t n = 0;
  for (const std::string& name : names) {
    if (++n > 32) break;
    const TJsonKey key = TJsonKey::Members({name});
    (void)c.ReadString(key);
    (void)c.ReadInt64(key);
    (void)c.ReadBool(key);
    (void)c.ReadDouble(key);
    (void)c.GetStringList(key);
    for (const std::string& inner : c.MemberNames(key)) (void)c.GetString(key.Child(inner));
    (void)c.GetString(name);  // the same name read as a path
  }
  // A top-level value (patched into the text) and a nested one.
  const std::string first = names.empty() ? std::string("first") : names.front();
  c.SetInt(TJsonKey::Members({first}), 7);
  const std::string second = first + "~";  // never the same member as first
  c.SetString(TJsonKey::Members({second}), text.substr(0, 40));
  const std::string patched = c.SaveText();
  TJsonConfig back;
  back.LoadText(patched);
  Check(!back.IsInvalid());
  Check(back.GetInt(TJsonKey::Members({first}), 0) == 7);
  Check(back.GetString(TJsonKey::Members({second})) == text.substr(0, 40));
  const std::vector<std::string> after = back.MemberNames(TJsonKey::Members({}));
  Check(after.size() >= names.size());
  for (size_t i = 0; i < names.size(); ++i) Check(after[i] == names[i]);
  c.SetInt("/nested/deeper/value", 5);
  TJsonConfig full;
  full.LoadText(c.SaveText());
  Check(full.GetInt("/nested/deeper/value", 0) == 5);
  return 0;
}
