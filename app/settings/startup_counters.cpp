// The run's counters of settings work.
#include "app/settings/startup_counters.h"

namespace palimpa {

// Holds the run's single set of work counters, created on first use, and formats them as text
// lines.
TStartupCounters& StartupCounters() {
  static TStartupCounters counters;
  return counters;
}

std::string TStartupCounters::Report() const {
  std::string r;
  auto line = [&r](const std::string& AName, int AValue) { r += AName + " " + std::to_string(AValue) + "\n"; };
  line("key_file_reads", KeyFileReads);
  line("theme_applications", ThemeApplications);
  line("editor_theme_applications", EditorThemeApplications);
  line("folder_scans", FolderScans);
  line("lexer_file_parses", LexerFileParses);
  // The map iterates sorted by path, so reports of equal work compare equal whatever order the
  // files were read in.
  for (const auto& [path, n] : FileReads) r += "read " + std::to_string(n) + " " + path + "\n";
  return r;
}

}  // namespace palimpa
