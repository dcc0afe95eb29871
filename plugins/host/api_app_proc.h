// app_proc: the API's general entry to the window: clipboard, command and
// hotkey tables, sessions, menus, the toolbar, panels, splitters, the
// finder's options, window coordinates and running Python or plug-in
// commands. The text argument is read as the id needs it: itself, as a
// decimal (-1 when it is none) or as a flag (only "1" is true).
#pragma once

#include <memory>
#include <string>

// Python's object type, declared as its headers declare it.
struct _object;
typedef struct _object PyObject;

namespace palimpa {

class TfmMain;
class TKwKeymap;
class TPythonModule;
class TQtPlatform;
class TWindowPlugins;

class TAppProcApi {
 public:
  // The module, the window, its plug-in host and the platform outlive it;
  // the body is cleared when it goes. Panels added through it are the
  // window's and stay for the run.
  TAppProcApi(TPythonModule& AModule, TfmMain& AForm, TWindowPlugins& APlugins, TQtPlatform& APlatform);
  ~TAppProcApi();
  TAppProcApi(const TAppProcApi&) = delete;
  TAppProcApi& operator=(const TAppProcApi&) = delete;

 private:
  PyObject* Proc(int AId, const std::string& AText);
  // The built-in key map (the editor's commands, then the window's), made
  // on first use and never read from files.
  const TKwKeymap& InitialKeymap();

  TPythonModule& FModule;
  TfmMain& FForm;
  TWindowPlugins& FPlugins;
  std::unique_ptr<TKwKeymap> FInitialKeymap;
};

}  // namespace palimpa
