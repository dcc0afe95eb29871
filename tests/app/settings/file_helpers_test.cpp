// File helpers: empty configuration files, the text test, folder listings
// and the add-on folder copy.
#include "app/settings/file_helpers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/temp_folder.h"

namespace palimpa {
namespace {

namespace fs = std::filesystem;
using test::TTempFolder;

// Runs the file helpers on real files in a temporary folder and judges them by reading the disk
// back. The text test is fed from a table of byte strings, each written to a file first. The copy
// tests build a source and a target tree with links and modes set beforehand, because what is
// already in the target decides what the copy may do.
class FileHelpers : public ::testing::Test {
 protected:
  TTempFolder Dir;
};

TEST_F(FileHelpers, EmptyConfigFileIsMadeOnlyWhenMissing) {
  const std::string p = Dir.Path("user.json");
  // With true the new file gets an empty JSON object, with false no bytes at all. A file that
  // already exists counts as success and is left untouched.
  EXPECT_TRUE(CreateEmptyFile(p, true));
  EXPECT_EQ(TTempFolder::Read(p), "{\n\n}\n");
  Dir.Write("user.json", "{\"tab_size\": 4}");
  EXPECT_TRUE(CreateEmptyFile(p, true));
  EXPECT_EQ(TTempFolder::Read(p), "{\"tab_size\": 4}");
  EXPECT_TRUE(CreateEmptyFile(Dir.Path("e.txt"), false));
  EXPECT_EQ(fs::file_size(Dir.Path("e.txt")), 0u);
  // Missing parent folders are not created, so this fails.
  EXPECT_FALSE(CreateEmptyFile(Dir.Path("no/such/folder.json"), true));
}

struct TTextCase {
  const char* Name;
  std::string Bytes;
  // How many kilobytes from the start are looked at; 0 leaves nothing to judge and the answer is
  // false.
  int BufKb;
  bool Text;
  bool Oem;
};

class FileContentText : public FileHelpers, public ::testing::WithParamInterface<TTextCase> {};

TEST_P(FileContentText, JudgesTheFirstKilobytes) {
  const TTextCase& c = GetParam();
  const std::string p = Dir.Write("f", c.Bytes);
  // Starts as the opposite of the expected value, so the row fails if the call leaves the flag
  // unwritten.
  bool oem = !c.Oem;
  EXPECT_EQ(IsFileContentText(p, c.BufKb, true, oem), c.Text) << c.Name;
  EXPECT_EQ(oem, c.Oem) << c.Name;
}

// A table drawn with the OEM code page's box characters.
std::string OemBoxTable() {
  return "\xC9\xCD\xCD\xCD\xCD\xBB\r\n\xBA name \xBA\r\n\xC7\xC4\xC4\xC4\xC4\xB6\r\n\xC8\xCD\xCD\xCD\xCD\xBC\r\n";
}

// Strings with zero bytes carry their length, as the literal would otherwise end at the first
// zero. A zero makes a file binary unless a UTF-16 mark leads it or it lies beyond the buffer:
// with 2048 letters in front and 1 KB read, the zero at offset 2048 is not seen.
INSTANTIATE_TEST_SUITE_P(
    Table, FileContentText,
    ::testing::Values(TTextCase{"empty", "", 64, true, false}, TTextCase{"two bytes", "\x01\x02", 64, true, false},
                      TTextCase{"utf16 bom then zeros", std::string("\xFF\xFE\0\0\0\0", 6), 64, true, false},
                      TTextCase{"zero after text", std::string("abc\0def", 7), 64, false, false},
                      TTextCase{"zero beyond the buffer", std::string(2048, 'a') + std::string(1, '\0'), 1, true,
                                false},
                      TTextCase{"no buffer", "abc", 0, false, false},
                      TTextCase{"tabs and line ends", "a\tb\r\nc\n", 64, true, false},
                      TTextCase{"oem box drawing", OemBoxTable(), 64, true, true},
                      TTextCase{"utf8 accents", "caf\xC3\xA9 na\xC3\xAFve r\xC3\xA9sum\xC3\xA9", 64, true, false}));

TEST_F(FileHelpers, MissingFileIsNoText) {
  bool oem = true;
  EXPECT_FALSE(IsFileContentText(Dir.Path("none"), 64, true, oem));
  EXPECT_FALSE(oem);
}

TEST_F(FileHelpers, FolderListingIsSortedAndMatchesTheMaskInAnyCase) {
  for (const char* n : {"b.lcf", "A.LCF", "c.txt", "a2.lcf"}) Dir.Write(std::string("lexlib/") + n, "");
  // A folder whose name fits the mask, which must not be listed.
  fs::create_directory(Dir.Path("lexlib/d.lcf"));
  // The old entry must go: the list is replaced, not added to, and a missing folder empties it as
  // well.
  std::vector<std::string> list{"stale"};
  FindAllFilesInFolder(Dir.Path("lexlib"), "*.lcf", list);
  const std::string f = Dir.Path("lexlib/");
  // The order is by character code, with capitals before small letters and the digit in "a2" after
  // "A".
  EXPECT_EQ(list, (std::vector<std::string>{f + "A.LCF", f + "a2.lcf", f + "b.lcf"}));
  FindAllFilesInFolder(Dir.Path("none"), "*", list);
  EXPECT_TRUE(list.empty());
}

TEST_F(FileHelpers, AttributesHaveNothingToClearOnThisPlatform) {
  const std::string p = Dir.Write("ro.txt", "x");
  ::chmod(p.c_str(), 0444);
  // Not zero beforehand, so the 0 below must have been written by the call.
  uint32_t old = 7;
  FileAttribsClear(p, old);
  EXPECT_EQ(old, 0u);
  FileAttribsRestore(p, old);
  struct stat st;
  ::stat(p.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  // Root may write to a file whatever its mode says, so the expected answer depends on who runs
  // the test.
  EXPECT_EQ(IsFileReadOnly(p), ::geteuid() != 0);
  EXPECT_FALSE(IsFileReadOnly(Dir.Path("none")));
}

TEST_F(FileHelpers, FolderCopyKeepsTimesAndModesAndNeverFollowsLinks) {
  const std::string src = Dir.Path("addon");
  Dir.Write("addon/plugin/__init__.py", "print(1)");
  Dir.Write("addon/plugin/data/x.txt", "x");
  Dir.Write("outside.txt", "secret");
  fs::create_symlink(Dir.Path("outside.txt"), src + "/plugin/link.txt");
  // Following this link would pull the whole file system into the copy.
  fs::create_symlink("/", src + "/plugin/root");
  const std::string tool = Dir.Write("addon/plugin/tool.sh", "#!/bin/sh\n");
  ::chmod(tool.c_str(), 06755);
  const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ::utimensat(AT_FDCWD, tool.c_str(), times, 0);
  // The target already has a link where a file would go.
  const std::string dst = Dir.Path("py");
  Dir.Write("victim.txt", "keep me");
  fs::create_directories(dst + "/plugin");
  fs::create_symlink(Dir.Path("victim.txt"), dst + "/plugin/__init__.py");

  const std::vector<std::string> problems = CopyFolderTree(src, dst);
  EXPECT_EQ(TTempFolder::Read(dst + "/plugin/data/x.txt"), "x");
  // The status of the link itself is asked for, since plain exists() would also say no to a copied
  // link whose target is gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dst + "/plugin/link.txt")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dst + "/plugin/root")));
  // The link where a file goes is replaced by the file, not written through.
  EXPECT_EQ(TTempFolder::Read(Dir.Path("victim.txt")), "keep me");
  EXPECT_FALSE(fs::is_symlink(dst + "/plugin/__init__.py"));
  EXPECT_EQ(TTempFolder::Read(dst + "/plugin/__init__.py"), "print(1)");
  struct stat st;
  ASSERT_EQ(::stat((dst + "/plugin/tool.sh").c_str(), &st), 0);
  // The source mode was 06755: the set-user and set-group bits are dropped, while the execute bits
  // stay.
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
  EXPECT_EQ(problems.size(), 2u);  // the two links, not copied
}

TEST_F(FileHelpers, FolderCopyNeverWritesIntoALinkedFolderNorHandsOthersWriteRights) {
  const std::string src = Dir.Path("addon");
  const std::string open = Dir.Write("addon/data/open.txt", "x");
  ::chmod(open.c_str(), 0666);
  const std::string dst = Dir.Path("py");
  fs::create_directories(Dir.Path("elsewhere"));
  fs::create_directories(dst);
  fs::create_directory_symlink(Dir.Path("elsewhere"), dst + "/data");
  const std::vector<std::string> problems = CopyFolderTree(src, dst);
  // One message for the folder; the file below it is neither copied nor reported separately.
  EXPECT_EQ(problems, std::vector<std::string>{"Cannot create dir: " + dst + "/data"});
  EXPECT_FALSE(fs::exists(Dir.Path("elsewhere/open.txt")));

  // Removes the link, not the folder it leads to, so the same copy can now create a real folder
  // there.
  fs::remove(dst + "/data");
  EXPECT_TRUE(CopyFolderTree(src, dst).empty());
  struct stat st;
  ASSERT_EQ(::stat((dst + "/data/open.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0022, 0u);  // a file from an archive is writable by its owner only
}

}  // namespace
}  // namespace palimpa
