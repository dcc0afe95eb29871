// Dumps the tokens, block ranges, line separators and sub-lexer ranges that a
// lexer finds in a file, one item a line (the format of the golden files).
//
//   bench_lexer_dump LEXER.lcf FILE      dump FILE parsed with LEXER
//   bench_lexer_dump                     dump a small sample with data/lexlib/C++.lcf
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/lexer_common.h"
#include "lexer/client_analyzer.h"
#include "lexer/parse_dump.h"
#include "platform/base/manual_timer.h"
#include "text/string_buffer.h"
#include "text/utf_convert.h"

using namespace palimpa;

namespace {

const char* cSample =
    "#include <vector>\n"
    "// Sum of the items.\n"
    "int Sum(const std::vector<int>& v) {\n"
    "  int s = 0;\n"
    "  for (int x : v) { s += x; }\n"
    "  return s; /* done */\n"
    "}\n";

}  // namespace

int main(int argc, char** argv) {
  std::string lcf, text;
  if (argc >= 3) {
    lcf = argv[1];
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "lexer_dump: cannot read %s\n", argv[2]);
      return 1;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
  } else if (argc == 1) {
    lcf = (bench::FindProjectRoot() / "data" / "lexlib" / "C++.lcf").string();
    text = cSample;
  } else {
    std::fprintf(stderr, "usage: %s LEXER.lcf FILE\n", argv[0]);
    return 2;
  }
  std::string error;
  auto lexer = bench::LoadLexerFile(lcf, error);
  if (!lexer) {
    std::fprintf(stderr, "lexer_dump: cannot load %s: %s\n", lcf.c_str(), error.c_str());
    return argc == 1 ? 0 : 1;  // without arguments (the benchmark run) a missing lexer is no failure
  }
  TKwStringBuffer buffer;
  buffer.SetupFromText(Utf8ToUtf16(text));
  TvdClientSyntAnalyzer analyzer(lexer.get(), &buffer, nullptr, TManualTimer::Factory());
  analyzer.ParseAll(true);
  std::fputs(DumpParseResults(analyzer).c_str(), stdout);
  return 0;
}
