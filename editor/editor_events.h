// The editor's events that several parties listen to (the other view of a
// shared buffer, panels, the painters): each raised right before the
// single-slot property of the same moment (OnChange, OnChangeCaretPos,
// OnScroll), after the highlight adapter has been told.
#pragma once

#include "editor/multicast.h"

namespace palimpa {

class TKwSynEdit;

struct TKwSynEditEvents {
  TKwMulticast<TKwSynEdit&> Changed;      // the text changed (DoEventChange)
  TKwMulticast<TKwSynEdit&> CaretsMoved;  // the carets moved (DoEventCarets)
  TKwMulticast<TKwSynEdit&> Scrolled;     // the view scrolled (DoEventScroll)
};

}  // namespace palimpa
