// Settings benchmark: the key map rebuilt from keys.json and a lexer's key
// file (done on every tab switch), user.json read in full, and the styles
// backup written for one lexer among many, each next to the floor measured
// in the same run: reading and parsing the same files without applying them,
// or writing the same bytes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/settings/app_paths.h"
#include "app/settings/key_files.h"
#include "app/settings/lexer_styles.h"
#include "app/settings/option_records.h"
#include "app/settings/option_table.h"
#include "app/settings/options_file.h"
#include "editor/commands.h"
#include "lexer/synt_analyzer.h"
#include "lexer/syntax_format.h"
#include "platform/base/atomic_write.h"
#include "platform/base/file_access.h"
#include "platform/base/ini_file.h"
#include "platform/base/json_config.h"

namespace {

using namespace palimpa;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The median of several runs of ALoops calls, per call in microseconds.
double MicrosPerCall(int ALoops, const std::function<void()>& f) {
  std::vector<double> runs;
  for (int r = 0; r < 7; ++r) {
    const auto t0 = Clock::now();
    for (int i = 0; i < ALoops; ++i) f();
    runs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / ALoops);
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

void Row(const char* AWhat, double AMicros, const char* AFloor, double AFloorMicros) {
  std::printf("%-44s %9.1f us   %-34s %9.1f us   x%.1f\n", AWhat, AMicros, AFloor, AFloorMicros,
              AFloorMicros > 0 ? AMicros / AFloorMicros : 0.0);
}

}  // namespace

int main() {
  std::string dir = (fs::temp_directory_path() / "palimpa_bench_settings_XXXXXX").string();
  if (!::mkdtemp(dir.data())) return 1;
  fs::create_directories(dir + "/data/lexlib");
  TAppDirsSetup setup;
  setup.ExecutablePath = dir + "/palimpa";
  InitAppDirs(setup);

  // A key map as large as the program's: the editor's commands, 194
  // application commands, 250 lexers and 150 plug-in commands.
  TKwKeymap keymap;
  FillDefaultKeymap(keymap);
  for (int i = 0; i < 194; ++i) keymap.Add(2500 + i, "app command " + std::to_string(i), {});
  for (int i = 0; i < 250; ++i) keymap.Add(6000 + i, "lexer: " + std::to_string(i), {});
  for (int i = 0; i < 150; ++i) keymap.Add(6400 + i, "plugin: " + std::to_string(i), {});
  TJsonConfig keys;
  for (int i = 0; i < 120; ++i) {
    const std::string n = std::to_string(2500 + i);
    keys.SetString(TJsonKey::Members({n, "name"}), "app command " + n);
    keys.SetStringList(TJsonKey::Members({n, "s1"}), {"Ctrl+Alt+F" + std::to_string(1 + i % 12)});
    keys.SetStringList(TJsonKey::Members({n, "s2"}), {"Ctrl+K", "Ctrl+" + std::string(1, char('A' + i % 26))});
  }
  keys.SaveFile(GetAppPath(cPathKeysJson));
  TJsonConfig lexerKeys;
  for (int i = 0; i < 20; ++i)
    lexerKeys.SetStringList(TJsonKey::Members({std::to_string(2600 + i), "s1"}), {"F" + std::to_string(1 + i % 12)});
  lexerKeys.SaveFile(GetLexerKeysFilename("Python"));

  TKwKeymapUndoList undo;
  const double rebuild = MicrosPerCall(200, [&] { LoadKeymap(keymap, undo, "Python"); });
  const double parseOnly = MicrosPerCall(200, [&] {
    TJsonConfig a, b;
    a.LoadFile(GetAppPath(cPathKeysJson));
    b.LoadFile(GetLexerKeysFilename("Python"));
  });
  Row("key map rebuilt (keys.json + lexer file)", rebuild, "both files read and parsed", parseOnly);

  // user.json holding every option (the shipped defaults file).
  const std::string user = GetAppPath(cPathUserJson);
  AtomicWriteFile(user, DefaultOptionsJson());
  const double load = MicrosPerCall(200, [&] { LoadOptions(user, AppEditorOps); });
  const double parse = MicrosPerCall(200, [&] {
    TJsonConfig c;
    c.LoadFile(user);
  });
  Row("user.json with all 182 options read", load, "the file read and parsed", parse);

  // The styles backup holding 200 lexers of 48 styles; one lexer saved.
  TvdSyntAnalyzer lexer;
  lexer.SetLexerName("Lexer 100");
  for (int s = 0; s < 48; ++s) lexer.Formats().Add()->SetDisplayName("Style " + std::to_string(s));
  const std::string backup = GetAppPath(cPathLexerStylesBackup);
  for (int l = 0; l < 200; ++l) {
    lexer.SetLexerName("Lexer " + std::to_string(l));
    SaveLexerStylesToIni(lexer, backup);
  }
  const std::string bytes = ReadWholeFile(backup);
  const double styles = MicrosPerCall(20, [&] { SaveLexerStylesToIni(lexer, backup); });
  const double write = MicrosPerCall(20, [&] { AtomicWriteFile(backup, bytes); });
  std::printf("(styles backup: %zu KB)\n", bytes.size() / 1024);
  Row("styles of one lexer saved into the backup", styles, "the same bytes written", write);

  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
