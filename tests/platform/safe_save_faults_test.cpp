// Saving and reading when the disk is full, the name is long, the file is
// linked, mounted or no file at all, the save is killed: the old text is
// never lost, and nothing is left behind or read forever.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/base/file_access.h"
#include "tests/platform/child_process.h"
#include "tests/platform/temp_folder.h"

namespace palimpa {
namespace {

namespace fs = std::filesystem;
using testing::RunInChild;

class SafeSaveFaults : public testing::TempFolderTest {
 protected:
  // The temporary files in the folder (ours all start so).
  std::vector<std::string> Temps() const {
    std::vector<std::string> names;
    for (const auto& n : Entries())
      if (n.starts_with(".palimpa-")) names.push_back(n);
    return names;
  }
  static ino_t Inode(const std::string& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_ino;
  }
  static void MakeOld(const std::string& p) {
    struct timespec t[2];
    t[0].tv_sec = t[1].tv_sec = ::time(nullptr) - 3600;
    t[0].tv_nsec = t[1].tv_nsec = 0;
    ::utimensat(AT_FDCWD, p.c_str(), t, AT_SYMLINK_NOFOLLOW);
  }
};

// "saved" or "error: <message>".
std::string TrySave(const std::string& path, const std::string& bytes) {
  try {
    SaveFileSafely(path, bytes);
    return "saved";
  } catch (const FileError& e) {
    return std::string("error: ") + e.what();
  }
}

const std::string kOld(50, 'o');
const std::string kNew(1000, 'n');

TEST_F(SafeSaveFaults, TemporaryNameFitsEveryFileName) {
  for (size_t length : {5u, 250u, 255u}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'f');
    const std::string p = Path(name);
    Write(p, kOld);
    const ino_t before = Inode(p);
    SaveFileSafely(p, "new");
    EXPECT_EQ(Read(p), "new");
    EXPECT_NE(Inode(p), before);  // through a new file, not in place
    // A full disk then fails the save and keeps what the file held.
    auto r = RunInChild([&] {
      testing::LimitFileSize(100);
      return TrySave(p, kNew);
    });
    EXPECT_TRUE(r.Text.starts_with("error: Cannot write file")) << r.Text;
    EXPECT_EQ(Read(p), "new");
    EXPECT_EQ(Entries(), std::vector<std::string>{name});
    fs::remove(p);
  }
}

// No inode and no block left: the temporary file cannot be made, and the
// file must not be written in place instead.
TEST_F(SafeSaveFaults, NoRoomForATemporaryFileFailsTheSave) {
  const std::string old(2000, 'o');
  auto r = RunInChild([&] {
    if (!testing::MountPrivateTmpfs(dir_.string(), "size=256k,nr_inodes=16")) return std::string("skip");
    const std::string p = Path("a.txt");
    Write(p, old);
    for (int i = 0;; ++i) {
      int fd = ::open(Path("fill" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0644);
      if (fd < 0) break;
      std::string block(4096, 'x');
      while (::write(fd, block.data(), block.size()) > 0) {
      }
      ::close(fd);
    }
    std::string result = TrySave(p, std::string(100000, 'n'));
    return result + (Read(p) == old ? " | kept" : " | changed");
  });
  if (r.Text == "skip") GTEST_SKIP() << "no private tmpfs here";
  EXPECT_TRUE(r.Text.starts_with("error: Cannot create file")) << r.Text;
  EXPECT_TRUE(r.Text.ends_with(" | kept")) << r.Text;
}

// Where the file must keep its inode, a full disk still keeps its text.
TEST_F(SafeSaveFaults, InPlaceWriteOnAFullDiskKeepsTheOldText) {
  struct Case {
    const char* Name;
    size_t OldSize;  // what the file holds, written before the limit
  } cases[] = {{"hard link, growing", 50},
               {"hard link, past the limit", 200},
               {"unwritable folder, growing", 50},
               {"unwritable folder, past the limit", 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const bool linked = std::string_view(c.Name).starts_with("hard link");
    const std::string p = Path("a.txt"), other = Path("b.txt");
    const std::string old(c.OldSize, 'o');
    Write(p, old);
    if (linked) fs::create_hard_link(p, other);
    // In a child: the folder made unwritable (for root, by being someone
    // else), then the save with or without a full disk.
    auto save = [&](bool full) {
      return RunInChild([&] {
        if (!linked) {
          if (::geteuid() == 0) {
            if (::chown(dir_.c_str(), 65534, 65534) != 0 || ::chown(p.c_str(), 65534, 65534) != 0 ||
                !testing::BecomeUser(65534, 65534))
              return std::string("skip");
          }
          fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
        }
        if (full) testing::LimitFileSize(100);
        const ino_t inode = Inode(p);
        std::string result = TrySave(p, kNew);
        return result + (Inode(p) == inode ? " | in place" : " | replaced");
      });
    };
    auto r = save(true);
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    if (r.Text == "skip") continue;
    EXPECT_TRUE(r.Text.starts_with("error: Cannot write file")) << r.Text;
    EXPECT_EQ(Read(p), old);
    if (linked) {
      EXPECT_EQ(Read(other), old);
    }
    EXPECT_TRUE(Temps().empty());
    // Without the limit the same save goes through, in place.
    EXPECT_EQ(save(false).Text, "saved | in place");
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(Read(p), kNew);
    if (linked) {
      EXPECT_EQ(Read(other), kNew);
    }
    EXPECT_TRUE(Temps().empty());
    fs::remove(p);
    fs::remove(other);
  }
}

// A real full disk under a hard-linked file: the copy fits, writing it over
// the file does not; the room is asked for first.
TEST_F(SafeSaveFaults, InPlaceWriteReservesItsRoomFirst) {
  const std::string old(4096, 'o');
  auto r = RunInChild([&] {
    if (!testing::MountPrivateTmpfs(dir_.string(), "size=512k")) return std::string("skip");
    const std::string p = Path("a.txt"), other = Path("b.txt");
    Write(p, old);
    fs::create_hard_link(p, other);
    std::string result = TrySave(p, std::string(300000, 'n'));
    const bool kept = Read(p) == old && Read(other) == old && Temps().empty();
    return result + (kept ? " | kept" : " | changed");
  });
  if (r.Text == "skip") GTEST_SKIP() << "no private tmpfs here";
  EXPECT_EQ(r.Text, "error: Cannot write file \"" + Path("a.txt") + "\": No space left on device | kept");
}

TEST_F(SafeSaveFaults, MountedFileIsWrittenInPlace) {
  auto r = RunInChild([&] {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("skip");
    const std::string p = Path("a.txt"), source = Path("b.txt");
    Write(p, "old");
    Write(source, "old source");
    if (::mount(source.c_str(), p.c_str(), nullptr, MS_BIND, nullptr) != 0) return std::string("skip");
    std::string result = TrySave(p, "new");  // rename refuses a mount point
    return result + " | " + Read(p) + " | " + Read(source);
  });
  if (r.Text == "skip") GTEST_SKIP() << "no private mounts here";
  EXPECT_EQ(r.Text, "saved | new | new");
}

TEST_F(SafeSaveFaults, DanglingLinkStaysWhenItsTargetIsMadeOrFails) {
  struct Case {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Links;  // name -> what it points to
  } cases[] = {
      {"absolute", {{"link", Path("target.txt")}}},
      {"relative", {{"link", "target.txt"}}},
      {"chain", {{"link", "middle"}, {"middle", Path("target.txt")}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const auto& [name, to] : c.Links) fs::create_symlink(to, Path(name));
    const std::vector<std::string> links = Entries();
    auto r = RunInChild([&] {
      testing::LimitFileSize(100);
      return TrySave(Path("link"), kNew);
    });
    EXPECT_TRUE(r.Text.starts_with("error: Cannot write file")) << r.Text;
    EXPECT_EQ(Entries(), links);  // the links, and no partial target
    for (const auto& [name, to] : c.Links) EXPECT_EQ(fs::read_symlink(Path(name)).string(), to);
    SaveFileSafely(Path("link"), "new");
    EXPECT_TRUE(fs::is_symlink(Path("link")));
    EXPECT_EQ(Read(Path("target.txt")), "new");
    for (const auto& e : Entries()) fs::remove(Path(e));
  }
}

TEST_F(SafeSaveFaults, PipesSocketsAndDevicesAreRefusedWithoutWaiting) {
  const std::string fifo = Path("fifo"), sock = Path("sock");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, sock.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const std::string pipeLink = "/proc/self/fd/" + std::to_string(pipeFds[1]);  // as /dev/stdout into a pipe
  struct Case {
    std::string Path;
    bool Save;
    std::string Message;
  } cases[] = {
      {pipeLink, true, "Cannot save file \"" + pipeLink + "\": it is a named pipe, not a regular file"},
      {fifo, false, "Cannot open file \"" + fifo + "\": it is a named pipe, not a regular file"},
      {fifo, true, "Cannot save file \"" + fifo + "\": it is a named pipe, not a regular file"},
      {sock, false, "Cannot open file \"" + sock + "\": it is a socket, not a regular file"},
      {sock, true, "Cannot save file \"" + sock + "\": it is a socket, not a regular file"},
      {"/dev/zero", false, "Cannot open file \"/dev/zero\": it is a device, not a regular file"},
      {"/dev/urandom", false, "Cannot open file \"/dev/urandom\": it is a device, not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path + (c.Save ? " save" : " read"));
    auto r = RunInChild(
        [&] {
          try {
            if (c.Save) {
              SaveFileSafely(c.Path, "x");
            } else {
              ReadWholeFile(c.Path);
            }
            return std::string("no error");
          } catch (const FileError& e) {
            return std::string(e.what());
          }
        },
        20);
    EXPECT_TRUE(r.Exited) << "ended by signal " << r.Signal;
    EXPECT_EQ(r.Text, c.Message);
  }
  ::close(s);
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  // A device that takes writes is still written to, and the null device
  // (a history file linked to it) reads as empty.
  SaveFileSafely("/dev/null", "x");
  EXPECT_EQ(ReadWholeFile("/dev/null"), "");
}

TEST_F(SafeSaveFaults, BrokenPipeIsAWriteErrorNotTheEnd) {
  auto r = RunInChild([] {
    IgnoreBrokenPipeSignal();
    int fds[2];
    if (::pipe(fds) != 0) return std::string("no pipe");
    ::close(fds[0]);
    ssize_t w = ::write(fds[1], "x", 1);
    return std::string(w < 0 && errno == EPIPE ? "EPIPE" : "wrote");
  });
  EXPECT_TRUE(r.Exited) << "ended by signal " << r.Signal;
  EXPECT_EQ(r.Text, "EPIPE");
}

// Starts a save of path in a child that kills itself after its first piece.
void KillASave(const std::string& path) {
  auto r = RunInChild([&] {
    static const std::string piece(4096, 'k');
    int calls = 0;
    SaveFileSafely(path, [&](std::string_view& p) {
      if (++calls == 2) ::kill(::getpid(), SIGKILL);
      p = piece;
      return true;
    });
    return std::string("not killed");
  });
  ASSERT_EQ(r.Signal, SIGKILL) << r.Text;
}

TEST_F(SafeSaveFaults, TemporaryFilesOfKilledSavesGoWithTheNextSave) {
  const std::string a = Path("a.txt"), b = Path("b.txt");
  Write(a, "a");
  Write(b, "b");
  KillASave(a);
  const std::vector<std::string> aTemps = Temps();
  ASSERT_EQ(aTemps.size(), 1u);
  KillASave(b);
  std::vector<std::string> bTemps;
  for (const auto& t : Temps())
    if (t != aTemps[0]) bTemps.push_back(t);
  ASSERT_EQ(bTemps.size(), 1u);
  const std::string stale = aTemps[0];
  // Look-alikes: the same name form for a.txt, but not a file a dead save
  // of ours left; and names of another form.
  auto named = [&](const char* random) { return stale.substr(0, stale.size() - 10) + random + ".tmp"; };
  Write(Path("victim"), "victim");
  std::vector<std::string> kept = {"a.txt", "b.txt", "victim", bTemps[0]};
  fs::create_symlink(Path("victim"), Path(named("zzzzzz")));  // a link
  kept.push_back(named("zzzzzz"));
  fs::create_hard_link(Path("victim"), Path(named("yyyyyy")));  // another name of a file
  kept.push_back(named("yyyyyy"));
  Write(Path(named("xxxxxx")), "fresh");  // just made: maybe a save that has not locked it yet
  kept.push_back(named("xxxxxx"));
  Write(Path(named("ABCDEF")), "other form");
  kept.push_back(named("ABCDEF"));
  Write(Path(stale + "~"), "other form");
  kept.push_back(stale + "~");
  if (::geteuid() == 0) {
    Write(Path(named("wwwwww")), "another user's");
    ASSERT_EQ(::chown(Path(named("wwwwww")).c_str(), 65534, 65534), 0);
    kept.push_back(named("wwwwww"));
  }
  for (const auto& n : Entries())
    if (n != named("xxxxxx")) MakeOld(Path(n));

  SaveFileSafely(a, "saved");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Entries(), kept);
  EXPECT_EQ(Read(Path("victim")), "victim");
  EXPECT_EQ(Read(a), "saved");
  SaveFileSafely(b, "saved");  // and b's goes with b's save
  EXPECT_FALSE(fs::exists(Path(bTemps[0])));
}

TEST_F(SafeSaveFaults, TemporaryFileOfARunningSaveIsKept) {
  const std::string a = Path("a.txt");
  Write(a, "a");
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(30);
    int calls = 0;
    try {
      SaveFileSafely(a, [&](std::string_view& piece) {
        if (++calls == 1) {
          piece = "first ";
          return true;
        }
        char c;
        (void)!::write(ready[1], "r", 1);
        (void)!::read(go[0], &c, 1);  // until the other save is done
        piece = "rest";
        return false;
      });
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  const std::vector<std::string> live = Temps();
  ASSERT_EQ(live.size(), 1u);
  MakeOld(Path(live[0]));  // only its lock tells that it is in use
  SaveFileSafely(a, "other save");
  EXPECT_EQ(Temps(), live);
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Read(a), "first rest");
  EXPECT_TRUE(Temps().empty());
  for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
}

TEST_F(SafeSaveFaults, ExtendedAttributesAndAccessAclAreKept) {
  const std::string p = Path("a.txt");
  Write(p, "old");
  ASSERT_EQ(::chmod(p.c_str(), 0640), 0);
  if (::setxattr(p.c_str(), "user.palimpa.note", "kept", 4, 0) != 0) GTEST_SKIP() << "no user attributes here";
  // A POSIX ACL in its attribute form: version 2, then (tag, perm, id)
  // entries: owner rw, user 1234 r, group r, mask r, other none.
  std::string acl;
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) acl += char((v >> (8 * i)) & 0xFF);
  };
  put(2, 4);
  for (auto [tag, perm, id] : {std::tuple{1u, 6u, 0xFFFFFFFFu},
                               {2u, 4u, 1234u},
                               {4u, 4u, 0xFFFFFFFFu},
                               {0x10u, 4u, 0xFFFFFFFFu},
                               {0x20u, 0u, 0xFFFFFFFFu}}) {
    put(tag, 2);
    put(perm, 2);
    put(id, 4);
  }
  const bool withAcl = ::setxattr(p.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
  const ino_t before = Inode(p);
  SaveFileSafely(p, "new");
  ASSERT_NE(Inode(p), before);
  char value[256];
  ssize_t n = ::getxattr(p.c_str(), "user.palimpa.note", value, sizeof value);
  EXPECT_EQ(std::string(value, size_t(std::max<ssize_t>(n, 0))), "kept");
  if (withAcl) {
    n = ::getxattr(p.c_str(), "system.posix_acl_access", value, sizeof value);
    EXPECT_EQ(std::string(value, size_t(std::max<ssize_t>(n, 0))), acl);
  }
  struct stat st;
  ::stat(p.c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace palimpa
