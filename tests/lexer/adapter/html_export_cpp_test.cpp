// A C++ snippet coloured by the shipped C++ lexer through the adapter and
// exported as HTML, against the golden page
// tests/editor/data/html_export/cpp_snippet.html (PALIMPA_UPDATE_GOLDEN=1
// writes it and its text twin anew).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "editor/html_export.h"
#include "lexer/syntax_manager.h"
#include "tests/lexer/adapter/adapter_rig.h"
#include "tests/support/temp_folder.h"
#include "text/utf_convert.h"

namespace palimpa::adapter_test {
namespace {

namespace fs = std::filesystem;

TEST(HtmlExportCpp, SnippetInTheShippedColours) {
  TManualPlatform platform;
  TKwSynEdit edit(platform.Services());
  TManualControlHost host(edit, 640, 320);
  edit.SetText(
      u"#include <vector>\n"
      u"\n"
      u"/* Sums the items & skips\n"
      u"   the negative ones. */\n"
      u"template <typename T>\n"
      u"T Sum(const std::vector<T>& items) {\n"
      u"  T total{};\n"
      u"  for (const T& x : items)\n"
      u"    if (x > 0 && x < 100) total += x;  // only these\n"
      u"  return total * 2 + 0x1F;\n"
      u"}\n"
      u"const char* kName = \"<sum> & \\\"more\\\"\";");

  TvdSyntaxManager library;
  library.ReadErrorPrompt = [](const std::string&) { return recAll; };
  TLibSyntAnalyzer* lexer = library.AddAnalyzer();
  lexer->LoadFromFile((fs::path(PALIMPA_SOURCE_DIR) / "data" / "lexlib" / "C++.lcf").string());
  TTestClock clock;
  TKwAdapterVandor adapter(clock.Factory());
  adapter.AttachEditor(&edit);
  adapter.AssignLexer(lexer);
  clock.RunUntilIdle();

  test::TTempFolder dir;
  const std::string out = dir.Path("sum.html");
  const TKwHtmlExportResult r =
      EditorExportToHtml(edit, out, "sum.cpp", "DejaVu Sans Mono", 13, true, 0xFFFFFF, 0x808080);
  adapter.AttachEditor(nullptr);
  ASSERT_TRUE(r.Ok) << r.Error;
  const std::string page = test::TTempFolder::Read(out);

  const fs::path golden =
      fs::path(PALIMPA_SOURCE_DIR) / "tests" / "editor" / "data" / "html_export" / "cpp_snippet.html";
  if (std::getenv("PALIMPA_UPDATE_GOLDEN")) {
    std::ofstream(golden, std::ios::binary) << page;
    std::ofstream(fs::path(golden).replace_extension(".txt"), std::ios::binary)
        << Utf16ToUtf8(edit.GetStrings().GetTextString());
  }
  const std::string expected = test::TTempFolder::Read(golden.string());
  ASSERT_FALSE(expected.empty()) << "no golden page " << golden;
  EXPECT_EQ(page, expected);
  // The lexer's colours made it into the page: comments, strings and
  // keywords get classes of their own.
  EXPECT_NE(page.find("<span class=\""), std::string::npos);
}

}  // namespace
}  // namespace palimpa::adapter_test
