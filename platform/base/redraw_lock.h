// Switches a window's redrawing off for a scope: what changes inside it
// (controls shown, hidden, moved) appears at once when the scope ends, also
// when it ends by an exception, with one repaint of the whole window.
#pragma once

#include "platform/base/control.h"

namespace palimpa {

class TRedrawLock {
 public:
  explicit TRedrawLock(TControlHost* AHost) : FHost(AHost) {
    if (FHost) FHost->SetRedraw(false);
  }
  ~TRedrawLock() {
    if (FHost) FHost->SetRedraw(true);
  }
  TRedrawLock(const TRedrawLock&) = delete;
  TRedrawLock& operator=(const TRedrawLock&) = delete;

 private:
  TControlHost* FHost;
};

}  // namespace palimpa
