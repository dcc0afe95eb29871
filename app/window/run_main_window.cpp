#include "app/window/run_main_window.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/settings/app_paths.h"
#include "app/settings/translation_file.h"
#include "app/window/app_commands.h"
#include "app/window/main_startup.h"
#include "app/window/main_window.h"
#include "app/window/plugin_hook.h"
#include "app/window/single_instance.h"
#include "app/window/startup_trace.h"
#include "platform/ui/qt_application.h"
#include "platform/ui/qt_message_box.h"
#include "platform/ui/qt_platform.h"

namespace palimpa {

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
  TQtMessageBox box;
  box.ButtonCaption = MessageBoxButtonCaption;
  SetAppMessageBox(&box);
  // Started before any window only when that read worked: a broken options
  // file is read again, so its message shows in a box.
  if (!AOptions.SettingsStarted) StartMainSettings();
  trace.Step("settings and options");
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
      instance->SetOnOtherInstance([&form](const THandOverMessage& AMessage) { form.HandOverFiles(AMessage); });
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
      trace.Counters();
      if (!form.grab().save(QString::fromStdString(AOptions.ScreenshotPath))) {
        std::fprintf(stderr, "palimpa: cannot write %s\n", AOptions.ScreenshotPath.c_str());
        rc = 1;
      }
      // A picture leaves the files and the session as they are.
      for (TEditorFrame* F : form.Frames()) F->Editor().SetModified(false);
    } else {
      trace.Step("files opened");
      TEditorFrame* current = form.CurrentFrame();
      TControlHost* host = current && current->IsText() ? current->Editor().Host() : nullptr;
      // Out of the loop without closing the window: nothing is saved.
      trace.ArmInteractive(host ? TQtPlatform::HostWidget(*host) : nullptr,
                           current && current->IsText() && current->GetLexer() ? current->Adapter.get() : nullptr,
                           [] { QCoreApplication::exit(0); });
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
