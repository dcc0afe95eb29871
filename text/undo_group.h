// An undo group held open for a scope: the edits made meanwhile undo as one
// step, and the group closes on every way out, a throw included (a group left
// open would glue every later edit into the same step).
#pragma once

#include "text/line_store.h"

namespace palimpa {

class TKwUndoGroup {
 public:
  // AOpen false holds no group (a single edit needs none).
  explicit TKwUndoGroup(TKwStrings& AStrings, bool AOpen = true) : FStrings(AOpen ? &AStrings : nullptr) {
    if (FStrings) FStrings->BeginUndoGroup();
  }
  ~TKwUndoGroup() {
    if (FStrings) FStrings->EndUndoGroup();
  }
  TKwUndoGroup(const TKwUndoGroup&) = delete;
  TKwUndoGroup& operator=(const TKwUndoGroup&) = delete;

 private:
  TKwStrings* FStrings;
};

}  // namespace palimpa
