// Golden dumps of the shipped C++ lexer over small fixtures: every token,
// range and separator is compared with tests/lexer/data/golden/*.dump.
// PALIMPA_REGENERATE=1 rewrites the dumps (review the diff before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "lexer/client_analyzer.h"
#include "lexer/parse_dump.h"
#include "lexer/synt_analyzer.h"
#include "platform/base/manual_timer.h"
#include "text/string_buffer.h"

namespace palimpa {
namespace {

const std::string cGolden = std::string(PALIMPA_TEST_DATA) + "/golden/";

std::string ReadFile(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::u16string Latin1(const std::string& s) { return std::u16string(s.begin(), s.end()); }

TEST(LexerGolden, CppFixturesParseAsRecorded) {
  TvdSyntAnalyzer lexer;
  lexer.LoadFromFile(std::string(PALIMPA_SOURCE_DIR) + "/data/lexlib/C++.lcf");
  const char* regen = std::getenv("PALIMPA_REGENERATE");
  for (const char* name : {"basics.cpp", "nesting.cpp", "edge.cpp"}) {
    SCOPED_TRACE(name);
    TKwStringBuffer buffer;
    buffer.SetupFromText(Latin1(ReadFile(cGolden + name)));
    TvdClientSyntAnalyzer full(&lexer, &buffer, nullptr, TManualTimer::Factory());
    full.ParseAll(true);
    const std::string dump = DumpParseResults(full);
    const std::string path = cGolden + name + ".dump";
    if (regen && *regen == '1') std::ofstream(path, std::ios::binary) << dump;
    EXPECT_EQ(dump, ReadFile(path));

    // The background parse, one unit of work per slice, ends the same.
    TvdClientSyntAnalyzer bg(&lexer, &buffer, nullptr, TManualTimer::Factory());
    bg.SetSliceBudget(std::chrono::microseconds(0));
    static_cast<TManualTimer&>(bg.Timer()).FireUntilIdle();
    EXPECT_TRUE(bg.Finished());
    EXPECT_EQ(DumpParseResults(bg), dump);
  }
}

}  // namespace
}  // namespace palimpa
