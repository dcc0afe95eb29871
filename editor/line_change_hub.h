// Line-change notifications of a text buffer handed to every view that shows
// it. The buffer has one OnLineChange handler; the hub is installed there
// (keeping a handler that was set before) and each view subscribes, so two
// views of one buffer both learn which lines were added, deleted or edited.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "editor/multicast.h"
#include "editor/text_storage.h"

namespace palimpa {

class TKwLineChangeHub {
 public:
  using TListener = std::function<void(int32_t ALine, TKwLineChangeKind AKind)>;

  // The hub installed on the buffer, installing one when there is none.
  static std::shared_ptr<TKwLineChangeHub> Attach(TKwStrings& AStrings);
  // Whether this hub is still the buffer's handler (the application may have
  // replaced it).
  bool IsInstalledOn(const TKwStrings& AStrings) const;

  // Listeners only record what they are told: the buffer is in the middle
  // of an edit.
  [[nodiscard]] TKwSubscription Subscribe(TListener AListener) { return FListeners.Subscribe(std::move(AListener)); }

 private:
  struct TCaller;
  void Dispatch(TKwStrings& ASender, int32_t ALine, TKwLineChangeKind AKind);

  std::function<void(TKwStrings&, int32_t, TKwLineChangeKind)> FPrevious;
  TKwMulticast<int32_t, TKwLineChangeKind> FListeners;
};

}  // namespace palimpa
