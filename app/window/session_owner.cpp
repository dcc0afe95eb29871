#include "app/window/session_owner.h"

#include <QLockFile>
#include <QString>

namespace palimpa {

TSessionOwner::TSessionOwner() = default;
TSessionOwner::~TSessionOwner() = default;

bool TSessionOwner::Own(const std::string& ASessionFile) {
  if (ASessionFile.empty()) return false;
  if (FName == ASessionFile) return true;
  FLock.reset();
  FName.clear();
  auto lock = std::make_unique<QLockFile>(QString::fromStdString(ASessionFile + ".lock"));
  // A window may run for weeks: only a lock whose program has ended is
  // stale, never one that is merely old.
  lock->setStaleLockTime(0);
  if (lock->tryLock(0)) {
    FLock = std::move(lock);
  } else if (lock->error() == QLockFile::LockFailedError) {
    FRefused = ASessionFile;
    return false;
  }
  FName = ASessionFile;
  return true;
}

bool TSessionOwner::MayWrite(const std::string& ASessionFile) {
  if (ASessionFile.empty()) return false;
  if (FName == ASessionFile) return true;
  return ASessionFile != FRefused && Own(ASessionFile);
}

}  // namespace palimpa
