// Dumps the tokens, block ranges, line separators and sub-lexer ranges that a
// lexer finds in a file, one item a line (the format of the golden files).
//
//   bench_lexer_dump [--lib FOLDER] [--lexer NAME | LEXER.lcf] FILE
//   bench_lexer_dump                   dump a small sample with the C++ lexer
//
// Without --lib the library is data/lexlib of the project around the
// current folder or the program; the lexer is the one named, else the one
// whose extensions fit FILE.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/lexer_common.h"
#include "lexer/parse_dump.h"

int main(int argc, char** argv) {
  const std::filesystem::path root = palimpa::bench::FindProjectRoot();
  const std::string library = root.empty() ? std::string() : (root / "data" / "lexlib").string();
  std::string out, err;
  const int status = palimpa::RunDumpTool(std::vector<std::string>(argv + 1, argv + argc), library, out, err);
  std::fputs(out.c_str(), stdout);
  std::fputs(err.c_str(), stderr);
  return status;
}
