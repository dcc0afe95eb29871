// The API's custom dialog, hotkey dialogs and control procedures, served
// together from the main window while it lives.
#pragma once

#include <memory>

#include "plugins/host/api_controls.h"
#include "plugins/host/api_hotkeys.h"
#include "plugins/host/api_test_panel.h"

class QMainWindow;

namespace palimpa {

class THandleRegistry;
class TPythonModule;

class TPluginDialogsApi {
 public:
  // The module, the registry and the window outlive this.
  TPluginDialogsApi(TPythonModule& AModule, const THandleRegistry& AHandles, QMainWindow& AWindow);
  ~TPluginDialogsApi();
  TPluginDialogsApi(const TPluginDialogsApi&) = delete;
  TPluginDialogsApi& operator=(const TPluginDialogsApi&) = delete;

  THotkeyApi Hotkeys;
  std::unique_ptr<TWindowTestPanel> TestPanel;  // canvas handle 0
  TControlsApi Controls;

 private:
  TPythonModule& FModule;
};

}  // namespace palimpa
