// The editor window: one editor control as a top-level window of the
// platform, scrolled by its scroll bars and the mouse wheel.
#include "app/editor_window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>

#include "app/settings/app_paths.h"
#include "app/settings/lexer_library.h"
#include "app/window/single_instance.h"
#include "editor/syn_edit.h"
#include "lexer/adapter/adapter_vandor.h"
#include "lexer/syntax_manager.h"
#include "platform/ui/qt_application.h"

namespace palimpa {

namespace {

// Rows scrolled per wheel notch until the editor's own mouse handling
// exists.
constexpr int kWheelRows = 3;
constexpr int kWheelNotch = 120;

class TEditorView final : public TKwSynEdit {
 public:
  using TKwSynEdit::TKwSynEdit;

  bool MouseWheel(TShiftState, int AWheelDelta, int, int) override {
    const int64_t pos = int64_t(ScrollVert.NPos) - int64_t(AWheelDelta) / kWheelNotch * kWheelRows;
    ScrollVert.NPos = static_cast<int32_t>(std::clamp<int64_t>(pos, 0, std::max(0, ScrollVert.NPosLast)));
    Update(false, true);
    return true;
  }
  bool MouseWheelHorz(TShiftState, int AWheelDelta, int, int) override {
    const int64_t pos = int64_t(ScrollHorz.NPos) + int64_t(AWheelDelta) / kWheelNotch * kWheelRows;
    ScrollHorz.NPos = static_cast<int32_t>(std::clamp<int64_t>(pos, 0, std::max(0, ScrollHorz.NPosLast)));
    Update(false, true);
    return true;
  }
};

// The lexer library of the program's data folder.
std::unique_ptr<TvdSyntaxManager> LoadLexerLibrary() {
  TAppDirsSetup setup;
#ifdef PALIMPA_INSTALL_DATADIR
  setup.InstallDataFolder = PALIMPA_INSTALL_DATADIR;
#endif
  InitAppDirs(setup);
  return LoadAppLexerLibrary();
}

}  // namespace

int RunEditorWindow(int argc, char** argv, const TEditorWindowOptions& AOptions) {
  const bool render = !AOptions.RenderPath.empty();
  // Rendering needs no display.
  TQtApplication app(argc, argv, "Palimpa", render);
  // At once: later starts wait on the single-instance lock until this
  // listens, so nothing slow (loading the file) may come first.
  const bool listening = !render && AOptions.Instance && AOptions.Instance->Listen();
  // The listener ends before the application object does (no event runs
  // between the editor's end and it).
  struct TStopListening {
    TSingleInstance* Instance;
    ~TStopListening() {
      if (Instance) Instance->Stop();
    }
  } stop{listening ? AOptions.Instance : nullptr};
  const TPlatformServices services = app.Services();
  TEditorView edit(services);
  // The window shows the whole file beside the text, as the main window
  // will by its options.
  edit.SetOptMinimapVisible(true);
  std::string title = "Palimpa";
  // The lexer by the file's name, from the library's own lists of
  // extensions; a file no lexer claims shows as plain text.
  std::unique_ptr<TvdSyntaxManager> library;
  TKwAdapterVandor adapter(services.Timers);
  if (!AOptions.FileName.empty()) {
    edit.LoadFromFile(AOptions.FileName);
    title += " - " + AOptions.FileName;
    library = LoadLexerLibrary();
    if (TvdSyntAnalyzer* lexer = library->FindAnalyzerForFile(AOptions.FileName)) {
      adapter.AttachEditor(&edit);
      adapter.AssignLexer(lexer);
    }
  }
  std::unique_ptr<TControlHost> window = app.ShowWindow(edit, title, AOptions.Width, AOptions.Height);
  if (listening) {
    AOptions.Instance->SetOnOtherInstance([&edit](const THandOverMessage& AMessage) {
      for (const TCommandLineFile& f : AMessage.Files) {
        // Checked here, not by the sender: the file may have gone meanwhile.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(f.FileName, ec)) continue;
        try {
          edit.LoadFromFile(f.FileName);
          // The lexer stays the first file's until the main window
          // picks one per tab.
        } catch (const std::exception& e) {
          std::fprintf(stderr, "palimpa: %s\n", e.what());
        }
        edit.Update(true, true);
        return;
      }
    });
  }
  if (!render) {
    const int code = app.Run();
    adapter.AttachEditor(nullptr);
    return code;
  }

  // A picture shows the finished parse: what the background would bring
  // a moment later is done now.
  if (adapter.GetLexer()) adapter.ParseUpToLine(edit.GetStrings().Count(), true);

  // Let the first resize, layout and paints happen, then take the picture.
  app.ProcessEvents(3);
  if (!app.SaveWindowPicture(*window, AOptions.RenderPath)) {
    std::fprintf(stderr, "palimpa: cannot write %s\n", AOptions.RenderPath.c_str());
    return 1;
  }
  return 0;
}

}  // namespace palimpa
