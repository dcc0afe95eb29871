// The hand-over between starts, each start a process of its own (the probe
// program: a start reduced to its single-instance part) with its own socket
// folder. Waits are on the processes' output with deadlines, never sleeps.
#include "app/window/single_instance.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QEventLoop>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/window/hand_over_message.h"
#include "tests/support/qt_test_app.h"
#include "tests/support/temp_folder.h"

namespace palimpa {
namespace {

using TClock = std::chrono::steady_clock;
constexpr auto kDeadline = std::chrono::seconds(20);

class TProbe {
 public:
  TProbe(const std::string& AFolder, const std::string& ACwd, const QStringList& AArgs) {
    test::TestApplication();
    Process.setWorkingDirectory(QString::fromStdString(ACwd));
    Process.start(PALIMPA_INSTANCE_PROBE, QStringList{QString::fromStdString(AFolder)} + AArgs);
  }
  ~TProbe() {
    Process.closeWriteChannel();  // a first instance ends with its input
    if (!Process.waitForFinished(20000)) Process.kill();
    Process.waitForFinished(5000);
  }
  // The next line of output; empty when none comes before the deadline.
  std::string Line() {
    const auto deadline = TClock::now() + kDeadline;
    while (!Process.canReadLine()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
      if (left <= 0 || !Process.waitForReadyRead(static_cast<int>(left))) {
        if (!Process.canReadLine()) return {};
      }
    }
    return Process.readLine().trimmed().toStdString();
  }
  // Waits for the end; the exit code (-1 when it did not end in time).
  int Exit() {
    if (!Process.waitForFinished(20000)) return -1;
    return Process.exitCode();
  }
  std::string Errors() { return Process.readAllStandardError().toStdString(); }
  QProcess Process;
};

class SingleInstance : public ::testing::Test {
 protected:
  test::TTempFolder Sockets, Files;
  std::unique_ptr<TProbe> Start(const QStringList& AArgs, const std::string& ACwd = {}) {
    return std::make_unique<TProbe>(Sockets.Path(), ACwd.empty() ? Files.Path() : ACwd, AArgs);
  }
  // A first instance, up and listening.
  std::unique_ptr<TProbe> First(const QStringList& AArgs = {}) {
    auto p = Start(AArgs);
    EXPECT_EQ(p->Line(), "listening");
    return p;
  }
  // A second start that hands AArgs over.
  void HandOver(const QStringList& AArgs, const std::string& ACwd = {}) {
    auto b = Start(AArgs, ACwd);
    EXPECT_EQ(b->Line(), "handed over");
    EXPECT_EQ(b->Exit(), 0);
  }
  std::string Got(const std::string& AName, int ALine, int AColumn, const char* AMode = "rw") {
    return "got " + Files.Path(AName) + " " + std::to_string(ALine) + " " + std::to_string(AColumn) + " " + AMode;
  }
};

TEST_F(SingleInstance, RelativeNamesArriveAbsoluteFromTheSendersFolder) {
  Files.Write("other/sub/x.txt", "x");
  Files.Write("log-12:30", "y");
  auto a = First();
  HandOver({"sub/x.txt:3:2", "../log-12:30", "--ro"}, Files.Path("other"));
  EXPECT_EQ(a->Line(), Got("other/sub/x.txt", 3, 2, "ro"));
  EXPECT_EQ(a->Line(), Got("log-12:30", 0, 0, "ro"));
}

TEST_F(SingleInstance, NewStartsAnInstanceOfItsOwn) {
  auto a = First();
  auto b = Start({"--new", "new.txt"});
  EXPECT_EQ(b->Line(), "own instance");
  EXPECT_EQ(b->Exit(), 3);
  HandOver({"after.txt"});
  // The first file A hears of is the later start's: the "--new" one sent nothing.
  EXPECT_EQ(a->Line(), Got("after.txt", 0, 0));
}

TEST_F(SingleInstance, AStaleSocketIsRecovered) {
  // A socket file whose listener is gone, as a killed first instance leaves it.
  const std::string path = Sockets.Path("palimpa.0.sock");
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(fd);
  auto a = First();
  HandOver({"a.txt"});
  EXPECT_EQ(a->Line(), Got("a.txt", 0, 0));
}

TEST_F(SingleInstance, OfTwoStartsAtOnceOneListensAndGetsTheOthersFile) {
  auto p = Start({"p.txt"});
  auto q = Start({"q.txt"});
  const std::string pl = p->Line(), ql = q->Line();
  ASSERT_TRUE((pl == "listening" && ql == "handed over") || (pl == "handed over" && ql == "listening"))
      << pl << " / " << ql;
  TProbe& first = pl == "listening" ? *p : *q;
  EXPECT_EQ(first.Line(), Got(pl == "listening" ? "q.txt" : "p.txt", 0, 0));
  EXPECT_EQ((pl == "listening" ? q : p)->Exit(), 0);
}

TEST_F(SingleInstance, AnotherUsersConnectionIsRefused) {
  auto a = First({"--foreign"});
  auto b = Start({"a.txt"});
  // No answer: the second start runs on its own rather than lose the file.
  EXPECT_EQ(b->Line(), "own instance");
  EXPECT_EQ(b->Exit(), 3);
  a->Process.closeWriteChannel();
  ASSERT_TRUE(a->Process.waitForFinished(20000));
  EXPECT_EQ(a->Process.readAllStandardOutput().toStdString(), "");
  EXPECT_NE(a->Errors().find("refused a hand-over from another user"), std::string::npos);
}

// A raw client: sends ABytes, then waits for what comes back until the
// first instance closes the connection.
std::string Exchange(const std::string& ASocket, const std::string& ABytes) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, ASocket.c_str(), sizeof addr.sun_path - 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return "no connection";
  }
  if (!ABytes.empty()) (void)!::send(fd, ABytes.data(), ABytes.size(), MSG_NOSIGNAL);
  std::string answer;
  pollfd p{fd, POLLIN, 0};
  char buf[64];
  while (::poll(&p, 1, 20000) > 0) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    answer.append(buf, size_t(n));
  }
  ::close(fd);
  return answer;
}

