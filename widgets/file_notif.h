// TKwFileNotif: tells its owner when a file on disk changes. A timer polls
// the file and compares what it saw last: whether it exists, its size, its
// modification time to the nanosecond and which file the name stands for
// (a save that writes a new file and renames it over the old one changes
// that even with the same size and time). A change notice of the system,
// where the platform gives one, only runs the same comparison sooner.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/base/file_stat.h"
#include "platform/base/platform_services.h"
#include "platform/base/timer.h"

namespace palimpa {

class TKwFileNotif;
using TKwFileNotifEvent = std::function<void(TKwFileNotif* Sender)>;

// Raised by SetFileName for a name of a missing file.
class EKwFileNotif : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TKwFileNotif {
 public:
  static constexpr int cDefaultInterval = 1000;

  explicit TKwFileNotif(const TPlatformServices& AServices = {});
  ~TKwFileNotif();
  TKwFileNotif(const TKwFileNotif&) = delete;
  TKwFileNotif& operator=(const TKwFileNotif&) = delete;

  // The polling timer: enabled means watching. The watcher never enables
  // it by itself.
  TTimer& Timer() { return *FTimer; }

  // The whole path, in UTF-8; empty watches nothing.
  const std::string& FileName() const { return FFileName; }
  // Reads the new file's facts with the timer stopped, then restarts it as
  // it was; so the switch itself is never reported. Throws EKwFileNotif
  // "File to watch doesn't exist" for a missing file (the name and facts
  // are stored; the timer stays stopped).
  void SetFileName(const std::string& AValue);
  const TFileStat& State() const { return FState; }

  TKwFileNotifEvent OnChanged;

  // One poll: OnChanged when the facts differ from those seen last. A poll
  // that comes while OnChanged is still running is skipped.
  void Tick();

 private:
  void Rewatch();

  TFileChangeTrigger* FTrigger;
  TFileChangeTrigger::TCookie FCookie = 0;
  std::unique_ptr<TTimer> FTimer;
  std::string FFileName;
  TFileStat FState;
  bool FBusy = false;
};

}  // namespace palimpa
