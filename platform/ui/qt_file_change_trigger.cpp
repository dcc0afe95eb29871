/*
 * Merges file and folder signals from one watcher into hints for the registered handlers. Watch
 * stores a handler under a cookie, Noticed marks the affected cookies as pending and starts the
 * timer, and Deliver calls their handlers when it fires.
 */
#include "platform/ui/qt_file_change_trigger.h"

#include <QFileInfo>
#include <vector>

namespace palimpa {

TQtFileChangeTrigger::TQtFileChangeTrigger() {
  FGather.setSingleShot(true);
  FGather.setInterval(cGatherMs);
  QObject::connect(&FGather, &QTimer::timeout, [this] { Deliver(); });
  QObject::connect(&FWatcher, &QFileSystemWatcher::fileChanged, [this](const QString& P) { Noticed(P, false); });
  QObject::connect(&FWatcher, &QFileSystemWatcher::directoryChanged, [this](const QString& P) { Noticed(P, true); });
}

TQtFileChangeTrigger::~TQtFileChangeTrigger() {
  FGather.stop();
  FWatcher.disconnect();
}

TFileChangeTrigger::TCookie TQtFileChangeTrigger::Watch(const std::string& APath, std::function<void()> AOnHint) {
  if (APath.empty()) return 0;
  const QString Path = QString::fromStdString(APath);
  const QString Folder = QFileInfo(Path).absolutePath();
  const TCookie C = FNext++;
  FWatches[C] = {Path, Folder, std::move(AOnHint)};
  // A file that does not exist yet is left out here; a later folder signal lets Rewatch add it.
  if (QFileInfo::exists(Path) && !FWatcher.files().contains(Path)) FWatcher.addPath(Path);
  if (!FWatcher.directories().contains(Folder)) FWatcher.addPath(Folder);
  return C;
}

void TQtFileChangeTrigger::Unwatch(TCookie ACookie) {
  auto It = FWatches.find(ACookie);
  if (It == FWatches.end()) return;
  const QString Path = It->second.Path, Folder = It->second.Folder;
  FWatches.erase(It);
  FPending.erase(ACookie);
  // Watches can share a path: with two files in one folder, dropping one must keep the folder
  // watched.
  bool PathUsed = false, FolderUsed = false;
  for (const auto& [Cookie, W] : FWatches) {
    PathUsed = PathUsed || W.Path == Path;
    FolderUsed = FolderUsed || W.Folder == Folder;
  }
  if (!PathUsed) FWatcher.removePath(Path);
  if (!FolderUsed) FWatcher.removePath(Folder);
}

void TQtFileChangeTrigger::Rewatch(const QString& APath) {
  // The watch of a file ends when it is renamed or removed; a file of the
  // same name that is there now is watched again.
  if (!FWatcher.files().contains(APath) && QFileInfo::exists(APath)) FWatcher.addPath(APath);
}

void TQtFileChangeTrigger::Noticed(const QString& APath, bool AFolder) {
  for (const auto& [Cookie, W] : FWatches) {
    if ((AFolder ? W.Folder : W.Path) != APath) continue;
    // A folder signal does not name the file, so all watches in that folder become pending.
    FPending.insert(Cookie);
    Rewatch(W.Path);
  }
  // A running timer is not restarted, so steady changes cannot postpone delivery: notices at 0, 20
  // and 40 ms go out together at about 50.
  if (!FPending.empty() && !FGather.isActive()) FGather.start();
}

void TQtFileChangeTrigger::Deliver() {
  // Handlers may watch and unwatch: run them from a copy.
  std::vector<std::function<void()>> Hints;
  for (TCookie C : FPending) {
    auto It = FWatches.find(C);
    if (It != FWatches.end() && It->second.OnHint) Hints.push_back(It->second.OnHint);
  }
  // Cleared first, so that notices arriving while the handlers run wait for the next delivery.
  FPending.clear();
  for (auto& H : Hints) H();
}

}  // namespace palimpa
