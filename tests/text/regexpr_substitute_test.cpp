// Replacement templates, replace-all and split of TKwRegExpr.
#include <gtest/gtest.h>

#include "text/regexpr.h"

namespace palimpa {
namespace {

TEST(RegExprSubstitute, TemplateTable) {
  TKwRegExpr re;
  re.SetExpression(u"(\\w+) (\\w+)");
  // Each case below expands against this one match, where $1 is "ab", $2 is "cd" and $& is the
  // whole "ab cd".
  ASSERT_TRUE(re.Exec(u"ab cd"));
  const struct {
    const char16_t* templ;
    const char16_t* result;
  } cases[] = {
      {u"[$2-$1]", u"[cd-ab]"},
      {u"$&!", u"ab cd!"},
      {u"${&}", u"ab cd"},
      {u"\\U$1", u"AB"},
      {u"\\u$1", u"Ab"},
      {u"\\U$1$2", u"ABcd"},  // \U covers one piece
      {u"\\Uxy", u"Xy"},      // a literal character is a piece too
      {u"\\L\\u$1", u"Ab"},
      {u"$15", u""},
      {u"$3$9|", u"|"},  // unset slots insert nothing
      {u"$12", u""},     // several digits: slot 12
      {u"${1}2", u"ab2"},
      {u"${1}0", u"ab0"},
      {u"$x ${1 $", u"$x ${1 $"},
      {u"${}", u"${}"},
      {u"a\\nb\\\\c\\$1\\q\\", u"a\nb\\c$1q\\"},
      {u"\\U\\n$1", u"\nab"},
      {u"\\u\\U", u""},
      {u"", u""},
  };
  // The pointer difference gives the index of the failing row in the table.
  for (const auto& c : cases) EXPECT_EQ(re.Substitute(c.templ), c.result) << "case " << (&c - cases);

  // With an expression set but no input ever matched, there is nothing to take groups from, so the
  // call must throw.
  TKwRegExpr noInput;
  noInput.SetExpression(u"a");
  EXPECT_THROW(noInput.Substitute(u"$1"), EKwRegExpr);
}

TEST(RegExprSubstitute, ReplaceAndSplit) {
  TKwRegExpr re;
  re.SetExpression(u"-");
  EXPECT_EQ(re.Replace(u"a-b-c", u"+", false), u"a+b+c");
  EXPECT_EQ(re.Replace(u"abc", u"+", false), u"abc");
  re.SetExpression(u"x*");
  // "x*" matches empty at offsets 0, 1 and 2, so a "-" goes before each letter and one more at the
  // end.
  EXPECT_EQ(re.Replace(u"ab", u"-", false), u"-a-b-");
  re.SetExpression(u"(\\w)(\\w)");
  // The last argument turns template expansion on; the lone "e" cannot fill both groups and is
  // copied through.
  EXPECT_EQ(re.Replace(u"ab cd e", u"$2$1", true), u"ba dc e");
  EXPECT_EQ(re.Replace(u"ab", u"$2$1", false), u"$2$1");
  // the input may be the engine's own input string
  re.SetInputString(u"ab");
  EXPECT_EQ(re.Replace(re.GetInputString(), u"\\U$1", true), u"A");

  // Blanks after a comma belong to the separator; n separators give n + 1 pieces, so ",a," yields
  // empty ones at both ends.
  re.SetExpression(u",\\s*");
  EXPECT_EQ(re.Split(u"a, b,c"), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  EXPECT_EQ(re.Split(u""), (std::vector<std::u16string>{u""}));
  EXPECT_EQ(re.Split(u",a,"), (std::vector<std::u16string>{u"", u"a", u""}));
}

}  // namespace
}  // namespace palimpa
