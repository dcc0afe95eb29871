// String and list helpers.
#include "app/settings/string_helpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "tests/support/temp_folder.h"
#include "text/utf_convert.h"

namespace palimpa {
namespace {

// Pins down the edge cases of the text helpers: pair replacement, Python literals, fuzzy and word
// filters, name lists, file name handling and regular expressions. Most checks call a helper
// directly with fixed input, while the list, backup and line suffix rules run from tables of cases
// through parameterised tests. The Python literals are checked twice, once against the exact
// source text and once by letting a real interpreter evaluate them. Positions in the fuzzy match
// and PosFrom checks count from one.
TEST(StringHelpers, PairTableTakesTheFirstPairAtEachPositionAndNeverRescans) {
  // At the first a the text goes on with "aa", so only the pair for "a" fits and gives y. At the
  // second a the pair for "ab" comes first in the table and gives x.
  EXPECT_EQ(ReplaceByPairTable(u"aab", {{u"ab", u"x"}, {u"a", u"y"}}), u"yx");
  // Each a becomes "aa" and the inserted text is not looked at again, so two characters give four
  // instead of growing without end.
  EXPECT_EQ(ReplaceByPairTable(u"aa", {{u"", u"z"}, {u"a", u"aa"}}), u"aaaa");
}

// The literal is Python source: run it through the system's Python when
// there is one and compare what comes back.
std::string PythonEval(const std::u16string& ALiteral) {
  test::TTempFolder dir;
  // surrogatepass lets Python write lone surrogates as bytes, where plain utf-8 encoding would
  // raise an error.
  const std::string script = dir.Write("eval.py", "import sys\nsys.stdout.buffer.write((" + Utf16ToUtf8(ALiteral) +
                                                      ").encode('utf-8', 'surrogatepass'))\n");
  // The shell starts even when python3 is missing, so popen succeeds and the output is just empty.
  // The caller therefore has to probe with a known literal first.
  const std::string cmd = "python3 '" + script + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(cmd.c_str(), "r"), ::pclose);
  if (!p) return "\x01no python";
  std::string out;
  char buf[256];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p.get())) > 0;) out.append(buf, n);
  return out;
}

TEST(StringHelpers, PythonLiteralEvaluatesBackToTheText) {
  // The length 8 is needed because a constructor given only the pointer would stop at the embedded
  // null and leave "nul".
  const std::u16string texts[] = {u"back\\slash \"quote\" and\nline", std::u16string(u"nul\0here", 8),
                                  u"tab\tcr\r\x7F del", u"it's \u00E4 \u2028 \U0001F600"};
  // A double quote is not escaped: the literal is closed, the quote is added in single quotes, and
  // a new literal is opened with a plus sign.
  EXPECT_EQ(StrToPythonLiteral(u"a\"b\\c\n"), u"\"a\"+'\"'+\"b\\\\c\\n\"");
  EXPECT_EQ(StrToPythonLiteral(std::u16string(u"\0", 1)), u"\"\\x00\"");
  if (PythonEval(u"\"x\"") != "x") GTEST_SKIP() << "no python3 to evaluate the literals";
  for (const std::u16string& t : texts) EXPECT_EQ(PythonEval(StrToPythonLiteral(t)), Utf16ToUtf8(t));
}

TEST(StringHelpers, PythonLiteralsStayOneLineOfValidSource) {
  // Whatever the text holds, the literal has no raw control character, no
  // line break and no byte that is not UTF-8 (the interpreter would refuse
  // or misread the statement).
  const std::u16string hostile = std::u16string(u"a\"b\\c\n\r\t\x01\x7F") + char16_t(0) + char16_t(0xD800) + u"z";
  const std::string literal = Utf16ToUtf8(StrToPythonLiteral(hostile));
  for (unsigned char c : literal) EXPECT_TRUE(c >= 0x20 && c != 0x7F) << int(c);
  EXPECT_EQ(literal, "\"a\"+'\"'+\"b\\\\c\\n\\r\\t\\x01\\x7f\\x00\\ud800z\"");
  // A pair stays one character; UTF-8 text that is not UTF-8 throughout
  // keeps its stray bytes as Python's surrogateescape reads them.
  EXPECT_EQ(StrToPythonLiteral(u"\U0001F600"), u"\"\U0001F600\"");
  EXPECT_EQ(StrToPythonLiteral(std::string("\xC3\xA9\xFF")), "\"\xC3\xA9\\udcff\"");
}

