// Test helper: runs a piece of a test in a forked child, so that a file-size
// limit, an ignored signal, another user or a private mount it sets up stays
// there (and a hang ends at a timeout instead of stalling the run).
#pragma once

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <functional>
#include <string>

namespace palimpa::testing {

struct ChildOutcome {
  bool Exited = false;  // else ended by Signal
  int Code = 0;
  int Signal = 0;
  std::string Text;  // what the body returned, or "exception: <what>"
};

// body runs in the child; its result (or its exception's message) comes
// back in Text. The child is killed after timeoutSeconds.
inline ChildOutcome RunInChild(const std::function<std::string()>& body, unsigned timeoutSeconds = 60) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::alarm(timeoutSeconds);
    std::string out;
    int code = 0;
    try {
      out = body();
    } catch (const std::exception& e) {
      out = std::string("exception: ") + e.what();
      code = 3;
    }
    for (size_t done = 0; done < out.size();) {
      ssize_t w = ::write(fds[1], out.data() + done, out.size() - done);
      if (w <= 0) break;
      done += size_t(w);
    }
    ::_exit(code);
  }
  ::close(fds[1]);
  ChildOutcome r;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) r.Text.append(buf, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.Exited = WIFEXITED(status);
  r.Code = r.Exited ? WEXITSTATUS(status) : 0;
  r.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return r;
}

// A full disk, as far as files of more than bytes go: writes past it fail
// with EFBIG instead of raising SIGXFSZ. For use in a child.
inline void LimitFileSize(rlim_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit lim;
  ::getrlimit(RLIMIT_FSIZE, &lim);
  lim.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &lim);
}

// A tmpfs over dir seen by this child only (needs the right to mount, which
// CI may not have); false when it cannot be had.
inline bool MountPrivateTmpfs(const std::string& dir, const std::string& options) {
  if (::unshare(CLONE_NEWNS) != 0) return false;
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Drops root to an ordinary user for the rest of the child (so that folder
// permissions hold); false when not possible.
inline bool BecomeUser(uid_t uid, gid_t gid) {
  return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
}

}  // namespace palimpa::testing
