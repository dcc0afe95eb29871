// The single-instance hand-over: a plain Unix socket client for the second
// start (no Qt object, so handing over costs only the connect and a write),
// and a QLocalServer in the first.
#include "app/window/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace palimpa {

namespace {

constexpr char kSocketName[] = "palimpa.0.sock";
constexpr char kLockName[] = "palimpa.0.lock";
constexpr char kAnswer[] = "OK";
// Connections handled at once; more are refused so that stray clients
// cannot pile up in the first instance.
constexpr int kMaxConnections = 8;

void Report(const std::string& AText) { std::fprintf(stderr, "palimpa: %s\n", AText.c_str()); }

// A folder only this user can enter: an existing one must be a real folder
// (no link), ours, and closed to others.
bool IsPrivateFolder(const std::string& APath) {
  struct stat st;
  if (::lstat(APath.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

std::string DefaultFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && IsPrivateFolder(runtime)) return runtime;
  const std::string own = "/tmp/palimpa.0-" + std::to_string(::getuid());
  if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) {
    Report("cannot make " + own + ": " + std::strerror(errno));
    return {};
  }
  if (!IsPrivateFolder(own)) {
    Report(own + " is not a private folder of this user; no single-instance hand-over");
    return {};
  }
  return own;
}

std::optional<uid_t> KernelPeerUid(int ASocket) {
  struct ucred cred;
  socklen_t size = sizeof cred;
  if (::getsockopt(ASocket, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred) return std::nullopt;
  return cred.uid;
}

class TFd {
 public:
  explicit TFd(int AFd = -1) : Fd(AFd) {}
  ~TFd() { Reset(); }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  void Reset(int AFd = -1) {
    if (Fd >= 0) ::close(Fd);
    Fd = AFd;
  }
  int Get() const { return Fd; }

 private:
  int Fd;
};

using TClock = std::chrono::steady_clock;

// Waits for AEvents on AFd until ADeadline; false on time-out or error.
bool PollUntil(int AFd, short AEvents, TClock::time_point ADeadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(ADeadline - TClock::now()).count();
    if (left <= 0) return false;
    pollfd p{AFd, AEvents, 0};
    const int n = ::poll(&p, 1, static_cast<int>(left));
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

}  // namespace

struct TSingleInstance::TImpl {
  TSingleInstanceSetup Setup;
  std::string Folder, SocketPath;
  TFd Lock;
  // Set when TryHandOver found no instance: only then may Listen start one.
  bool MayListen = false;
  std::unique_ptr<QLocalServer> Server;
  int Connections = 0;
  std::function<void(const THandOverMessage&)> Callback;
  std::deque<THandOverMessage> Waiting;

  void DeliverSoon();
  void Accept(QLocalSocket* ASocket);
};

TSingleInstance::TSingleInstance(TSingleInstanceSetup ASetup) : Impl(std::make_unique<TImpl>()) {
  Impl->Setup = std::move(ASetup);
  if (!Impl->Setup.PeerUid) Impl->Setup.PeerUid = KernelPeerUid;
  Impl->Folder = Impl->Setup.Folder.empty() ? DefaultFolder() : Impl->Setup.Folder;
  if (!Impl->Folder.empty()) Impl->SocketPath = Impl->Folder + "/" + kSocketName;
}

TSingleInstance::~TSingleInstance() { Stop(); }

void TSingleInstance::Stop() {
  // The server's socket file goes with it, so the next start finds no stale
  // one in the common case.
  Impl->Server.reset();
  Impl->Callback = nullptr;
  Impl->Waiting.clear();
}

const std::string& TSingleInstance::SocketPath() const { return Impl->SocketPath; }

bool TSingleInstance::TryHandOver(const THandOverMessage& AMessage) {
  TImpl& m = *Impl;
  if (m.SocketPath.empty()) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (m.SocketPath.size() >= sizeof addr.sun_path) {
    Report("the socket path " + m.SocketPath + " is too long; no single-instance hand-over");
    return false;
  }
  std::memcpy(addr.sun_path, m.SocketPath.c_str(), m.SocketPath.size() + 1);

  // The kernel drops the lock when its holder dies, so a lock file left
  // behind never blocks a start.
  const std::string lockPath = m.Folder + "/" + kLockName;
  m.Lock.Reset(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (m.Lock.Get() < 0 || ::flock(m.Lock.Get(), LOCK_EX) != 0) {
    Report("cannot lock " + lockPath + ": " + std::strerror(errno));
    m.Lock.Reset();
    return false;
  }

  TFd sock(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (sock.Get() < 0 || ::connect(sock.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    // Nobody listens: this process becomes the first instance, keeping the
    // lock until it listens.
    m.MayListen = true;
    return false;
  }
  m.Lock.Reset();

  const std::string bytes = EncodeHandOver(AMessage);
  if (bytes.size() > cHandOverMaxBytes) {
    Report("the command line is too long to hand over; starting a window of its own");
    return false;
  }
  const auto deadline = TClock::now() + std::chrono::milliseconds(m.Setup.TimeoutMs);
  ::fcntl(sock.Get(), F_SETFL, ::fcntl(sock.Get(), F_GETFL) | O_NONBLOCK);
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(sock.Get(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += size_t(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!PollUntil(sock.Get(), POLLOUT, deadline)) break;
    } else {
      break;
    }
  }
  std::string answer;
  while (sent == bytes.size() && answer.size() < sizeof kAnswer - 1) {
    char buf[8];
    const ssize_t n = ::recv(sock.Get(), buf, sizeof buf, 0);
    if (n > 0) {
      answer.append(buf, size_t(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!PollUntil(sock.Get(), POLLIN, deadline)) break;
    } else {
      break;
    }
  }
  if (answer == kAnswer) return true;
  Report("the running instance did not take the files; starting a window of its own");
  return false;
}

bool TSingleInstance::Listen() {
  TImpl& m = *Impl;
  if (!m.MayListen || m.Server) return m.Server != nullptr;
  m.MayListen = false;
  // Under the lock nobody else listens: a socket file here was left by a
  // process that died.
  QLocalServer::removeServer(QString::fromStdString(m.SocketPath));
  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  server->setMaxPendingConnections(kMaxConnections);
  if (!server->listen(QString::fromStdString(m.SocketPath))) {
    Report("cannot listen on " + m.SocketPath + ": " + server->errorString().toStdString());
    m.Lock.Reset();
    return false;
  }
  QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [&m] {
    while (QLocalSocket* s = m.Server->nextPendingConnection()) m.Accept(s);
  });
  m.Server = std::move(server);
  m.Lock.Reset();
  return true;
}

bool TSingleInstance::Listening() const { return Impl->Server != nullptr; }

void TSingleInstance::TImpl::Accept(QLocalSocket* ASocket) {
  QObject::connect(ASocket, &QLocalSocket::disconnected, ASocket, &QObject::deleteLater);
  const std::optional<uid_t> uid = Setup.PeerUid(static_cast<int>(ASocket->socketDescriptor()));
  if (Connections >= kMaxConnections || !uid || *uid != ::getuid()) {
    Report(Connections >= kMaxConnections ? "too many hand-over connections; one refused"
                                          : "refused a hand-over from another user");
    ASocket->abort();
    ASocket->deleteLater();
    return;
  }
  ++Connections;
  QObject::connect(ASocket, &QObject::destroyed, Server.get(), [this] { --Connections; });
  auto buffer = std::make_shared<std::string>();
  auto* timer = new QTimer(ASocket);
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, ASocket, [ASocket] {
    Report("a hand-over did not arrive in time");
    ASocket->abort();
    ASocket->deleteLater();
  });
  timer->start(Setup.TimeoutMs);
  QObject::connect(ASocket, &QLocalSocket::readyRead, ASocket, [this, ASocket, buffer, timer] {
    if (!timer->isActive()) return;  // answered or refused already
    const QByteArray bytes = ASocket->readAll();
    buffer->append(bytes.constData(), size_t(bytes.size()));
    THandOverResult r = DecodeHandOver(*buffer);
    if (r.State == THandOverDecode::Incomplete) return;
    timer->stop();
    if (r.State == THandOverDecode::Bad || r.Used != buffer->size()) {
      Report("refused a hand-over: " + (r.Error.empty() ? std::string("bytes after the message") : r.Error));
      ASocket->abort();
      ASocket->deleteLater();
      return;
    }
    ASocket->write(kAnswer, sizeof kAnswer - 1);
    ASocket->disconnectFromServer();
    Waiting.push_back(std::move(r.Message));
    DeliverSoon();
  });
}

void TSingleInstance::TImpl::DeliverSoon() {
  // In an event of its own: the window may ask questions (a modal loop),
  // which must not run inside the socket's handler.
  QTimer::singleShot(0, Server.get(), [this] {
    while (Callback && !Waiting.empty()) {
      THandOverMessage next = std::move(Waiting.front());
      Waiting.pop_front();
      Callback(next);
    }
  });
}

void TSingleInstance::SetOnOtherInstance(std::function<void(const THandOverMessage&)> ACallback) {
  Impl->Callback = std::move(ACallback);
  if (Impl->Server && !Impl->Waiting.empty()) Impl->DeliverSoon();
}

}  // namespace palimpa
