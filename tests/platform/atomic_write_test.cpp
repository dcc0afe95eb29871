// The settings writer: modes of new files, links, and failures that must
// leave the old file as it was.
#include "platform/base/atomic_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/temp_folder.h"

namespace palimpa {
namespace {

namespace fs = std::filesystem;
using test::TTempFolder;

// Writes real files in a temporary folder and checks what is left on disk after success and after
// failure. EntryCount counts the direct entries of a folder, so a temporary file left beside the
// target shows up as one too many. FailingAfter supplies content piece by piece and then throws,
// which breaks off a write at a chosen point. The last test covers creating folders.
size_t EntryCount(const std::string& AFolder) {
  return size_t(std::distance(fs::directory_iterator(AFolder), fs::directory_iterator()));
}

// A content source that fails after handing out some bytes, as a full disk
// or a failing encoder would.
ContentSource FailingAfter(size_t ABytes) {
  // Held by shared pointer so that copies of the returned function count together, and so that the
  // bytes a piece points to outlive the call.
  auto sent = std::make_shared<size_t>(0);
  auto chunk = std::make_shared<std::string>(4096, 'x');
  return [=](std::string_view& APiece) -> bool {
    if (*sent >= ABytes) throw FileError("Cannot write file: No space left on device");
    // For 10000 bytes the pieces are 4096, 4096 and 1808 long, and the fourth call throws. For 0
    // the first call throws.
    const size_t n = std::min(chunk->size(), ABytes - *sent);
    APiece = std::string_view(*chunk).substr(0, n);
    *sent += n;
    return true;
  };
}

class AtomicWrite : public ::testing::Test {
 protected:
  TTempFolder dir_;
};

TEST_F(AtomicWrite, NewPrivateFileGetsModeSixHundredAndExistingFileKeepsItsMode) {
  const std::string p = dir_.Path("history session.json");
  AtomicWriteFile(p, "{}", {cPrivateFileMode});
  EXPECT_EQ(TTempFolder::Mode(p), 0600u);
  EXPECT_EQ(TTempFolder::Read(p), "{}");
  ASSERT_EQ(::chmod(p.c_str(), 0640), 0);
  // The private mode is passed again but must not tighten the 0640 set above: it applies only when
  // the file is created.
  AtomicWriteFile(p, "{\"a\":1}", {cPrivateFileMode});
  EXPECT_EQ(TTempFolder::Mode(p), 0640u);
  EXPECT_EQ(TTempFolder::Read(p), "{\"a\":1}");
}

TEST_F(AtomicWrite, SymbolicLinkStaysALinkAndItsTargetGetsTheContent) {
  const std::string target = dir_.Write("real/keys.json", "old");
  const std::string link = dir_.Path("keys.json");
  fs::create_symlink(target, link);
  AtomicWriteFile(link, "new");
  // Renaming a new file over this path would replace the link itself and leave the target with its
  // old content.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(TTempFolder::Read(target), "new");
}

TEST_F(AtomicWrite, HardLinksKeepSharingTheContent) {
  const std::string a = dir_.Write("a.ini", "old");
  const std::string b = dir_.Path("b.ini");
  fs::create_hard_link(a, b);
  AtomicWriteFile(a, "new");
  // This holds only if the existing file is written in place; a file renamed over a.ini would
  // leave b.ini with "old" and a link count of 1.
  EXPECT_EQ(TTempFolder::Read(b), "new");
  EXPECT_EQ(fs::hard_link_count(a), 2u);
}

TEST_F(AtomicWrite, FailureHalfwayLeavesTheOldFileAndNoTemporaryFile) {
  const std::string p = dir_.Write("user.json", "{\"tab_size\": 4}");
  EXPECT_THROW(AtomicWriteFile(p, FailingAfter(10000)), FileError);
  EXPECT_EQ(TTempFolder::Read(p), "{\"tab_size\": 4}");
  // The single entry is user.json itself.
  EXPECT_EQ(EntryCount(dir_.Path()), 1u);
}

TEST_F(AtomicWrite, FailureOfANewFileLeavesNoFile) {
  const std::string p = dir_.Path("new.json");
  EXPECT_THROW(AtomicWriteFile(p, FailingAfter(0), {cPrivateFileMode}), FileError);
  EXPECT_FALSE(fs::exists(p));
  EXPECT_EQ(EntryCount(dir_.Path()), 0u);
}

TEST_F(AtomicWrite, ReadOnlyFolderIsReportedForNewFilesAndWrittenInPlaceForExistingOnes) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  const std::string old = dir_.Write("ro/a.json", "old");
  // Without write permission on the folder no entry can be created in it, neither new.json nor a
  // temporary file. The existing a.json can still be opened for writing.
  fs::permissions(dir_.Path("ro"), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THROW(AtomicWriteFile(dir_.Path("ro/new.json"), "x", {cPrivateFileMode}), FileError);
  AtomicWriteFile(old, "new");
  EXPECT_EQ(TTempFolder::Read(old), "new");
}

TEST_F(AtomicWrite, EnsureFolderMakesParentsAndAPrivateLastLevel) {
  const std::string p = dir_.Path("config/palimpa");
  EXPECT_TRUE(EnsureFolder(p, cPrivateFolderMode));
  EXPECT_EQ(TTempFolder::Mode(p), 0700u);
  // An existing folder keeps its mode.
  ASSERT_EQ(::chmod(p.c_str(), 0750), 0);
  EXPECT_TRUE(EnsureFolder(p, cPrivateFolderMode));
  EXPECT_EQ(TTempFolder::Mode(p), 0750u);
  // A file in the way is no folder.
  const std::string f = dir_.Write("file", "x");
  // A regular file cannot hold a folder, and the failure comes back as false.
  EXPECT_FALSE(EnsureFolder(f + "/sub"));
}

}  // namespace
}  // namespace palimpa
