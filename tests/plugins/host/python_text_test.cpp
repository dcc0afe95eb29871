// Python names that may stand unquoted in source the host builds.
#include "plugins/engine/python_text.h"

#include <gtest/gtest.h>

namespace palimpa {
namespace {

TEST(PythonText, NamesThatMayBePastedIntoSource) {
  struct Case {
    const char* Name;
    bool Valid;
  };
  // Character rules alone are not enough: class and None are spelled like names but are keywords,
  // so they must be refused. The bytes FF FE are not valid UTF-8, and the empty name has no first
  // character.
  const Case cases[] = {
      {"plim_a", true},
      {"_private", true},
      {"Mod2", true},
      {"\xD0\xBC\xD0\xBE\xD0\xB4", true},
      {"", false},
      {"2mod", false},
      {"a.b", false},
      {"a b", false},
      {"x;import os", false},
      {"a\nb", false},
      {"a(", false},
      {"class", false},
      {"None", false},
      {"\xFF\xFE", false},
      {"a-b", false},
      {"a\"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPythonIdentifier(c.Name), c.Valid) << c.Name;
}

}  // namespace
}  // namespace palimpa
