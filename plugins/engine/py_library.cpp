// Opening the Python run-time library and resolving its C API by name.
#include "plugins/engine/py_library.h"

#include <dlfcn.h>

#include "plugins/engine/py_api.h"

namespace palimpa {

namespace {

// Loads a shared library, fills a pointer table from it and checks the reported version before the
// table can be used. Open builds the table locally and moves it into Api_ only after both checks
// pass, so a failed Open leaves neither handle nor table. Api() dereferences that table and needs
// a successful Open first.
#define PALIMPA_STR2(x) #x
// The extra level lets the argument expand before # quotes it: 3 and 11 give "3.11", where a
// single macro would give the text "PY_MAJOR_VERSION".
#define PALIMPA_STR(x) PALIMPA_STR2(x)
constexpr std::string_view cBuiltVersion = PALIMPA_STR(PY_MAJOR_VERSION) "." PALIMPA_STR(PY_MINOR_VERSION);

}  // namespace

std::string DefaultPythonLibrary() { return "libpython" + std::string(cBuiltVersion) + ".so.1.0"; }

bool IsSupportedPythonVersion(std::string_view version) {
  if (version.substr(0, cBuiltVersion.size()) != cBuiltVersion) return false;
  // "3.11" must not accept "3.110"
  return version.size() == cBuiltVersion.size() || version[cBuiltVersion.size()] < '0' ||
         version[cBuiltVersion.size()] > '9';
}

TPythonLibrary::TPythonLibrary() = default;

TPythonLibrary::~TPythonLibrary() {
  if (!Keep_) Close();
}

void TPythonLibrary::Close() {
  if (Handle_) dlclose(Handle_);
  Handle_ = nullptr;
  // The table's pointers lead into the library, so they go together with the handle.
  Api_.reset();
}

bool TPythonLibrary::Open(const std::string& pylib) {
  Close();
  Error_.clear();
  if (pylib.empty()) {
    Error_ = "no Python library named";
    return false;
  }
  Handle_ = dlopen(pylib.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!Handle_) {
    const char* why = dlerror();
    Error_ = why ? why : ("cannot open " + pylib);
    // Asked again, the loader frees its copy of the message (kept per
    // thread otherwise, for the life of the thread).
    dlerror();
    return false;
  }
  auto api = std::make_unique<TPythonApi>();
  std::string missing;
  auto resolve = [&](const char* name) -> void* {
    void* symbol = dlsym(Handle_, name);
    // Only the first missing name is kept for the message, though the remaining lookups still run.
    if (!symbol && missing.empty()) missing = name;
    return symbol;
  };
#define PY_START_FUNCTION(name) api->name = reinterpret_cast<decltype(api->name)>(resolve(#name));
#define PY_FUNCTION(name) api->name = reinterpret_cast<decltype(api->name)>(resolve(#name));
#define PY_OBJECT(name) api->name = reinterpret_cast<decltype(api->name)>(resolve(#name));
#include "plugins/engine/py_symbol_list.inc"
#undef PY_START_FUNCTION
#undef PY_FUNCTION
#undef PY_OBJECT
  if (!missing.empty()) {
    Error_ = pylib + " lacks " + missing;
    Close();
    return false;
  }
  const char* version = api->Py_GetVersion();
  if (!version || !IsSupportedPythonVersion(version)) {
    // The message is built before Close because version points into the library's own memory.
    Error_ = pylib + " is Python " + std::string(version ? version : "?") + ", not " + std::string(cBuiltVersion);
    Close();
    return false;
  }
  Api_ = std::move(api);
  return true;
}

}  // namespace palimpa
