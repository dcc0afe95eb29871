// Qt windows of controls moving between parents and switching their
// redrawing off; and the early file-change notices.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <filesystem>
#include <fstream>

#include "platform/ui/qt_control_host.h"
#include "platform/ui/qt_file_change_trigger.h"
#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

namespace fs = std::filesystem;

TEST(QtWindows, AWindowMovesToAnotherParentAndStaysShown) {
  test::TestApplication();
  TDragManager Drag;
  TControl Root, A, B, Child;
  TQtControlHost RootHost(Root, nullptr, &Drag);
  auto HostA = RootHost.CreateChildHost(A);
  auto HostB = RootHost.CreateChildHost(B);
  auto ChildHost = HostA->CreateChildHost(Child);
  ChildHost->SetBounds({3, 4, 23, 14});
  EXPECT_EQ(ChildHost->ParentHost(), HostA.get());
  ASSERT_TRUE(ChildHost->SetParentHost(HostB.get()));
  auto* W = static_cast<TQtControlHost*>(ChildHost.get())->Widget();
  EXPECT_EQ(W->parentWidget(), static_cast<TQtControlHost*>(HostB.get())->Widget());
  EXPECT_EQ(ChildHost->ParentHost(), HostB.get());
  EXPECT_TRUE(ChildHost->Visible());
  EXPECT_EQ(ChildHost->BoundsRect(), (TRect{3, 4, 23, 14}));
  // The old parent's going does not take the moved window with it.
  HostA.reset();
  EXPECT_TRUE(ChildHost->Visible());
  EXPECT_EQ(Child.Host(), ChildHost.get());
}

TEST(QtWindows, RedrawOffAndBackOn) {
  test::TestApplication();
  TDragManager Drag;
  TControl Root, Child;
  TQtControlHost RootHost(Root, nullptr, &Drag);
  auto ChildHost = RootHost.CreateChildHost(Child);
  RootHost.SetRedraw(false);
  EXPECT_FALSE(RootHost.Widget()->updatesEnabled());
  EXPECT_FALSE(static_cast<TQtControlHost*>(ChildHost.get())->Widget()->updatesEnabled());
  RootHost.SetRedraw(true);
  EXPECT_TRUE(static_cast<TQtControlHost*>(ChildHost.get())->Widget()->updatesEnabled());
}

struct TTriggerRig {
  // The application first: the watcher needs its event loop.
  QApplication& App = test::TestApplication();
  fs::path Dir;
  fs::path File;
  TQtFileChangeTrigger Trigger;
  int Hints = 0;
  TTriggerRig() {
    std::string T = (fs::temp_directory_path() / "palimpa-trigger-XXXXXX").string();
    Dir = ::mkdtemp(T.data());
    File = Dir / "watched.txt";
    std::ofstream(File) << "one";
    Trigger.Watch(File.string(), [this] { ++Hints; });
  }
  ~TTriggerRig() { fs::remove_all(Dir); }
  // Runs the message loop until a hint has come (the system's notices are
  // asynchronous); false when none came at all.
  bool WaitForHint() {
    const int Before = Hints;
    QDeadlineTimer Deadline(10000);
    while (Hints == Before && !Deadline.hasExpired()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return Hints > Before;
  }
};

TEST(QtFileChangeTrigger, HintsAfterWritesRenamesDeletionAndRecreation) {
  TTriggerRig R;
  std::ofstream(R.File, std::ios::app) << " two";
  EXPECT_TRUE(R.WaitForHint()) << "after a write";
  const fs::path Temp = R.Dir / "watched.txt.new";
  std::ofstream(Temp) << "replaced";
  fs::rename(Temp, R.File);
  EXPECT_TRUE(R.WaitForHint()) << "after a rename over the file";
  std::ofstream(R.File, std::ios::app) << " and written again";
  EXPECT_TRUE(R.WaitForHint()) << "after writing the new file";
  fs::remove(R.File);
  EXPECT_TRUE(R.WaitForHint()) << "after deleting";
  std::ofstream(R.File) << "back";
  EXPECT_TRUE(R.WaitForHint()) << "after making it again";
}

}  // namespace
}  // namespace palimpa
