// Serving the dialog and control functions of the API.
#include "plugins/host/plugin_dialogs_api.h"

#include "plugins/host/custom_dialog_api.h"

namespace palimpa {

TPluginDialogsApi::TPluginDialogsApi(TPythonModule& AModule, const THandleRegistry& AHandles, QMainWindow& AWindow)
    : Hotkeys(AModule),
      TestPanel(std::make_unique<TWindowTestPanel>(AWindow)),
      Controls(AModule, AHandles, TestPanel.get()),
      FModule(AModule) {
  ServeCustomDialog(FModule);
}

TPluginDialogsApi::~TPluginDialogsApi() { StopServingCustomDialog(FModule); }

}  // namespace palimpa
