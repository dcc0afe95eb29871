// Fan-out of a buffer's line-change notifications.
#include "editor/line_change_hub.h"

#include <utility>

#include "editor/text_storage.h"

namespace palimpa {

// A named type and not a lambda, so that target<TCaller>() can recognise the hub's own handler.
// Its shared_ptr keeps the hub alive as long as the buffer holds the handler.
struct TKwLineChangeHub::TCaller {
  std::shared_ptr<TKwLineChangeHub> Hub;
  void operator()(TKwStrings& ASender, int32_t ALine, TKwLineChangeKind AKind) const {
    Hub->Dispatch(ASender, ALine, AKind);
  }
};

std::shared_ptr<TKwLineChangeHub> TKwLineChangeHub::Attach(TKwStrings& AStrings) {
  if (auto* caller = AStrings.OnLineChange.target<TCaller>()) return caller->Hub;
  auto hub = std::make_shared<TKwLineChangeHub>();
  // The earlier handler has to be moved out before the next line overwrites it; Dispatch calls it
  // after the listeners.
  hub->FPrevious = std::move(AStrings.OnLineChange);
  AStrings.OnLineChange = TCaller{hub};
  return hub;
}

bool TKwLineChangeHub::IsInstalledOn(const TKwStrings& AStrings) const {
  const auto* caller = AStrings.OnLineChange.target<TCaller>();
  return caller && caller->Hub.get() == this;
}

void TKwLineChangeHub::Dispatch(TKwStrings& ASender, int32_t ALine, TKwLineChangeKind AKind) {
  FListeners.Raise(ALine, AKind);
  if (FPrevious) FPrevious(ASender, ALine, AKind);
}

}  // namespace palimpa
