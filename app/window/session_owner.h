// One session file belongs to one window at a time. Without single-instance
// mode every start is a window of its own, and all of them would read and
// write the same session file: the last one closed would overwrite the
// texts the others kept in it. The first window takes the session; a later
// one finds it taken, neither restores nor writes it, and asks about its
// unsaved texts when it closes.
#pragma once

#include <memory>
#include <string>

class QLockFile;

namespace palimpa {

class TSessionOwner {
 public:
  TSessionOwner();
  ~TSessionOwner();
  TSessionOwner(const TSessionOwner&) = delete;
  TSessionOwner& operator=(const TSessionOwner&) = delete;

  // Takes the session file of that name for this window (giving up the one
  // held before); false when another running window holds it. A lock left
  // by a program that ended counts as free; where no lock can be made at
  // all (a read-only folder) the file is used as without one.
  bool Own(const std::string& ASessionFile);
  // Whether this window may write that session file: it holds it, or it
  // is a file no window held when this one asked (a session named later).
  bool MayWrite(const std::string& ASessionFile);

 private:
  std::string FName;     // the file held
  std::string FRefused;  // the file another window held when asked
  std::unique_ptr<QLockFile> FLock;
};

}  // namespace palimpa
