// Documents benchmark: a session of 20 tabs (one of 20 MB, two groups,
// unsaved texts) saved and restored up to the first painted tab, beside the
// plain write and read of the same bytes; the micromap of a 1 M-line
// document painted from its cached rows, beside painting it line by line.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/documents/editor_frame.h"
#include "app/documents/session.h"
#include "app/settings/app_paths.h"
#include "app/settings/app_theme.h"
#include "app/settings/editor_procs.h"
#include "app/settings/option_records.h"
#include "platform/base/atomic_write.h"
#include "platform/base/file_access.h"
#include "platform/base/manual_platform.h"
#include "platform/base/recording_canvas.h"

namespace {

using namespace palimpa;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Returns the median of ARuns timings of AWork in milliseconds. ABefore runs ahead of each timing
// and outside it, so setup and teardown cost nothing; pass {} to have none, as an empty
// std::function is skipped. ARuns must be at least 1, since the last line indexes the sorted list.
// An odd count gives the true middle: 5 runs pick index 2.
double MillisMedian(int ARuns, const std::function<void()>& ABefore, const std::function<void()>& AWork) {
  std::vector<double> runs;
  for (int r = 0; r < ARuns; ++r) {
    if (ABefore) ABefore();
    const auto t0 = Clock::now();
    AWork();
    runs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

// The ratio falls back to 0.0 when the reference took no measurable time, which avoids dividing by
// zero.
void Row(const char* AWhat, double AMs, const char* ARef, double ARefMs, const char* ATarget) {
  std::printf("%-40s %9.3f ms   %-34s %9.3f ms   x%-6.1f target %s\n", AWhat, AMs, ARef, ARefMs,
              ARefMs > 0 ? AMs / ARefMs : 0.0, ATarget);
}

// The main window's part, headless: frames in two groups.
class TBenchHost final : public TSessionHost {
 public:
  // Declared before the frames and windows: members are destroyed in reverse order, so the
  // platform outlives everything built on its services.
  TManualPlatform Platform;
  TEditorFrameSetup Setup;
  std::vector<std::unique_ptr<TEditorFrame>> Owned;
  std::vector<std::unique_ptr<TManualControlHost>> Windows;
  // Pointers into Owned with the group of each tab, in opening order. They own nothing and are
  // valid until Clear.
  std::vector<std::pair<TEditorFrame*, int>> Tabs;

  TBenchHost() { Setup.Services = Platform.Services(); }
  ~TBenchHost() override { Clear(); }
  // Windows go before the frames, because each control host was built on a reference to a frame in
  // Owned.
  void Clear() {
    Windows.clear();
    Owned.clear();
    Tabs.clear();
  }
  std::vector<TEditorFrame*> Frames() override {
    std::vector<TEditorFrame*> r;
    for (auto& t : Tabs) r.push_back(t.first);
    return r;
  }
  // A frame that is not among the tabs counts as being in group 1.
  int GroupOfFrame(const TEditorFrame& F) override {
    for (auto& t : Tabs)
      if (t.first == &F) return t.second;
    return 1;
  }
  // There is no window layout here, so these three callbacks do nothing and the session timing
  // covers the tabs alone.
  void GetLayout(TSessionData&) override {}
  void SetGroupsLayout(const TGroupsLayout&) override {}
  void SetTabsAndPanels(const TSessionData&) override {}
  // Drops the frames without asking about unsaved texts and reports that closing went through.
  bool CloseAllTabs() override {
    Clear();
    return true;
  }
  // An empty AFileName gives a blank frame, which the benches then fill by SetText. The frame gets
  // its 800 by 600 window before it is resized and loaded. The host keeps ownership of the
  // returned pointer.
  TEditorFrame* OpenFile(const std::string& AFileName, int AGroup) override {
    Owned.push_back(std::make_unique<TEditorFrame>(Setup));
    TEditorFrame* F = Owned.back().get();
    Windows.push_back(std::make_unique<TManualControlHost>(*F, 800, 600));
    F->Resize();
    if (!AFileName.empty()) F->DoFileOpen(AFileName, false);
    Tabs.emplace_back(F, AGroup);
    return F;
  }
};

// Repeats ALine whole until the text has at least ABytes UTF-16 units, so the size is in units and
// can overshoot by less than one line. For example, 20000 with the 13-unit "unsaved text\n" gives
// 1539 lines, 20007 units. ALine must not be empty, or the loop would not end.
std::u16string Lines(size_t ABytes, const char16_t* ALine) {
  std::u16string line = ALine, text;
  text.reserve(ABytes + line.size());
  while (text.size() < ABytes) text += line;
  return text;
}

void BenchSession(const std::string& AFolder) {
  TBenchHost host;
  // 20 tabs: the 20 MB one unsaved, 9 more unsaved texts, 10 saved files.
  for (int i = 0; i < 20; ++i) {
    const int group = i % 2 + 1;
    if (i == 0) {
      TEditorFrame* F = host.OpenFile("", group);
      F->Editor().SetText(Lines(20u << 20, u"a fairly ordinary line of text with some words in it, 1234\n"));
    } else if (i < 10) {
      TEditorFrame* F = host.OpenFile("", group);
      F->Editor().SetText(Lines(20000, u"unsaved text\n"));
    } else {
      const std::string name = AFolder + "/saved" + std::to_string(i) + ".txt";
      // The file has to be on disk before OpenFile loads it; it is one line of 50,000 characters.
      AtomicWriteFile(name, std::string(50000, 'x') + "\n");
      host.OpenFile(name, group);
    }
  }
  const std::string session = AFolder + "/session.json";
  std::string error;
  // Each run overwrites error, so the message below is that of the last save.
  const double save = MillisMedian(5, {}, [&] { error = SaveSession(host, session); });
  if (!error.empty()) std::printf("session save failed: %s\n", error.c_str());
  // The saved session is read back so that the plain write has exactly the same payload. It goes
  // to another file, leaving session.json for the restore.
  const std::string bytes = ReadWholeFile(session);
  const double write = MillisMedian(5, {}, [&] { AtomicWriteFile(AFolder + "/plain.json", bytes, {0600}); });
  Row("session save (20 tabs, 20 MB unsaved)", save, "write of the same bytes", write, "<= 100 ms");

  // A second host, so that restored tabs do not mix with the 20 that were saved.
  TBenchHost fresh;
  // Clearing is the untimed step: destroying the tabs of the previous run is not part of a
  // restore.
  const double restore = MillisMedian(
      5, [&] { fresh.Clear(); },
      [&] {
        LoadSession(fresh, session);
        TRecordingCanvas canvas;
        // Painting the first frame ends the measured span. front() needs at least one restored
        // tab.
        fresh.Frames().front()->Editor().DoPaintAllTo(canvas, TKwPaintFlags(0xFF), 0);
      });
  const double read = MillisMedian(5, {}, [&] { (void)ReadWholeFile(session); });
  Row("session restore to the first painted tab", restore, "read of the same bytes", read, "<= 300 ms");
  std::printf("  (session file %.1f MB, %zu tabs restored)\n", double(bytes.size()) / 1048576, fresh.Tabs.size());
}

void BenchMicromap() {
  TBenchHost host;
  TEditorFrame* F = host.OpenFile("", 1);
  TKwSynEdit& E = F->Editor();
  // Two units per line, so 2,000,000 units make 1,000,000 lines.
  E.SetText(Lines(1000000 * 2, u"x\n"));
  TKwStrings& S = E.GetStrings();
  S.SetAllLineStates(true);
  // Marks 1004 lines, spread evenly from top to bottom of the column.
  for (int i = 0; i < S.Count(); i += 997) S.SetLineState(i, cEditStateChanged);
  const TRect R{0, 0, 12, 900};
  TRecordingCanvas canvas;
  // Left out of the timing, so that the runs below meet rows that are already cached.
  F->DrawMicromap(E, canvas, R);  // builds the rows
  const double cached = MillisMedian(
      21, [&] { canvas.Calls.clear(); }, [&] { F->DrawMicromap(E, canvas, R); });
  // The same column painted line by line, as without the cache.
  const double perLine = MillisMedian(
      5, [&] { canvas.Calls.clear(); },
      [&] {
        const int count = S.Count();
        const double scale = double(R.Height()) / count;
        for (int i = 0; i < count; ++i) {
          const int st = S.GetLineState(i);
          if (!st) continue;
          const int top = int(i * scale);
          canvas.FillRect({0, top, 4, std::max(top + 2, int((i + 1) * scale))}, st == 1 ? 0xFF : 0xFF00);
        }
      });
  // The edit is made outside the timing, so only the paint that follows it is measured.
  const double rebuild = MillisMedian(
      5, [&] { S.SetLine(5, u"y"); }, [&] { F->DrawMicromap(E, canvas, R); });
  Row("micromap paint, 1 M lines (cached rows)", cached, "painting line by line", perLine, "<= 2 ms");
  Row("micromap paint after a text change", rebuild, "painting line by line", perLine, "");
}

// Typing into a frame whose change events go to a subscribed handler (as a
// plug-in host's would), beside typing into a bare editor.
void BenchTyping() {
  TBenchHost host;
  TEditorFrame* F = host.OpenFile("", 1);
  int events = 0;
  // Counts the events and returns an empty string. It is set before SetText, so events raised by
  // filling the text are counted too.
  F->OnPyEvent = [&](TKwSynEdit&, TAppPyEvent, const std::vector<std::string>&) {
    ++events;
    return std::string();
  };
  TManualPlatform platform;
  TKwSynEdit bare(platform.Services());
  TManualControlHost bareHost(bare, 800, 600);
  // Set up as the frame sets up its editors.
  EditorApplyOps(bare, AppEditorOps, true);
  EditorApplyTheme(bare);
  bare.OptUnprintedVisible = AppEditorOps.unprinted_show;
  bare.OptRulerVisible = AppEditorOps.ruler_show;
  bare.OptScrollbarsNew = true;
  const std::u16string text = Lines(200000, u"some text on a line\n");
  F->Editor().SetText(text);
  bare.SetText(text);
  auto type = [](TKwSynEdit& E) {
    E.DoCaretSingle(0, 100);
    for (int i = 0; i < 2000; ++i) E.DoCommand(150, u"x");
  };
  // Runs taken in turns, so that both see the same state of the machine.
  std::vector<double> framedRuns, plainRuns;
  for (int r = 0; r < 9; ++r) {
    plainRuns.push_back(MillisMedian(1, {}, [&] { type(bare); }));
    framedRuns.push_back(MillisMedian(1, {}, [&] { type(F->Editor()); }));
  }
  std::sort(framedRuns.begin(), framedRuns.end());
  std::sort(plainRuns.begin(), plainRuns.end());
  // Index 4 is the median of nine runs. Milliseconds for 2000 characters become microseconds for
  // one: 30 ms gives 15 us.
  const double framed = framedRuns[4] * 1000 / 2000, plain = plainRuns[4] * 1000 / 2000;
  std::printf("%-40s %9.2f us   %-34s %9.2f us   x%-6.2f target within noise (%d events)\n",
              "typing a character in a frame", framed, "typing into a bare editor", plain,
              plain > 0 ? framed / plain : 0.0, events);
}

}  // namespace

int main() {
  // The process id keeps the folders of benches running at the same time apart.
  const fs::path folder = fs::temp_directory_path() / ("palimpa_bench_documents_" + std::to_string(::getpid()));
  fs::create_directories(folder / "data/lexlib");
  TAppDirsSetup setup;
  setup.ExecutablePath = (folder / "palimpa").string();
  InitAppDirs(setup);
  // The option and theme globals are filled before any bench runs; BenchTyping reads AppEditorOps
  // directly to set up its bare editor.
  SetEditorOpsDefaults(AppEditorOps);
  SetUiOpsDefaults(AppUiOps);
  ThemeInitDefault(AppTheme);
  AppUiOps.ui_notif = false;
  fs::create_directories(folder / "settings");
  BenchSession((folder / "settings").string());
  BenchMicromap();
  BenchTyping();
  std::error_code ec;
  // The error_code overload does not throw, so a folder that cannot be removed does not fail the
  // run.
  fs::remove_all(folder, ec);
  return 0;
}
