// The INI class: lookups, what a rewrite keeps, and when it writes.
#include "platform/base/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/temp_folder.h"

namespace palimpa {
namespace {

using test::TTempFolder;

constexpr const char* kSample =
    "; lexer map\n"
    "[Map]\n"
    "Id = Id\n"
    "Comment=Comment=Doc\n"
    "id=second\n"
    "# a note\n"
    "\n"
    "[comments]\n"
    "line=  //  \n"
    "[MAP]\n"
    "Other=1\n";

struct TReadCase {
  const char* Section;
  const char* Key;
  const char* Expected;
};

class IniRead : public ::testing::TestWithParam<TReadCase> {};

TEST_P(IniRead, FindsTheFirstOccurrenceIgnoringCase) {
  TIniFile ini;
  ini.LoadText(kSample);
  const TReadCase& c = GetParam();
  EXPECT_EQ(ini.ReadString(c.Section, c.Key, "?"), c.Expected) << c.Section << "/" << c.Key;
}

INSTANTIATE_TEST_SUITE_P(Table, IniRead,
                         ::testing::Values(TReadCase{"Map", "Id", "Id"},                // blanks trimmed
                                           TReadCase{"map", "ID", "Id"},                // case ignored; first key wins
                                           TReadCase{"Map", "Comment", "Comment=Doc"},  // after the first "="
                                           TReadCase{"comments", "line", "//"},
                                           TReadCase{"Map", "Other", "?"},     // the second [MAP] is not read
                                           TReadCase{"Map", "# a note", "?"},  // comments are no keys
                                           TReadCase{"none", "Id", "?"}));

TEST(IniFile, NumbersAndBooleans) {
  TIniFile ini;
  ini.LoadText("[s]\na=42\nb=$1F\nc=-7\nd=x\ne=True\nf=0\ng=99999999999999999999\n");
  EXPECT_EQ(ini.ReadInteger("s", "a", 0), 42);
  EXPECT_EQ(ini.ReadInteger("s", "b", 0), 31);
  EXPECT_EQ(ini.ReadInteger("s", "c", 0), -7);
  EXPECT_EQ(ini.ReadInteger("s", "d", 5), 5);
  EXPECT_EQ(ini.ReadInteger("s", "g", 5), 5);
  EXPECT_TRUE(ini.ReadBool("s", "e", false));
  EXPECT_FALSE(ini.ReadBool("s", "f", true));
  EXPECT_TRUE(ini.ReadBool("s", "d", true));
}

TEST(IniFile, WritingKeepsCommentsOrderLineEndsAndBom) {
  TIniFile ini;
  ini.LoadText("\xEF\xBB\xBF; top\r\n[a]\r\nx=1\r\n; end of a\r\n\r\n[b]\r\ny=2\r\n");
  ini.WriteString("a", "X", "10");  // the key keeps its spelling
  ini.WriteString("a", "z", "3");   // after the last key of the section
  ini.WriteString("c", "w", "4");   // a new section at the end
  EXPECT_EQ(ini.ToText(),
            "\xEF\xBB\xBF; top\r\n[a]\r\nx=10\r\nz=3\r\n; end of a\r\n\r\n[b]\r\ny=2\r\n\r\n[c]\r\nw=4\r\n");
}

TEST(IniFile, EraseSectionRemovesEveryCopyOfIt) {
  // Were only the first copy erased, the stale second one would be read
  // after the section is written again at the end.
  TIniFile ini;
  ini.LoadText("[L]\nNum=1\n[other]\nk=v\n[l]\nNum=9\n");
  ini.EraseSection("L");
  ini.WriteInteger("L", "Num", 2);
  EXPECT_EQ(ini.ReadInteger("L", "Num", 0), 2);
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"other", "L"}));
}

TEST(IniFile, LineBreaksInValuesCannotSplitTheLine) {
  TIniFile ini;
  ini.WriteString("s", "k", "a\r\n[evil]\nx=1");
  TIniFile back;
  back.LoadText(ini.ToText());
  EXPECT_FALSE(back.SectionExists("evil"));
  EXPECT_EQ(back.ReadSection("s"), (std::vector<std::string>{"k"}));
}

TEST(IniFile, KeysAfterAHeaderWithoutItsBracketBelongToNoSection) {
  // "[b" meant a section of its own: reading its keys as the section before
  // would hand them to the wrong section.
  const std::string text = "[a]\nk=1\n[b\nk=2\nonly=3\n[c]\nm=4\n";
  TIniFile ini;
  ini.LoadText(text);
  EXPECT_EQ(ini.ReadString("a", "k", "?"), "1");
  EXPECT_EQ(ini.ReadString("a", "only", "?"), "?");
  EXPECT_EQ(ini.ReadString("b", "only", "?"), "?");
  EXPECT_EQ(ini.ReadString("c", "m", "?"), "4");
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"a", "c"}));
  // Written back as it stood; a new key goes to the real section.
  ini.WriteString("a", "n", "5");
  EXPECT_EQ(ini.ToText(), "[a]\nk=1\nn=5\n[b\nk=2\nonly=3\n[c]\nm=4\n");
}

TEST(IniFile, DeleteKeyAndKeyListing) {
  TIniFile ini;
  ini.LoadText(kSample);
  EXPECT_EQ(ini.ReadSection("map"), (std::vector<std::string>{"Id", "Comment", "id"}));
  ini.DeleteKey("Map", "id");
  EXPECT_EQ(ini.ReadString("Map", "id", "?"), "second");
}

class IniFileOnDisk : public ::testing::Test {
 protected:
  TTempFolder dir_;
};

TEST_F(IniFileOnDisk, WrittenOnlyWhenChanged) {
  const std::string p = dir_.Write("a.ini", "[s]\nk=v\n");
  ::chmod(p.c_str(), 0640);
  TIniFile ini;
  ini.LoadFile(p);
  ini.WriteString("s", "k", "v");  // the same value: no change
  EXPECT_FALSE(ini.Modified());
  EXPECT_FALSE(ini.SaveIfModified(p));
  ini.WriteString("s", "k", "w");
  EXPECT_TRUE(ini.SaveIfModified(p));
  EXPECT_EQ(TTempFolder::Read(p), "[s]\nk=w\n");
  struct stat st;
  ::stat(p.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(IniFileOnDisk, MissingFileReadsEmpty) {
  TIniFile ini;
  ini.LoadFile(dir_.Path("none.ini"));
  EXPECT_TRUE(ini.ReadSections().empty());
  EXPECT_EQ(ini.ToText(), "");
}

}  // namespace
}  // namespace palimpa
