// Opening the Python run-time library named by the `pylib` option and
// resolving the C API the program uses (py_symbol_list.inc).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace palimpa {

struct TPythonApi;

// The library file of the Python the program is built for, found by the
// dynamic loader's search: "libpython3.11.so.1.0" (what Debian's runtime
// package installs); the `pylib` option's default on Linux.
std::string DefaultPythonLibrary();

// True when a version text as Py_GetVersion gives it ("3.11.2 (main, ...)")
// has the major and minor version the program is built for. The interpreter's
// start-up structures differ between minor versions, so another one is never
// started.
bool IsSupportedPythonVersion(std::string_view version);

class TPythonLibrary {
 public:
  TPythonLibrary();
  ~TPythonLibrary();  // closes the library unless Keep() was called
  TPythonLibrary(const TPythonLibrary&) = delete;
  TPythonLibrary& operator=(const TPythonLibrary&) = delete;

  // Opens the library (RTLD_NOW | RTLD_GLOBAL: the interpreter's extension
  // modules find its symbols only in the global scope). A name without a
  // folder is searched as the dynamic loader does, a name with one is opened
  // from there. Then resolves every symbol and checks the version. False, with
  // the library closed again and Error() saying why, when anything fails.
  bool Open(const std::string& pylib);
  bool IsOpen() const { return Handle_ != nullptr; }
  const TPythonApi& Api() const { return *Api_; }
  const std::string& Error() const { return Error_; }
  // Once an interpreter was started from it the library is never closed:
  // extension modules and interpreter state stay mapped until the process ends.
  void Keep() { Keep_ = true; }

 private:
  void Close();

  void* Handle_ = nullptr;
  bool Keep_ = false;
  std::unique_ptr<TPythonApi> Api_;
  std::string Error_;
};

}  // namespace palimpa
