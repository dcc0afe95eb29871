// The main window with its plug-in host, in-process on the offscreen
// platform: a portable base folder of its own, the sample plug-in folder,
// message boxes answered by a script. The interpreter is the process's one
// (CPython starts once per process): the first window starts it, later ones
// go on with it, and every window reads the plug-ins of one folder made for
// the process.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "app/window/main_window.h"
#include "platform/base/message_box.h"
#include "platform/ui/qt_platform.h"
#include "plugins/host/window_plugins.h"
#include "tests/plugins/support/plugin_test_support.h"
#include "tests/support/qt_test_app.h"

namespace palimpa {
class TControl;
class TPythonEngine;
}  // namespace palimpa

namespace palimpa::test {

// The plug-in folder and the interpreter of the test process.
struct TWindowTestProcess {
  TTempFolder Base;
  std::string PyFolder;
  TPythonEngine* Engine = nullptr;
};
TWindowTestProcess& WindowProcess();

class PluginWindow : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The window and its plug-in host made and shown (the start-up runs).
  void Open();
  // The window closed as the user closes it (history written), then freed.
  void Close();
  static void Pump();

  // The Qt window of one of our controls.
  QWidget* WidgetOf(TControl& AControl) const;
  static void Key(QWidget* AWidget, int AKey, const QString& AText = {},
                  Qt::KeyboardModifiers AModifiers = Qt::NoModifier);
  // Typed into the console's input line and entered.
  void EnterInConsole(const std::string& ALine);
  std::string ConsoleLog() const;
  std::string Eval(const std::string& AExpression) const;
  // What the sample plug-ins recorded.
  std::string Calls() const { return Eval("repr(plim_calls.CALLS)"); }
  static void ClearCalls();
  std::string HistoryPath() const { return Dir / "settings/history.json"; }
  std::string SessionPath() const { return Dir / "settings/history session.json"; }

  QApplication& App = TestApplication();
  TTempFolder Dir;
  TScriptedMessageBox Box;
  TQtPlatform Qt;
  std::vector<std::string> OpenNames;  // what the open dialog answers
  std::unique_ptr<TfmMain> Form;
  std::unique_ptr<TWindowPlugins> Plugins;
};

}  // namespace palimpa::test