TEST(StringHelpers, FuzzyMatchPositionsAreOneBasedAndInOrder) {
  // O and p are characters 1 and 2, and the next f after them is the F at 6. In the reverse order
  // "fo" fails, since no o follows that F.
  EXPECT_EQ(FuzzyMatchPositions(u"Open File", u"opf"), (std::vector<int>{1, 2, 6}));
  EXPECT_TRUE(FuzzyMatchPositions(u"Open File", u"fo").empty());
  // One-to-one case mapping keeps the positions on the characters.
  EXPECT_EQ(FuzzyMatchPositions(u"\u0130stanbul \u00C4rger", u"i\u00E4"), (std::vector<int>{1, 10}));
}

TEST(StringHelpers, AllWordsOfTheFilter) {
  // Words may stand in any order and case and may be parts of words: "rec" is found in "recent". A
  // filter of blanks alone matches nothing.
  EXPECT_TRUE(MatchAllWords(u"file: open recent", u"rec OPEN"));
  EXPECT_FALSE(MatchAllWords(u"file: open recent", u"open save"));
  EXPECT_FALSE(MatchAllWords(u"file", u"  "));
}

struct TNameListCase {
  const char* Name;
  const char* List;
  bool Expected;
};

class NameInList : public ::testing::TestWithParam<TNameListCase> {};

TEST_P(NameInList, CommaListOrRegex) {
  EXPECT_EQ(IsNameInListOrRegex(GetParam().Name, GetParam().List), GetParam().Expected)
      << GetParam().Name << " in " << GetParam().List;
}

// A comma list ignores case but keeps blanks, so "c, python" holds the item " python" and does not
// match Python. After the regex: prefix case counts and the pattern must cover the whole name, so
// Pyth fails where Py.* fits. A pattern that does not compile matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, NameInList,
    ::testing::Values(TNameListCase{"Python", "c,python,pascal", true}, TNameListCase{"Python", "regex:Py.*", true},
                      TNameListCase{"Python", "regex:py.*", false}, TNameListCase{"Python", "regex:Pyth", false},
                      TNameListCase{"Python", "regex:(", false}, TNameListCase{"Python", "", true},
                      TNameListCase{"", "python", false}, TNameListCase{"", "", true},
                      TNameListCase{"C", "c, python", true}, TNameListCase{"Python", "c, python", false},
                      TNameListCase{"C++", "c,python", false}, TNameListCase{"13", "13,27", true},
                      TNameListCase{"65", "13,27", false},
                      // Names are UTF-8: one character a letter, case by Unicode.
                      TNameListCase{"Caf\xC3\xA9", "regex:Caf.", true},
                      TNameListCase{"\xC3\x84rger", "\xC3\xA4rger,x", true}));

TEST(StringHelpers, FileExtensionLists) {
  EXPECT_TRUE(IsFileExtInList("Photo.PNG", "bmp,png"));
  // Only the extension of the file is lowered, not the list, so callers must write their lists in
  // lower case.
  EXPECT_FALSE(IsFileExtInList("Photo.PNG", "BMP,PNG"));
  EXPECT_FALSE(IsFileExtInList("README", "bmp,png"));
  EXPECT_TRUE(IsFileExtInList("README", "*"));
  // A dot in a folder name does not start an extension.
  EXPECT_FALSE(IsFileExtInList("dir.png/README", "png"));
  EXPECT_FALSE(IsFileExtInList("a.png", ""));
}

struct TBackupCase {
  const char* File;
  const char* Mode;
  const char* Expected;
};

class BackupName : public ::testing::TestWithParam<TBackupCase> {};

