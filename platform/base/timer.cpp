// The process-wide timer factory that the application installs at start-up.
#include "platform/base/timer.h"

#include "platform/base/manual_timer.h"

namespace palimpa {

namespace {
TTimerFactory& DefaultFactory() {
  static TTimerFactory factory;
  return factory;
}
}  // namespace

void SetDefaultTimerFactory(TTimerFactory AFactory) { DefaultFactory() = std::move(AFactory); }

std::unique_ptr<TTimer> CreateTimer(const TTimerFactory& AFactory) {
  if (AFactory) return AFactory();
  if (DefaultFactory()) return DefaultFactory()();
  return std::make_unique<TManualTimer>();
}

}  // namespace palimpa
