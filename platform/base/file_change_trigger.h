// An early notice that a watched file may have changed: the system's change
// notification, where there is one, tells a watcher to look now instead of
// at its next poll. It is only a hint: notices may be lost (files on network
// mounts, a name replaced by a rename), repeated or spurious, so watchers
// keep polling and compare the facts themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace palimpa {

class TFileChangeTrigger {
 public:
  using TCookie = uint64_t;
  virtual ~TFileChangeTrigger() = default;
  // Calls AOnHint (on the message loop, soon after a notice for APath or
  // its folder) until Unwatch; returns the cookie for Unwatch, 0 when the
  // name cannot be watched.
  virtual TCookie Watch(const std::string& APath, std::function<void()> AOnHint) = 0;
  virtual void Unwatch(TCookie ACookie) = 0;
};

}  // namespace palimpa
