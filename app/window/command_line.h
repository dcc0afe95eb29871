// The program's command line as the main window reads it: the files to open
// (each with the line and column given after its name), the folders, and
// the flags "--ro" and "--new". Qt-free, so the single-instance hand-over and
// the window read one parse.
#pragma once

#include <string>
#include <vector>

namespace palimpa {

struct TCommandLineFile {
  // Absolute, made so against the working folder of the process that was
  // started with it (a hand-over carries it to another process as is).
  std::string FileName;
  // As the user counts, from 1; 0 when the parameter gave none.
  int Line = 0;
  int Column = 0;
  // Whether FileName named an existing file when the line was read; a
  // missing one is for the window to ask about ("File not found: ...").
  bool Exists = false;
};

struct TCommandLine {
  std::vector<TCommandLineFile> Files;  // in command-line order
  std::vector<std::string> Folders;     // absolute; skipped for opening
  bool OptionReadOnly = false;          // "--ro"
  bool OptionNewWindow = false;         // "--new": no single-instance hand-over
};

// Reads the parameters (without the program name), in order. A parameter
// beginning with "--" is a flag, compared whole; other flags are ignored.
// An empty parameter is skipped. A parameter naming an existing folder goes
// to Folders. A parameter naming an existing file is that file, even when it
// holds a colon ("log-12:30"); only otherwise is ":line" or ":line:column"
// split off (see ParseFilenameLineColumn). Relative names are taken against
// ACurrentFolder (absolute) and normalised lexically, so "../a" and "./a"
// name the same file as the absolute form.
TCommandLine ParseCommandLine(const std::vector<std::string>& AArgs, const std::string& ACurrentFolder);

// AName made absolute against ACurrentFolder and lexically normalised (no
// "." or ".." components, no doubled or trailing slash).
std::string AbsoluteFileName(const std::string& AName, const std::string& ACurrentFolder);

}  // namespace palimpa
