// How the lines of an output-like list (Output, Validate, the log panels of
// plug-ins) name file positions: the list's properties, and the parser that
// turns one line into a file, a line and a column. The parser compiles its
// expression once and keeps it until the properties name another, so a list
// parses every painted row without compiling anything.
#pragma once

#include <string>
#include <string_view>

#include "text/regexpr.h"

namespace palimpa {

class TKwListbox;

struct TAppPanelProps {
  TKwListbox* ListBox = nullptr;  // the panel's list (not owned)
  std::string Regex;              // matched at the start of a line; empty: no line names a file
  // Groups 1 to 8 of the expression; 0 (or any other number) names none.
  int LineGroup = 0;
  int ColGroup = 0;
  int FileGroup = 0;
  std::string DefaultFile;  // when FileGroup names none or its group is empty
  bool ZeroBased = false;   // numbers in the lines count from 0
};

// A line's file position, counted from 0. Line -1: the line names none.
struct TOutputPosition {
  std::string File;
  int Line = -1;
  int Col = 0;
  bool NamesFile() const { return !File.empty() && Line >= 0; }
  friend bool operator==(const TOutputPosition&, const TOutputPosition&) = default;
};

class TOutputLineParser {
 public:
  // The groups a match hands out.
  static constexpr int cMaxGroups = 8;

  // An expression that does not compile names no file on any line (the
  // default file, line -1); nothing is thrown.
  TOutputPosition Parse(const TAppPanelProps& AProps, std::u16string_view ALine);
  // How often an expression was compiled (each new expression once).
  int Compilations() const { return FCompilations; }

 private:
  // Compiles AExpr unless it is the one compiled last; false when it does
  // not compile.
  bool Prepare(const std::string& AExpr);

  TKwRegExpr FRegex;
  std::string FExpr;
  bool FPrepared = false;
  bool FValid = false;
  int FCompilations = 0;
};

// One line parsed on its own (the expression compiled for this call).
void ParseOutputLine(const TAppPanelProps& AProps, std::u16string_view ALine, std::string& AFile, int& ALineIndex,
                     int& ACol);

}  // namespace palimpa
