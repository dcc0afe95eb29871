// The JSON configuration layer: path keys, conversions, the missing and
// broken file states, member order and the comment-keeping patch.
#include "platform/base/json_config.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "tests/support/temp_folder.h"

namespace palimpa {
namespace {

using test::TTempFolder;

// Bad text does not throw here: the result comes back invalid, and the caller checks IsInvalid or
// State.
TJsonConfig FromText(std::string_view AText) {
  TJsonConfig c;
  c.LoadText(AText);
  return c;
}

// Every conversion a reader can meet: the member "v" read as each kind.
struct TConversionCase {
  // Pasted into the object as it stands, so a JSON string needs its own quotes inside the C++
  // literal. An expected nullopt means that the read finds no value of that kind.
  const char* Json;
  std::optional<int64_t> Int;
  std::optional<bool> Bool;
  std::optional<std::string> Text;
  std::optional<double> Real;
};

class JsonConversion : public ::testing::TestWithParam<TConversionCase> {};

TEST_P(JsonConversion, ValueOfAnotherKindIsConvertedThroughItsText) {
  const TConversionCase& c = GetParam();
  const TJsonConfig cfg = FromText(std::string("{\"v\": ") + c.Json + "}");
  // Stops at text that did not parse; otherwise the cases expecting nullopt could pass for the
  // wrong reason.
  ASSERT_FALSE(cfg.IsInvalid()) << cfg.Error();
  EXPECT_EQ(cfg.ReadInt64("v"), c.Int) << c.Json;
  EXPECT_EQ(cfg.ReadBool("v"), c.Bool) << c.Json;
  EXPECT_EQ(cfg.ReadString("v"), c.Text) << c.Json;
  EXPECT_EQ(cfg.ReadDouble("v"), c.Real) << c.Json;
}

// Some pairs differ only slightly: 12.0 is an integer and reads as the text "12", while 12.5 has
// no integer value but still counts as true. A text must be a number as a whole, so "12abc" is
// none. null, arrays and objects convert to nothing. 9007199254740993 is 2^53 + 1: exact as an
// integer, but the nearest double is 9007199254740992.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonConversion,
    ::testing::Values(
        TConversionCase{"12", 12, true, "12", 12.0}, TConversionCase{"\"12\"", 12, true, "12", 12.0},
        TConversionCase{"12.5", std::nullopt, true, "12.5", 12.5}, TConversionCase{"12.0", 12, true, "12", 12.0},
        TConversionCase{"\"12abc\"", std::nullopt, std::nullopt, "12abc", std::nullopt},
        TConversionCase{"0", 0, false, "0", 0.0}, TConversionCase{"1", 1, true, "1", 1.0},
        TConversionCase{"\"true\"", std::nullopt, true, "true", std::nullopt},
        TConversionCase{"\"0\"", 0, false, "0", 0.0}, TConversionCase{"true", std::nullopt, true, "true", std::nullopt},
        TConversionCase{"null", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        TConversionCase{"[1]", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        TConversionCase{"{\"a\":1}", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        TConversionCase{"-3", -3, true, "-3", -3.0},
        TConversionCase{"9007199254740993", 9007199254740993LL, true, "9007199254740993", 9007199254740992.0}));

TEST(JsonConfig, IntegersOutsideThirtyTwoBitsKeepTheDefaultButReadAsSixtyFourBits) {
  const TJsonConfig c = FromText(R"({"big": 3000000000, "age": 1700000000123})");
  // 3000000000 is above 2147483647, so the default 7 comes back rather than a wrapped number.
  EXPECT_EQ(c.GetInt("big", 7), 7);
  EXPECT_EQ(c.GetInt64("big", 7), 3000000000LL);
  EXPECT_EQ(c.GetInt64("age", 0), 1700000000123LL);
}

TEST(JsonConfig, NumbersInTextsIgnoreTheLocale) {
  // Qt sets the C library's locale from the environment at start; a decimal
  // comma there must not change how "2.5" reads.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the text behind the pointer.
  const std::string saved = old ? old : "C";
  // When neither locale can be set, the calls have changed nothing, so the skip needs no restore.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma installed";
  const TJsonConfig c = FromText(R"({"a": "2.5", "b": 2.5})");
  EXPECT_EQ(c.GetDouble("a", 0), 2.5);
  EXPECT_EQ(c.GetString("b"), "2.5");
  // The locale belongs to the whole process and would otherwise carry over into later tests.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// A path is split at "/", and empty parts are ignored, so leading, doubled and trailing slashes do
// no harm. TJsonKey::Members takes each name literally.
TEST(JsonConfig, PathKeysWalkNestedObjectsAndMemberKeysDoNot) {
  TJsonConfig c = FromText(R"({"dialog": {"posx": 10}, "a/b": {"c": 1}, "num": 5})");
  EXPECT_EQ(c.GetInt("/dialog/posx", 0), 10);
  EXPECT_EQ(c.GetInt("dialog//posx/", 0), 10);
  EXPECT_EQ(c.GetInt(TJsonKey::Members({"a/b", "c"}), 0), 1);
  // Split as a path this looks for "a", then "b", then "c"; the object has "a/b" but no "a".
  EXPECT_FALSE(c.Exists("/a/b/c"));
  // A path through a number reads the default; writing through it makes an object.
  EXPECT_EQ(c.GetInt("/num/x", -1), -1);
  // The number 5 gives way to an object holding x. The list of names below shows that "num" keeps
  // its place.
  c.SetInt("/num/x", 3);
  EXPECT_EQ(c.GetInt("/num/x", -1), 3);
  // A name with "/" written member-wise stays one member.
  c.SetString(TJsonKey::Members({"mod,meth,a/b", "s1"}), "x");
  // An empty member list stands for the top-level object.
  EXPECT_EQ(c.MemberNames(TJsonKey::Members({})), (std::vector<std::string>{"dialog", "a/b", "num", "mod,meth,a/b"}));
}

TEST(JsonConfig, CommentsTrailingCommasAndUtf8BomAreAccepted) {
  const TJsonConfig c = FromText("\xEF\xBB\xBF// settings\n{\n  /* size */ \"tab_size\": 4, // four\n}\n");
  ASSERT_EQ(c.State(), TJsonState::Loaded) << c.Error();
  EXPECT_EQ(c.GetInt("tab_size", 8), 4);
}

// Text that cannot be used: read as empty, with the place of the fault.
struct TBrokenCase {
  const char* Text;
  // The message must begin with this text; the parser's own wording after it is left open.
  const char* ErrorStart;
};

class JsonBroken : public ::testing::TestWithParam<TBrokenCase> {};

TEST_P(JsonBroken, IsInvalidWithLineAndColumn) {
  const TJsonConfig c = FromText(GetParam().Text);
  EXPECT_TRUE(c.IsInvalid());
  // rfind with position 0 can match at the start alone, so this tests for a prefix.
  EXPECT_EQ(c.Error().rfind(GetParam().ErrorStart, 0), 0u) << c.Error();
  EXPECT_TRUE(c.MemberNames(TJsonKey::Members({})).empty());
}

// Columns count from 1 and in characters, not bytes: in the case with two accented letters of two
// bytes each, the fault is the "}" after "tru", character 11 but byte 13. Text that ends too early
// is reported one past its last character, column 21 in the first case. The UTF-16 text reaches
// the loader as a C string cut at its first NUL, so the two marker bytes and "{" must be enough to
// recognise it.
INSTANTIATE_TEST_SUITE_P(Table, JsonBroken,
                         ::testing::Values(TBrokenCase{"{\n  \"font_name\": \"Cons", "line 2, column 21: "},
                                           TBrokenCase{"[", "line 1, column 2: "},
                                           TBrokenCase{"[1, 2]", "line 1, column 1: the top level is not an object"},
                                           TBrokenCase{"{\"a\": 1} x", "line 1, column 10: "},
                                           TBrokenCase{"\xFF\xFE{\0\"\0", "line 1, column 1: the file is UTF-16"},
                                           TBrokenCase{"{\"\xC3\xA9\xC3\xA9\": tru}", "line 1, column 11: "},
                                           TBrokenCase{"{\"a\": 1,\n \"r\": -2e308}",
                                                       "line 2, column 7: Number too big"}));

TEST(JsonConfig, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  // The brackets are balanced, so nothing but the depth can make this text invalid. A parser that
  // calls itself for each level without a limit would run out of stack.
  const std::string deep = "{\"a\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
  const TJsonConfig c = FromText(deep);
  EXPECT_TRUE(c.IsInvalid());
  const TJsonConfig unclosed = FromText("{\"a\": " + std::string(200000, '['));
  EXPECT_TRUE(unclosed.IsInvalid());
}

TEST(JsonConfig, StringsKeepNulCharacters) {
  TJsonConfig c = FromText(R"({"t": "x\u0000y"})");
  // The length of 3 is given because a plain literal would end at the NUL.
  EXPECT_EQ(c.GetString("t"), std::string("x\0y", 3));
  c.SetString("u", std::string("a\0b", 3));
  // The trip through ToText shows that the NUL is also written in a form the parser reads back.
  TJsonConfig back = FromText(c.ToText());
  EXPECT_EQ(back.GetString("u"), std::string("a\0b", 3));
}

// Setting "a" changes the first of the two and leaves the second in the file, so two names are
// still listed.
TEST(JsonConfig, DuplicateMembersReadAndWriteTheFirst) {
  TJsonConfig c = FromText(R"({"a": 1, "a": 2})");
  EXPECT_EQ(c.GetInt("a", 0), 1);
  c.SetInt("a", 5);
  const TJsonConfig back = FromText(c.ToText());
  EXPECT_EQ(back.GetInt("a", 0), 5);
  EXPECT_EQ(back.MemberNames(TJsonKey::Members({})).size(), 2u);
}

TEST(JsonConfig, DeletingKeepsTheOrderOfTheOtherMembers) {
  TJsonConfig c = FromText(R"({"a": 1, "b": 2, "c": 3, "d": 4})");
  EXPECT_TRUE(c.Delete("b"));
  // The result tells whether a member was removed, so deleting it again gives false.
  EXPECT_FALSE(c.Delete("b"));
  c.SetInt("e", 5);
  EXPECT_EQ(c.MemberNames(TJsonKey::Members({})), (std::vector<std::string>{"a", "c", "d", "e"}));
}

TEST(JsonConfig, WritesIndentedWithArraysOnOneLine) {
  TJsonConfig c;
  c.SetString("/2500/name", "file: new file");
  c.SetStringList("/2500/s1", {"Ctrl+N"});
  // JSON has no form for NaN; it is written as null.
  c.SetDouble("r", NAN);
  EXPECT_EQ(c.ToText(),
            "{\n  \"2500\": {\n    \"name\": \"file: new file\",\n    \"s1\": [\"Ctrl+N\"]\n  },\n"
            "  \"r\": null\n}\n");
}

class JsonFile : public ::testing::Test {
 protected:
  TTempFolder dir_;
};

TEST_F(JsonFile, MissingFileIsEmptyAndMayBeWritten) {
  const std::string p = dir_.Path("new.json");
  TJsonConfig c;
  c.LoadFile(p);
  EXPECT_EQ(c.State(), TJsonState::Missing);
  // Nothing was set yet, so no write takes place and no empty file appears.
  EXPECT_FALSE(c.SaveIfModified(p));
  EXPECT_FALSE(std::filesystem::exists(p));
  c.SetBool("x", true);
  EXPECT_TRUE(c.SaveIfModified(p));
  EXPECT_EQ(TTempFolder::Read(p), "{\n  \"x\": true\n}\n");
}

// A file caught half typed reads as empty, and saving that would wipe out the user's text. Both
// ways of saving must throw, even with a change pending.
TEST_F(JsonFile, FileThatDidNotParseIsNeverWritten) {
  const std::string broken = "{\n  \"2500\": {\"s1\": [\"Ctrl+N\"]\n  // the user is still typing\n";
  const std::string p = dir_.Write("keys.json", broken);
  TJsonConfig c;
  c.LoadFile(p);
  ASSERT_TRUE(c.IsInvalid());
  c.SetString("/2501/name", "x");
  EXPECT_THROW(c.SaveFile(p), FileError);
  EXPECT_THROW(c.SaveIfModified(p), FileError);
  EXPECT_EQ(TTempFolder::Read(p), broken);
}

// Taken as missing, the path could be written to; as invalid it is refused like a file that did
// not parse.
TEST_F(JsonFile, UnreadableFileIsInvalidNotMissing) {
  const std::string p = dir_.Path("folder.json");
  std::filesystem::create_directory(p);
  TJsonConfig c;
  c.LoadFile(p);
  EXPECT_TRUE(c.IsInvalid());
  EXPECT_FALSE(c.Error().empty());
}

// Changed top-level values are replaced where they stand, so the byte order mark, comments and
// layout survive. A new member goes after the last one and follows its style, here with the
// trailing comma.
TEST_F(JsonFile, TopLevelValuesArePatchedIntoTheTextKeepingComments) {
  const std::string text =
      "\xEF\xBB\xBF// my settings\n{\n  // bigger for the laptop\n  \"font_size\": 10, /* was 9 */\n"
      "  \"font_name\": \"Mono\",\n}\n";
  const std::string p = dir_.Write("user.json", text);
  TJsonConfig c;
  c.LoadFile(p);
  c.SetInt("font_size", 12);
  c.SetString("ui_font_name", "Sans \"Book\"");
  c.SaveFile(p);
  EXPECT_EQ(TTempFolder::Read(p),
            "\xEF\xBB\xBF// my settings\n{\n  // bigger for the laptop\n  \"font_size\": 12, /* was 9 */\n"
            "  \"font_name\": \"Mono\",\n  \"ui_font_name\": \"Sans \\\"Book\\\"\",\n}\n");
  // A second change patches the text written by the first.
  c.SetInt("font_size", 13);
  c.SaveFile(p);
  TJsonConfig back;
  back.LoadFile(p);
  EXPECT_EQ(back.GetInt("font_size", 0), 13);
  // A full rewrite would have lost this comment, so finding it shows that the second save was a
  // patch too.
  EXPECT_NE(TTempFolder::Read(p).find("// bigger for the laptop"), std::string::npos);
}

// Changes below the top level are not patched: the file is written anew in the standard layout,
// and the note is lost.
TEST_F(JsonFile, NestedChangesRewriteTheWholeFile) {
  const std::string p = dir_.Write("h.json", "{ // note\n \"a\": {\"b\": 1}\n}");
  TJsonConfig c;
  c.LoadFile(p);
  c.SetInt("/a/b", 2);
  c.SaveFile(p);
  EXPECT_EQ(TTempFolder::Read(p), "{\n  \"a\": {\n    \"b\": 2\n  }\n}\n");
}

TEST_F(JsonFile, PatchIntoAnEmptyObject) {
  const std::string p = dir_.Write("u.json", "{\n\n}\n");
  TJsonConfig c;
  c.LoadFile(p);
  c.SetInt("tab_size", 4);
  c.SaveFile(p);
  // The member goes in right after the brace, without a comma, and the blank line that was there
  // stays behind it.
  EXPECT_EQ(TTempFolder::Read(p), "{\n  \"tab_size\": 4\n\n}\n");
}

}  // namespace
}  // namespace palimpa
