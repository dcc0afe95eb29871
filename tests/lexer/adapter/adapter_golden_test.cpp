// A C++ file coloured by the shipped C++ lexer, compared with a reference
// picture (tests/lexer/adapter/data/golden) drawn with the font files of
// tests/fonts only. A picture that differs is written to golden-out/ in the
// test's working folder; PALIMPA_UPDATE_GOLDEN=1 writes the references.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "lexer/syntax_manager.h"
#include "platform/ui/qt_canvas.h"
#include "tests/editor/paint_qt_app.h"
#include "tests/lexer/adapter/adapter_rig.h"
#include "tests/support/golden_image.h"

namespace palimpa::adapter_test {
namespace {

TEST(AdapterGolden, CppFileInTheShippedColours) {
  test::PaintTestApplication();
  TManualPlatform platform;
  TPlatformServices services = platform.Services();
  services.Images = TQtImage::Factory();
  TKwSynEdit edit(services);
  TManualControlHost host(edit, 520, 300);
  edit.Font = TFont{u"DejaVu Sans Mono", 9};
  edit.SetOptCharSpacingY(1);
  edit.SetOptTabSize(4);
  edit.SetText(
      u"#include <vector>\n"
      u"\n"
      u"/* Sums the items,\n"
      u"   skipping the negative ones. */\n"
      u"template <typename T>\n"
      u"T Sum(const std::vector<T>& items) {\n"
      u"  T total{};\n"
      u"  for (const T& x : items) {\n"
      u"    if (x > 0) total += x;  // only these\n"
      u"  }\n"
      u"  return total * 2 + 0x1F;\n"
      u"}\n"
      u"const char* kName = \"sum\";");
  edit.DoCaretSingle(0, 12);  // away from every brace

  TvdSyntaxManager library;
  library.ReadErrorPrompt = [](const std::string&) { return recAll; };
  TLibSyntAnalyzer* lexer = library.AddAnalyzer();
  lexer->LoadFromFile((std::filesystem::path(PALIMPA_SOURCE_DIR) / "data" / "lexlib" / "C++.lcf").string());
  TTestClock clock;
  {
    TKwAdapterVandor adapter(clock.Factory());
    adapter.AttachEditor(&edit);
    adapter.AssignLexer(lexer);
    clock.RunUntilIdle();
    edit.Update(true, true);
    edit.Invalidate();
    edit.DoPaint(-1);
    auto* img = dynamic_cast<TQtImage*>(edit.Bitmap());
    ASSERT_NE(img, nullptr);
    test::ExpectMatchesGolden(img->Image().copy(0, 0, host.ClientWidth(), host.ClientHeight()),
                              std::filesystem::path(PALIMPA_TEST_DATA) / "golden", "cpp_coloured");
  }
}

}  // namespace
}  // namespace palimpa::adapter_test