TEST_F(SingleInstance, BadOrSlowMessagesAreDroppedAndTheNextStartStillWorks) {
  auto a = First({"--timeout", "300"});
  const std::string socket = Sockets.Path("palimpa.0.sock");
  THandOverMessage m;
  m.Files = {{"/etc/x", 0, 0, true}};
  const std::string good = EncodeHandOver(m);
  std::string huge = good;
  huge[5] = huge[6] = huge[7] = huge[8] = '\x7F';  // a payload length far over the limit
  EXPECT_EQ(Exchange(socket, huge), "");
  EXPECT_EQ(Exchange(socket, "GET / HTTP/1.0\r\n\r\n"), "");
  EXPECT_EQ(Exchange(socket, good.substr(0, good.size() - 1)), "");  // never finished: the time-out
  EXPECT_EQ(Exchange(socket, ""), "");                               // sends nothing at all
  EXPECT_EQ(Exchange(socket, good + "x"), "");                       // more than one message
  HandOver({"a.txt"});
  EXPECT_EQ(a->Line(), Got("a.txt", 0, 0));
  a->Process.closeWriteChannel();
  ASSERT_TRUE(a->Process.waitForFinished(20000));
  const std::string errors = a->Errors();
  EXPECT_NE(errors.find("message too long"), std::string::npos) << errors;
  EXPECT_NE(errors.find("did not arrive in time"), std::string::npos) << errors;
}

// The program itself in portable mode in a folder of its own (a hard link,
// so /proc/self/exe names that folder), with the single-instance option on.
TEST(SingleInstanceProgram, ASecondStartHandsItsFileOverAndEnds) {
  test::TestApplication();
  test::TTempFolder base, runtime, files;
  const std::string program = base.Path("palimpa");
  std::error_code ec;
  std::filesystem::create_hard_link(PALIMPA_PROGRAM, program, ec);
  if (ec) std::filesystem::copy_file(PALIMPA_PROGRAM, program);
  std::filesystem::create_directories(base.Path("data/lexlib"));
  base.Write("settings/user.json", "{\"ui_one_instance\": true}\n");
  files.Write("work/note.txt", "handed over\n");

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.Path()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess first;
  first.setProcessEnvironment(env);
  first.setWorkingDirectory(QString::fromStdString(files.Path()));
  // The socket appears while the first start holds the lock, so a second
  // start from then on waits for it to listen rather than racing it.
  QFileSystemWatcher watcher({QString::fromStdString(runtime.Path())});
  QEventLoop loop;
  QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
    if (std::filesystem::exists(runtime.Path("palimpa.0.sock"))) loop.quit();
  });
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);
  first.start(QString::fromStdString(program), {});
  if (!std::filesystem::exists(runtime.Path("palimpa.0.sock"))) loop.exec();
  ASSERT_TRUE(std::filesystem::exists(runtime.Path("palimpa.0.sock"))) << first.readAllStandardError().toStdString();

  QProcess second;
  second.setProcessEnvironment(env);
  second.setWorkingDirectory(QString::fromStdString(files.Path("work")));
  second.start(QString::fromStdString(program), {"note.txt:2"});
  const bool ended = second.waitForFinished(20000);
  if (!ended) second.kill();
  EXPECT_TRUE(ended) << "the second start opened a window of its own";
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
  EXPECT_EQ(first.state(), QProcess::Running);
  first.terminate();
  if (!first.waitForFinished(20000)) first.kill();
  second.waitForFinished(5000);
}

// The window exists only after the listener: what arrives before it has a
// callback waits, and comes in its own event once one is set.
TEST(SingleInstanceListener, FilesArrivingBeforeTheWindowWaitForIt) {
  test::TestApplication();
  test::TTempFolder sockets, files;
  TSingleInstanceSetup setup;
  setup.Folder = sockets.Path();
  TSingleInstance first(setup);
  ASSERT_FALSE(first.TryHandOver({}));
  ASSERT_TRUE(first.Listen());
  QProcess second;
  second.setWorkingDirectory(QString::fromStdString(files.Path()));
  QEventLoop loop;
  QObject::connect(&second, &QProcess::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);
  second.start(PALIMPA_INSTANCE_PROBE, {QString::fromStdString(sockets.Path()), "a.txt", "b.txt"});
  loop.exec();
  ASSERT_EQ(second.state(), QProcess::NotRunning);
  EXPECT_EQ(second.readAllStandardOutput().trimmed().toStdString(), "handed over");

  std::vector<std::string> got;
  bool inCall = false;
  first.SetOnOtherInstance([&](const THandOverMessage& AMessage) {
    for (const auto& f : AMessage.Files) got.push_back(f.FileName);
    loop.quit();
  });
  inCall = got.empty();  // nothing is delivered inside the setter
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_TRUE(inCall);
  EXPECT_EQ(got, (std::vector<std::string>{files.Path("a.txt"), files.Path("b.txt")}));
  first.Stop();
  EXPECT_FALSE(first.Listening());
  EXPECT_FALSE(std::filesystem::exists(first.SocketPath()));
}

}  // namespace
}  // namespace palimpa
