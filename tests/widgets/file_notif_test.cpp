// The file watcher against real files in a temporary folder, on the manual
// timer: writes, a rewrite of the same size and time, a save that renames a
// new file over the old one, deletion and re-creation, long paths, and the
// early notice that only makes the comparison sooner.
#include "widgets/file_notif.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/base/manual_timer.h"
#include "widget_rig.h"

namespace palimpa {
namespace {

namespace fs = std::filesystem;

struct TTempDir {
  fs::path Path;
  TTempDir() {
    std::string T = (fs::temp_directory_path() / "palimpa-notif-XXXXXX").string();
    Path = ::mkdtemp(T.data());
  }
  ~TTempDir() { fs::remove_all(Path); }
};

void Write(const fs::path& P, const std::string& AText) {
  std::ofstream(P, std::ios::binary | std::ios::trunc) << AText;
}

timespec MTime(const fs::path& P) {
  struct stat St {};
  ::stat(P.c_str(), &St);
  return St.st_mtim;
}

void SetMTime(const fs::path& P, timespec T) {
  const timespec Times[2] = {T, T};
  ::utimensat(AT_FDCWD, P.c_str(), Times, 0);
}

struct TWatchRig {
  TTempDir Dir;
  fs::path File = Dir.Path / "doc.txt";
  TManualPlatform Platform;
  TKwFileNotif Notif{Platform.Services()};
  int Changes = 0;
  TWatchRig() {
    Write(File, "first");
    Notif.OnChanged = [this](TKwFileNotif*) { ++Changes; };
  }
  TManualTimer& Timer() { return static_cast<TManualTimer&>(Notif.Timer()); }
  // Changes seen by one poll.
  int Poll() {
    const int Before = Changes;
    Timer().Fire();
    return Changes - Before;
  }
};

TEST(FileNotif, SeesEachKindOfChangeOnce) {
  TWatchRig R;
  EXPECT_FALSE(R.Notif.Timer().Enabled());
  EXPECT_EQ(R.Notif.Timer().Interval(), 1000);
  R.Notif.SetFileName(R.File.string());
  R.Notif.Timer().SetEnabled(true);
  EXPECT_EQ(R.Poll(), 0);

  Write(R.File, "first and more");
  EXPECT_EQ(R.Poll(), 1);
  EXPECT_EQ(R.Poll(), 0);

  // The same size written in place with the time put back: nothing to see.
  const timespec Before = MTime(R.File);
  Write(R.File, "FIRST AND MORE");
  SetMTime(R.File, Before);
  EXPECT_EQ(R.Poll(), 0);
  // One nanosecond later is a change.
  timespec Later = Before;
  Later.tv_nsec = (Later.tv_nsec + 1) % 1000000000;
  SetMTime(R.File, Later);
  EXPECT_EQ(R.Poll(), 1);

  // A save that writes a new file and renames it over the old one, with the
  // same size and time: another file under the same name.
  const fs::path Temp = R.Dir.Path / "doc.txt.new";
  Write(Temp, "first AND more");
  SetMTime(Temp, Later);
  fs::rename(Temp, R.File);
  EXPECT_EQ(R.Poll(), 1);
  EXPECT_EQ(R.Poll(), 0);

  fs::remove(R.File);
  EXPECT_EQ(R.Poll(), 1);
  EXPECT_FALSE(R.Notif.State().Exists);
  EXPECT_EQ(R.Poll(), 0);
  Write(R.File, "back");
  EXPECT_EQ(R.Poll(), 1);
  EXPECT_EQ(R.Poll(), 0);
}

TEST(FileNotif, NamesOfMissingFilesAndEmptyNames) {
  TWatchRig R;
  R.Notif.Timer().SetEnabled(true);
  const std::string Missing = (R.Dir.Path / "gone.txt").string();
  try {
    R.Notif.SetFileName(Missing);
    FAIL() << "no error";
  } catch (const EKwFileNotif& E) {
    EXPECT_STREQ(E.what(), "File to watch doesn't exist");
  }
  EXPECT_FALSE(R.Notif.Timer().Enabled());
  EXPECT_EQ(R.Notif.FileName(), Missing);
  // Nothing to watch never changes.
  R.Notif.SetFileName("");
  R.Notif.Timer().SetEnabled(true);
  EXPECT_EQ(R.Poll(), 0);
}

TEST(FileNotif, SwitchingFilesWhileWatchingReportsNothing) {
  TWatchRig R;
  const fs::path Other = R.Dir.Path / "other.txt";
  Write(Other, "a much longer text than the first");
  R.Notif.SetFileName(R.File.string());
  R.Notif.Timer().SetEnabled(true);
  R.Notif.SetFileName(Other.string());
  EXPECT_TRUE(R.Notif.Timer().Enabled());
  EXPECT_EQ(R.Poll(), 0);
  // Stopped, it stays stopped.
  R.Notif.Timer().SetEnabled(false);
  R.Notif.SetFileName(R.File.string());
  EXPECT_FALSE(R.Notif.Timer().Enabled());
}

TEST(FileNotif, KeepsPathsOfAnyLength) {
  TWatchRig R;
  fs::path Deep = R.Dir.Path;
  for (int i = 0; i < 6; ++i) Deep /= std::string(60, char('a' + i)) + "\xC3\xA9";
  fs::create_directories(Deep);
  const fs::path Long = Deep / "file.txt";
  ASSERT_GT(Long.string().size(), 300u);
  Write(Long, "x");
  R.Notif.SetFileName(Long.string());
  EXPECT_EQ(R.Notif.FileName(), Long.string());
  R.Notif.Timer().SetEnabled(true);
  Write(Long, "xy");
  EXPECT_EQ(R.Poll(), 1);
}

TEST(FileNotif, APollDuringTheHandlerIsSkipped) {
  TWatchRig R;
  R.Notif.SetFileName(R.File.string());
  R.Notif.Timer().SetEnabled(true);
  // As when the handler's question box lets the message loop run.
  R.Notif.OnChanged = [&](TKwFileNotif* N) {
    ++R.Changes;
    Write(R.File, "changed again while asking");
    N->Tick();
  };
  Write(R.File, "changed");
  EXPECT_EQ(R.Poll(), 1);
  // The second change is seen by the next poll.
  EXPECT_EQ(R.Poll(), 1);
  // A handler that throws leaves the watcher working.
  R.Notif.OnChanged = [&](TKwFileNotif*) { throw std::runtime_error("handler failed"); };
  Write(R.File, "once more, longer");
  EXPECT_THROW(R.Timer().Fire(), std::runtime_error);
  R.Notif.OnChanged = [&](TKwFileNotif*) { ++R.Changes; };
  Write(R.File, "and again, much longer");
  EXPECT_EQ(R.Poll(), 1);
}

// A notice source driven by hand.
struct TFakeTrigger : TFileChangeTrigger {
  std::map<TCookie, std::pair<std::string, std::function<void()>>> Watches;
  TCookie Next = 1;
  TCookie Watch(const std::string& APath, std::function<void()> AOnHint) override {
    Watches[Next] = {APath, std::move(AOnHint)};
    return Next++;
  }
  void Unwatch(TCookie C) override { Watches.erase(C); }
  void Notice() {
    auto Copy = Watches;
    for (auto& [C, W] : Copy) W.second();
  }
};

TEST(FileNotif, ANoticeOnlyMakesTheComparisonSooner) {
  TTempDir Dir;
  const fs::path File = Dir.Path / "a.txt";
  Write(File, "a");
  TFakeTrigger Trigger;
  TManualPlatform Platform;
  TPlatformServices S = Platform.Services();
  S.FileChanges = &Trigger;
  int Changes = 0;
  {
    TKwFileNotif N(S);
    N.OnChanged = [&](TKwFileNotif*) { ++Changes; };
    N.SetFileName(File.string());
    ASSERT_EQ(Trigger.Watches.size(), 1u);
    EXPECT_EQ(Trigger.Watches.begin()->second.first, File.string());
    Write(File, "ab");
    Trigger.Notice();  // not watching yet: ignored
    EXPECT_EQ(Changes, 0);
    N.Timer().SetEnabled(true);
    Trigger.Notice();
    EXPECT_EQ(Changes, 1);
    Trigger.Notice();  // a repeated notice with nothing new
    EXPECT_EQ(Changes, 1);
    N.SetFileName("");
    EXPECT_TRUE(Trigger.Watches.empty());
    N.SetFileName(File.string());
  }
  EXPECT_TRUE(Trigger.Watches.empty());
}

}  // namespace
}  // namespace palimpa
