// Starts the test process's interpreter the way the program does.
#include <gtest/gtest.h>

#include <memory>

#include "plugins/engine/plugin_host.h"
#include "plugins/engine/py_library.h"
#include "tests/plugins/python/python_env.h"

namespace palimpa::test {

namespace {

// Before the first test a global environment creates the shared process object, fills its sample
// plug-in folder and loads Python through a short-lived host. That host and its app end with
// SetUp, so their findings are copied into the object, while the engine lives on in it.
// PythonForTests() dereferences the pointer and is valid only between SetUp and TearDown.
std::unique_ptr<TPythonTestProcess> gProcess;

class PythonEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    gProcess = std::make_unique<TPythonTestProcess>();
    gProcess->PyFolder = gProcess->Base / "py";
    MakeSamplePluginFolder(gProcess->PyFolder);
    TFakeHostApp app;
    THandleRegistry handles;
    TPluginHost host(app, gProcess->Engine, handles, gProcess->PyFolder);
    host.LoadPythonEngine(DefaultPythonLibrary());
    gProcess->PythonUnavailable = host.PythonUnavailable();
    gProcess->StartupConsole = app.Console;
  }
  void TearDown() override { gProcess.reset(); }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new PythonEnvironment);

}  // namespace

TPythonTestProcess& PythonForTests() { return *gProcess; }

}  // namespace palimpa::test
