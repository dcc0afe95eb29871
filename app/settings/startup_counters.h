// Counts of the settings work a run does: settings files read (by path),
// key files read, theme applications, folders listed and lexer files parsed.
// Repeated work shows as a number, without timing noise: the start-up trace
// prints them and tests compare them with what one start must do.
#pragma once

#include <map>
#include <string>

namespace palimpa {

struct TStartupCounters {
  int KeyFileReads = 0;                  // keys.json and the lexers' key files
  int ThemeApplications = 0;             // the current theme set (to the defaults or from a theme file)
  int EditorThemeApplications = 0;       // editors given the current theme's colours
  int FolderScans = 0;                   // folders listed (lexer library, shipped files, copied trees)
  int LexerFileParses = 0;               // lexer definition files parsed
  std::map<std::string, int> FileReads;  // settings and lexer files read, by path

  void CountFileRead(const std::string& APath) { ++FileReads[APath]; }
  // One "name value" line each, then one "read N path" line per file.
  std::string Report() const;
};

// The counts of this run since its start (tests reset them). Diagnostics
// only: nothing decides anything by them.
TStartupCounters& StartupCounters();

}  // namespace palimpa