TEST_P(BackupName, ByMode) {
  EXPECT_EQ(GetBackupFilename(GetParam().File, GetParam().Mode), GetParam().Expected)
      << GetParam().File << " " << GetParam().Mode;
}

INSTANTIATE_TEST_SUITE_P(Table, BackupName,
                         ::testing::Values(TBackupCase{"notes.txt", "", ""},
                                           TBackupCase{"notes.txt", "1", "notes.txt~"},
                                           TBackupCase{"notes.txt", "2", "notes.~txt"},
                                           TBackupCase{"my.dir/README", "2", "my.dir/README.~"},
                                           TBackupCase{"a.txt", "bak", "a.txt.bak"}, TBackupCase{"notes.txt", "3", ""},
                                           TBackupCase{"notes.txt", "0", ""}, TBackupCase{"a.txt", "-1", "a.txt.-1"}));

struct TLineColumnCase {
  const char* In;
  const char* Name;
  int Line, Column;
};

class FilenameLineColumn : public ::testing::TestWithParam<TLineColumnCase> {};

TEST_P(FilenameLineColumn, SuffixesAreCutOff) {
  std::string name = GetParam().In;
  // Starting at -1 shows that both numbers are set to 0 when the name has no usable suffix.
  int line = -1, column = -1;
  ParseFilenameLineColumn(name, line, column);
  EXPECT_EQ(name, GetParam().Name);
  EXPECT_EQ(line, GetParam().Line);
  EXPECT_EQ(column, GetParam().Column);
}

// Numbers are cut from the end and must be above zero. In a.txt:0:5 the 5 is cut first, but 0 is
// no valid line, so it stays in the name and 5 becomes the line. A number too large for an int
// also stays in the name.
INSTANTIATE_TEST_SUITE_P(Table, FilenameLineColumn,
                         ::testing::Values(TLineColumnCase{"src\\main.c:120:7", "src\\main.c", 120, 7},
                                           TLineColumnCase{"C:\\x.txt", "C:\\x.txt", 0, 0},
                                           TLineColumnCase{"a.txt:0:5", "a.txt:0", 5, 0},
                                           TLineColumnCase{"a.txt:12", "a.txt", 12, 0},
                                           TLineColumnCase{"a.txt:", "a.txt:", 0, 0},
                                           TLineColumnCase{"a.txt:99999999999", "a.txt:99999999999", 0, 0}));

TEST(StringHelpers, RegexPartsAndWholeMatch) {
  TRegexParts parts;
  ASSERT_TRUE(RegexFindParts(u"(\\w+)=(\\d+)", u"size=42", parts));
  EXPECT_EQ(parts[1], u"size");
  EXPECT_EQ(parts[2], u"42");
  // Groups that the pattern does not have must read as empty, and a failed search clears what the
  // earlier one left in parts.
  for (size_t i = 3; i <= 8; ++i) EXPECT_EQ(parts[i], u"");
  EXPECT_FALSE(RegexFindParts(u"(", u"x", parts));
  EXPECT_EQ(parts[1], u"");
  EXPECT_FALSE(RegexFindParts(u"", u"x", parts));
  // The last argument turns case sensitivity on. The third check also shows that a dot does not
  // match a line feed.
  EXPECT_TRUE(IsRegexMatch(u"Python", u"py.*", false));
  EXPECT_FALSE(IsRegexMatch(u"Python", u"py.*", true));
  EXPECT_FALSE(IsRegexMatch(u"a\nb", u"a.b", true));
}

TEST(StringHelpers, SmallOnes) {
  EXPECT_EQ(FilenameSlashesToBars("/home/u\\a.txt"), "|home|u|a.txt");
  // The search starts at character 3 and finds the second "ab" at 4. From 5 only "b" is left, and
  // a start of 0 is out of range, so both give 0.
  EXPECT_EQ(PosFrom(u"ab", u"xabab", 3), 4);
  EXPECT_EQ(PosFrom(u"ab", u"xabab", 5), 0);
  EXPECT_EQ(PosFrom(u"ab", u"xabab", 0), 0);
}

}  // namespace
}  // namespace palimpa
