// The one interpreter of the test process (CPython starts once per process):
// started before the first test with the sample plug-in folder, finalised
// after the last. Each test builds its own host around it.
#pragma once

#include <string>
#include <vector>

#include "plugins/engine/py_engine.h"
#include "tests/plugins/support/plugin_test_support.h"

namespace palimpa::test {

struct TPythonTestProcess {
  TTempFolder Base;
  std::string PyFolder;
  TPythonEngine Engine;
  bool PythonUnavailable = true;
  std::vector<std::string> StartupConsole;  // what the start printed
};

TPythonTestProcess& PythonForTests();

}  // namespace palimpa::test
