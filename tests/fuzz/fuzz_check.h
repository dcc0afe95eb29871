// A broken property found by a fuzz target stops the run where it was seen.
#pragma once

inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}
