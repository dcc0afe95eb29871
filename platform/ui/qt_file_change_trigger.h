// Early file-change notices on Qt: one QFileSystemWatcher for the process
// (each watcher object costs an inotify instance, of which a user has few)
// on the watched files and their folders. The folder is watched too so that
// a file replaced by a rename, or deleted and made again, is noticed; a
// burst of notices is gathered into one hint per file.
#pragma once

#include <QFileSystemWatcher>
#include <QTimer>
#include <map>
#include <set>
#include <string>

#include "platform/base/file_change_trigger.h"

namespace palimpa {

class TQtFileChangeTrigger final : public TFileChangeTrigger {
 public:
  // Notices gathered for this long become one hint.
  static constexpr int cGatherMs = 50;

  TQtFileChangeTrigger();
  ~TQtFileChangeTrigger() override;

  TCookie Watch(const std::string& APath, std::function<void()> AOnHint) override;
  void Unwatch(TCookie ACookie) override;

 private:
  struct TWatch {
    QString Path;
    QString Folder;
    std::function<void()> OnHint;
  };
  void Noticed(const QString& APath, bool AFolder);
  void Deliver();
  void Rewatch(const QString& APath);

  QFileSystemWatcher FWatcher;
  QTimer FGather;
  std::map<TCookie, TWatch> FWatches;
  std::set<TCookie> FPending;
  TCookie FNext = 1;
};

}  // namespace palimpa
