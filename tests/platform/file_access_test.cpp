// Reading and safe saving of files.
#include "platform/base/file_access.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "tests/platform/temp_folder.h"

namespace palimpa {
namespace {

namespace fs = std::filesystem;

// EntryCount lets a test see whether a save left a temporary file beside the target.
class FileAccess : public testing::TempFolderTest {
 protected:
  size_t EntryCount() const { return Entries().size(); }
};

// The save puts a new file in place of the old one, so mode and owner have to be carried over to
// it.
TEST_F(FileAccess, SaveReplacesContentAndKeepsModeAndOwner) {
  const std::string p = Path("a.txt");
  Write(p, "old content that is longer");
  ASSERT_EQ(::chmod(p.c_str(), 0640), 0);
  const bool root = ::geteuid() == 0;
  // Giving a file to another user takes root, so the owner is checked under root alone.
  if (root) {
    ASSERT_EQ(::chown(p.c_str(), 1234, 2345), 0);
  }
  struct stat before;
  ::stat(p.c_str(), &before);
  SaveFileSafely(p, "new");
  EXPECT_EQ(ReadWholeFile(p), "new");
  struct stat after;
  ::stat(p.c_str(), &after);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_NE(after.st_ino, before.st_ino);  // a new file was renamed over it
  if (root) {
    EXPECT_EQ(after.st_uid, 1234u);
    EXPECT_EQ(after.st_gid, 2345u);
  }
  EXPECT_EQ(EntryCount(), 1u);  // no temporary file left
}

// Renaming over the link's own path would turn the link into a plain file and leave the target
// old.
TEST_F(FileAccess, SaveFollowsASymbolicLink) {
  const std::string target = Path("target.txt"), link = Path("link.txt");
  Write(target, "old");
  fs::create_symlink(target, link);
  SaveFileSafely(link, "new");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadWholeFile(target), "new");
}

// A rename would part the two names and leave "old content" under b. The new text is shorter, so
// writing in place must also cut off the rest.
TEST_F(FileAccess, HardLinkedFileIsWrittenInPlace) {
  const std::string a = Path("a.txt"), b = Path("b.txt");
  Write(a, "old content");
  fs::create_hard_link(a, b);
  SaveFileSafely(a, "new");
  EXPECT_EQ(ReadWholeFile(b), "new");  // both names still share the file
  EXPECT_EQ(fs::hard_link_count(a), 2u);
}

TEST_F(FileAccess, ReadOnlyFolderIsWrittenInPlace) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may create files anywhere";
  const std::string p = Path("a.txt");
  Write(p, "old content");
  // Without write permission on the folder no temporary file can be created in it, yet the file
  // itself stays writable.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  SaveFileSafely(p, "new");
  EXPECT_EQ(ReadWholeFile(p), "new");
}

TEST_F(FileAccess, NewFileIsCreated) {
  const std::string p = Path("new.txt");
  SaveFileSafely(p, "abc");
  EXPECT_EQ(ReadWholeFile(p), "abc");
}

TEST_F(FileAccess, NewFileTakesTheModeAskedForAndAnOldOneKeepsItsOwn) {
  // The mask can be read only by setting it, so a value is set and the old one put back at once.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  SaveOptions privateFile;
  privateFile.NewFileMode = 0600;
  SaveFileSafely(Path("default"), "x");
  SaveFileSafely(Path("private"), "x", privateFile);
  Write(Path("old"), "old");
  ASSERT_EQ(::chmod(Path("old").c_str(), 0644), 0);
  SaveFileSafely(Path("old"), "new", privateFile);
  auto mode = [&](const char* name) {
    struct stat st;
    ::stat(Path(name).c_str(), &st);
    // Drops the file type bits and keeps the permissions.
    return st.st_mode & 07777;
  };
  // With a mask of 022 the default is 0666 & ~022 = 0644, while 0600 passes unchanged.
  EXPECT_EQ(mode("default"), 0666u & ~mask);
  EXPECT_EQ(mode("private"), 0600u & ~mask);
  EXPECT_EQ(mode("old"), 0644u);
  EXPECT_EQ(EntryCount(), 3u);
}

TEST_F(FileAccess, FailedWriteKeepsTheOldFile) {
  const std::string p = Path("a.txt");
  Write(p, "old");
  // A file-size limit makes the write of the temporary file fail.
  struct rlimit old;
  ::getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ ends the process; when it is ignored the write fails with an error instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit lim = old;
  // Just the soft limit is lowered, so the old value can be restored without special rights.
  lim.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lim), 0);
  try {
    // 1000 bytes go past the limit of 100, so the write breaks off before the old file is touched.
    SaveFileSafely(p, std::string(1000, 'x'));
    ADD_FAILURE() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("File too large"), std::string::npos) << e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(ReadWholeFile(p), "old");
  // The unfinished temporary file has been removed as well.
  EXPECT_EQ(EntryCount(), 1u);
}

// The verb in the message tells which step failed: open, create or write. /dev/full can be opened
// but refuses written data, which reaches the "Cannot write" case.
TEST_F(FileAccess, ErrorsNameTheFileAndTheReason) {
  struct Case {
    std::function<void()> Run;
    std::string Message;
  } cases[] = {
      {[&] { ReadWholeFile(Path("missing")); },
       "Cannot open file \"" + Path("missing") + "\": No such file or directory"},
      {[&] { ReadWholeFile(dir_.string()); }, "Cannot open file \"" + dir_.string() + "\": Is a directory"},
      {[] { SaveFileSafely("/dev/full", "x"); }, "Cannot write file \"/dev/full\": No space left on device"},
      {[&] { SaveFileSafely(Path("no/such/dir/f"), "x"); },
       "Cannot create file \"" + Path("no/such/dir/f") + "\": No such file or directory"},
  };
  // Each action must throw; one that returns normally is recorded as a failure and the loop goes
  // on with the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    try {
      c.Run();
      ADD_FAILURE() << "no error for " << c.Message;
    } catch (const FileError& e) {
      EXPECT_EQ(e.what(), c.Message);
    }
  }
}

}  // namespace
}  // namespace palimpa
