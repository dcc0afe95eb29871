#include "app/window/run_main_window.h"

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/settings/app_paths.h"
#include "app/settings/app_theme.h"
#include "app/settings/option_records.h"
#include "app/settings/options_file.h"
#include "app/settings/settings_unit.h"
#include "app/window/app_commands.h"
#include "app/window/main_window.h"
#include "app/window/plugin_hook.h"
#include "app/window/single_instance.h"
#include "platform/ui/qt_application.h"
#include "platform/ui/qt_message_box.h"
#include "platform/ui/qt_platform.h"

namespace palimpa {

namespace {

// With PALIMPA_TRACE_STARTUP=1 each start-up step prints the milliseconds
// since the first one to the standard error stream.
class TStartupTrace {
 public:
  TStartupTrace() : FOn(std::getenv("PALIMPA_TRACE_STARTUP") && std::getenv("PALIMPA_TRACE_STARTUP")[0] == '1') {}
  void Step(const char* AName) const {
    if (!FOn) return;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - FStart).count();
    std::fprintf(stderr, "startup %9.3f ms  %s\n", ms, AName);
  }

 private:
  bool FOn;
  std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
};

}  // namespace

int RunMainWindow(int argc, char** argv, const TMainRunOptions& AOptions) {
  TStartupTrace trace;
  const bool shot = !AOptions.ScreenshotPath.empty();
  TQtApplication app(argc, argv, "Palimpa", shot);
  trace.Step("application");
  // At once: later starts wait on the single-instance lock until this
  // listens, so nothing slow may come first.
  TSingleInstance* instance = !shot && AOptions.Instance && AOptions.Instance->Listen() ? AOptions.Instance : nullptr;
  // The listener ends before the application object does.
  struct TStopListening {
    TSingleInstance* Instance;
    ~TStopListening() {
      if (Instance) Instance->Stop();
    }
  } stop{instance};
  TQtPlatform& platform = app.Platform();
  TSettingsUnitSetup setup;
  setup.FillApplicationCommands = InitKeymapApp;
  SettingsUnitStart(setup);
  ThemeInitDefault(AppTheme);
  trace.Step("settings unit");
  TQtMessageBox box;
  SetAppMessageBox(&box);
  // The user's options; a file that does not parse is reported and the
  // defaults stay.
  LoadOptions(GetAppPath(cPathUserJson), AppEditorOps, AppUiOps);
  trace.Step("options");
  TMainWindowSetup window;
  window.Files = AOptions.Files;
  window.ReadOnly = AOptions.ReadOnly;
  // A screenshot shows only the files it is given.
  if (!shot) {
    window.SessionFilename = GetAppPath(cPathSettings) + "/history session.json";
    window.HistoryFilename = GetAppPath(cPathHistoryJson);
  }
  int rc = 0;
  {
    TfmMain form(platform, window);
    std::unique_ptr<TWindowPluginHook> plugins =
        AOptions.MakePluginHook ? AOptions.MakePluginHook(form, platform) : nullptr;
    form.SetPluginHook(plugins.get());
    trace.Step("window built");
    form.resize(1000, 700);
    form.show();
    trace.Step("window shown");
    if (instance) {
      instance->SetOnOtherInstance([&form](const THandOverMessage& AMessage) {
        // Not behind a plug-in's dialog, whose call still waits for its answer.
        if (form.PluginHook().IsDialogCustomShown()) return;
        for (const TCommandLineFile& f : AMessage.Files) {
          // Checked here, not by the sender: the file may have gone meanwhile.
          std::error_code ec;
          if (std::filesystem::is_regular_file(f.FileName, ec)) form.DoFileOpen(f.FileName);
        }
        form.activateWindow();
        form.raise();
      });
    }
    if (shot) {
      // Two groups, the first file on the left, the others on the right.
      auto frames = form.Frames();
      if (frames.size() > 1) {
        form.DoCommand(cmd_Groups2GroupsVert);
        for (size_t i = 1; i < frames.size(); ++i) {
          form.Groups().PagesCurrent = &form.Groups().Pages(1);
          form.Groups().Pages(1).Tabs.SetTabIndex(1);
          form.Groups().MoveCurrentTabToNext(true);
        }
        form.Groups().PagesCurrent = &form.Groups().Pages(1);
      }
      form.UpdateCaption();
      form.UpdateStatus();
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      trace.Step("interactive");
      if (!form.grab().save(QString::fromStdString(AOptions.ScreenshotPath))) {
        std::fprintf(stderr, "palimpa: cannot write %s\n", AOptions.ScreenshotPath.c_str());
        rc = 1;
      }
      // A picture leaves the files and the session as they are.
      for (TEditorFrame* F : form.Frames()) F->Editor().SetModified(false);
    } else {
      QApplication::processEvents();
      trace.Step("interactive");
      rc = app.Run();
    }
    form.SetPluginHook(nullptr);
    plugins.reset();
  }
  SetAppMessageBox(nullptr);
  SettingsUnitEnd();
  return rc;
}

}  // namespace palimpa
