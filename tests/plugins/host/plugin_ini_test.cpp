// The private install.inf reader.
#include "plugins/engine/plugin_ini.h"

#include <gtest/gtest.h>

namespace palimpa {
namespace {

// Parses one text that packs in the awkward cases, then looks keys up with "-" as the default, so
// an absent key (lost) can be told from an empty value (empty).
TEST(PluginIni, ReadsAsTheProgramsIniRulesSay) {
  // The byte order mark touches [Info], so title is found only if the mark is skipped. The first
  // title wins, even over the reopened section's.
  const auto ini = ParsePluginIni(
      "\xEF\xBB\xBF[Info]\r\n"
      "title = My plugin \r\n"
      "; comment=1\r\n"
      "# other=1\n"
      "Title=second\n"
      "eq=a=b\n"
      "empty=\n"
      "no equals sign\n"
      "=no name\n"
      "[item1\n"
      "lost=1\n"
      "[ITEM1]\n"
      "caption=Tools\\Run\n"
      "[info]\n"
      "desc=later section adds\n"
      "title=ignored\n");
  struct Case {
    const char *Section, *Key, *Value;
  };
  const Case cases[] = {
      {"info", "title", "My plugin"},
      {"INFO", "TITLE", "My plugin"},
      {"info", "eq", "a=b"},
      {"info", "empty", ""},
      {"info", "comment", "-"},
      {"info", "other", "-"},
      {"item1", "caption", "Tools\\Run"},
      {"info", "desc", "later section adds"},
      {"info", "lost", "-"},
      {"nosuch", "title", "-"},
  };
  for (const Case& c : cases) EXPECT_EQ(ini->ReadString(c.Section, c.Key, "-"), c.Value) << c.Section << "/" << c.Key;
  EXPECT_TRUE(ini->HasKey("info", "empty"));
  EXPECT_FALSE(ini->HasKey("info", "missing"));
}

TEST(PluginIni, MissingFileReadsEmpty) {
  // The result is dereferenced unchecked below, so a missing file must still yield a reader.
  const auto ini = OpenPluginIni("/nonexistent/install.inf");
  EXPECT_EQ(ini->ReadString("info", "title", "dflt"), "dflt");
}

}  // namespace
}  // namespace palimpa
