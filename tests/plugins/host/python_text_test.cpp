// Python names and plug-in name lists (the literals are evaluated by Python
// in the interpreter's own tests).
#include "plugins/engine/python_text.h"

#include <gtest/gtest.h>

namespace palimpa::pyhost {
namespace {

TEST(PythonText, NamesThatMayBePastedIntoSource) {
  struct Case {
    const char* Name;
    bool Valid;
  };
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

TEST(PythonText, NameListsAndRegexLists) {
  struct Case {
    const char* Name;
    const char* List;
    bool Match;
  };
  const Case cases[] = {
      {"Python", "c,python,pascal", true},
      {"Python", "regex:Py.*", true},
      {"Python", "regex:py.*", false},
      {"Python", "regex:Pyth", false},
      {"Python", "", true},
      {"", "Python", false},
      {"", "", true},
      {"C++", "c,python", false},
      {"Python", "c, python", false},
      {"13", "13,27", true},
      {"65", "13,27", false},
      {"Python", "regex:(", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNameInListOrRegex(c.Name, c.List), c.Match) << c.Name << " in " << c.List;
}

TEST(PythonText, LiteralsStayOneLineOfValidSource) {
  // Whatever the text holds, the literal has no raw control character, no
  // line break and no byte that is not UTF-8 (the interpreter would refuse
  // or misread the statement).
  const std::u16string hostile = std::u16string(u"a\"b\\c\n\r\t\x01\x7F") + char16_t(0) + char16_t(0xD800) + u"z";
  const std::string literal = StrToPythonLiteral(hostile);
  for (unsigned char c : literal) EXPECT_TRUE(c >= 0x20 && c != 0x7F) << int(c);
  EXPECT_EQ(literal, "\"a\"+'\"'+\"b\\\\c\\n\\r\\t\\x01\\x7f\\x00\\ud800z\"");
  EXPECT_EQ(StrToPythonLiteral(std::string("\xC3\xA9\xFF")), "\"\xC3\xA9\\udcff\"");
}

}  // namespace
}  // namespace palimpa::pyhost
