// app_log: the list panels of the bottom area (Output, Validate and the log
// panels plug-ins add) and the console, served from the main window.
#pragma once

#include <string>

#include "plugins/host/app_panel_props.h"

// Python's object type, declared as its headers declare it.
struct _object;
typedef struct _object PyObject;

namespace palimpa {

class TfmConsole;
class TPluginUi;
class TPythonModule;
class TWindowPanels;

class TLogApi {
 public:
  // The module, the panels, the plug-ins' panels and the console outlive
  // it; the body is cleared when it goes.
  TLogApi(TPythonModule& AModule, TWindowPanels& APanels, TPluginUi& AUi, TfmConsole& AConsole);
  ~TLogApi();
  TLogApi(const TLogApi&) = delete;
  TLogApi& operator=(const TLogApi&) = delete;

  // How the Output and Validate lines name file positions: the window's
  // records of its two lists.
  const TAppPanelProps& OutputProps() const;
  const TAppPanelProps& ValidateProps() const;
  const std::string& PanelName() const { return FPanelName; }

 private:
  PyObject* Log(int AId, const std::string& AText, int ATag);
  // The panel the current name means: "0" Output, "1" Validate, else the
  // plug-in panel of that caption; null when it names none.
  TAppPanelProps* CurrentPanel();

  TPythonModule& FModule;
  TWindowPanels& FPanels;
  TPluginUi& FUi;
  TfmConsole& FConsole;
  std::string FPanelName = "0";
};

}  // namespace palimpa
