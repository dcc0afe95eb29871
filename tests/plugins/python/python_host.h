// A host around the test process's interpreter, with the sample plug-ins
// read, one editor in the handle registry, and the few API bodies the sample
// plug-ins call, served by a recording stand-in of the editor.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "plugins/engine/plugin_host.h"
#include "tests/plugins/python/python_env.h"

namespace palimpa::test {

class PythonHost : public ::testing::Test {
 protected:
  PythonHost();
  void SetUp() override;
  void TearDown() override;

  std::string Eval(const std::string& expression);
  bool Exec(const std::string& code);
  // What the sample plug-ins recorded (repr of plim_calls.CALLS).
  std::string Calls() { return Eval("repr(plim_calls.CALLS)"); }
  void ClearRecords();
  // The editor a handle names for the stand-in API (0: the current one).
  int64_t ResolveEditor(int64_t handle);
  // Closes the editor's tab: the editor leaves the registry.
  void CloseEditor();

  TPythonTestProcess& P;
  TFakeHostApp App;
  THandleRegistry Handles;
  TAppPluginTables Tables;  // each case starts with empty tables
  TPluginHost Host;
  int EditorObject = 0;
  THandleToken EditorToken;
  int64_t EditorId = 0;
};

}  // namespace palimpa::test
