// Every function and object the program resolves from a Python library, as
// empty stand-ins: only their names matter, nothing calls them.
#define PY_START_FUNCTION(name)
#define PY_FUNCTION(name) \
  extern "C" void name() {}
#define PY_OBJECT(name) \
  extern "C" {          \
  char name[64];        \
  }
#include "plugins/engine/py_symbol_list.inc"
