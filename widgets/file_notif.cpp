/*
 * Funnels timer polls and system change notices into Tick, which compares fresh file facts with
 * the stored ones; SetFileName resets those facts and moves the watch.
 */
#include "widgets/file_notif.h"

namespace palimpa {

TKwFileNotif::TKwFileNotif(const TPlatformServices& AServices)
    : FTrigger(AServices.FileChanges), FTimer(CreateTimer(AServices.Timers)) {
  FTimer->SetEnabled(false);
  FTimer->SetInterval(cDefaultInterval);
  FTimer->OnTimer = [this] { Tick(); };
}

TKwFileNotif::~TKwFileNotif() {
  FTimer->SetEnabled(false);
  FTimer->OnTimer = nullptr;
  if (FTrigger && FCookie) FTrigger->Unwatch(FCookie);
}

void TKwFileNotif::Rewatch() {
  if (!FTrigger) return;
  // The old watch goes first, so at most one is held.
  if (FCookie) FTrigger->Unwatch(FCookie);
  FCookie = 0;
  if (FFileName.empty()) return;
  FCookie = FTrigger->Watch(FFileName, [this] {
    // A notice only counts while watching.
    if (FTimer->Enabled()) Tick();
  });
}

void TKwFileNotif::SetFileName(const std::string& AValue) {
  const bool WasEnabled = FTimer->Enabled();
  FTimer->SetEnabled(false);
  FFileName = AValue;
  FState = StatFile(FFileName);
  Rewatch();
  if (!FFileName.empty() && !FState.Exists) throw EKwFileNotif("File to watch doesn't exist");
  FTimer->SetEnabled(WasEnabled);
}

void TKwFileNotif::Tick() {
  if (FBusy) return;
  // Cleared by a destructor, so an OnChanged that throws does not block later polls.
  struct TBusy {
    bool& Flag;
    explicit TBusy(bool& AFlag) : Flag(AFlag) { Flag = true; }
    ~TBusy() { Flag = false; }
  } Busy(FBusy);
  const TFileStat Now = StatFile(FFileName);
  if (Now == FState) return;
  // Stored before the call, so the handler reads the new facts through State().
  FState = Now;
  if (OnChanged) OnChanged(this);
}

}  // namespace palimpa
