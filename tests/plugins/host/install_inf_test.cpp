// install.inf files as the plug-in host reads them.
#include <gtest/gtest.h>

#include "plugins/engine/plugin_descriptions.h"

namespace palimpa {
namespace {

// Loads one text full of odd lines and looks up what survived, then checks that an unusable path
// gives an empty result instead of an error. Lookups pass "-" as the default, so a missing key can
// be told from an empty value.
TEST(InstallInf, ReadsAsTheProgramsIniRulesSay) {
  TIniFile ini;
  // The byte order mark must not hide the first section, and of two equal keys the first wins,
  // whatever their case.
  ini.LoadText(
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
      "desc=a repeated section is not read\n"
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
      {"info", "desc", "-"},  // the first of equal sections is the one read
      {"info", "lost", "-"},  // after "[item1" without "]": in no section
      {"nosuch", "title", "-"},
  };
  for (const Case& c : cases) EXPECT_EQ(ini.ReadString(c.Section, c.Key, "-"), c.Value) << c.Section << "/" << c.Key;
  // Only this call tells an empty value from an absent key when the default is also empty.
  EXPECT_TRUE(ini.ValueExists("info", "empty"));
  EXPECT_FALSE(ini.ValueExists("info", "missing"));
}

TEST(InstallInf, MissingOrUnreadableFileReadsEmpty) {
  for (const char* path : {"/nonexistent/install.inf", "/"})
    EXPECT_EQ(ReadInstallInf(path).ReadString("info", "title", "dflt"), "dflt") << path;
}

}  // namespace
}  // namespace palimpa
