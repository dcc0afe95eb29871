// What the C functions the interpreter calls back can reach: the binding of
// this process's one interpreter. CPython is a single per-process runtime and
// its callbacks carry no pointer of ours, so this one record is set by the
// engine while its interpreter runs and cleared when it is finalised.
#pragma once

#include <thread>

namespace palimpa {

struct TPythonApi;
class TPythonModule;
class TPythonInputOutput;

struct TPythonProcess {
  const TPythonApi* Api = nullptr;
  TPythonModule* Module = nullptr;
  TPythonInputOutput* Output = nullptr;
  std::thread::id MainThread;
};

TPythonProcess& PythonProcess();

}  // namespace palimpa
