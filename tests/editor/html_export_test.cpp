// The HTML export against golden pages (tests/editor/data/html_export), with
// colours from a fixed highlighter, and the export's file handling: an
// existing page is replaced, a failed write keeps it and says why.
//
// PALIMPA_UPDATE_GOLDEN=1 writes the pages anew, each with a twin holding
// the text (<name>.txt) that tools/html_export_check.py compares the page's
// text with.
#include "editor/html_export.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/editor/editor_rig.h"
#include "tests/platform/child_process.h"
#include "tests/support/temp_folder.h"
#include "text/utf_convert.h"

namespace palimpa {
namespace {

namespace fs = std::filesystem;

constexpr TColor kRed = 0x0000FF, kGreen = 0x008000, kBlue = 0xFF0000, kYellow = 0x00FFFF;
constexpr TColor kPageBg = 0xFFFFFF, kNumbers = 0xA4A0A0;

struct TPartSpec {
  int Offset, Len;
  TColor Font, Bg = clNone;
  bool Bold = false, Italic = false, StrikeOut = false;
};

// The coloured pieces a fixed highlighter gives each line.
using TColouring = std::function<std::vector<TPartSpec>(int ALine, int ALineLen)>;

std::vector<TPartSpec> NoColours(int, int) { return {}; }

// Red bold italic, default, red again (one class shared), green struck out
// on yellow, the default font on yellow; and two pieces that meet inside a
// surrogate pair.
std::vector<TPartSpec> MixedColours(int ALine, int) {
  switch (ALine) {
    case 0:
      return {{0, 3, kRed, clNone, true, true},
              {3, 5, 0},
              {8, 2, kRed},
              {10, 8, kGreen, kYellow, false, false, true},
              {18, 4, 0, kYellow}};
    case 1:
      return {{0, 2, kRed}, {2, 2, kBlue}};
    default:
      return {};
  }
}

// Only the first characters are coloured: the rest of the line is filled
// in the default colours up to the length the calculation covers.
std::vector<TPartSpec> HeadOnly(int, int) { return {{0, 10, kRed}}; }

// A colour change at every character: more pieces than a line holds.
std::vector<TPartSpec> EveryCharacter(int, int ALineLen) {
  std::vector<TPartSpec> pieces;
  for (int i = 0; i < ALineLen; ++i) pieces.push_back({i, 1, i % 2 ? kBlue : kRed});
  return pieces;
}

std::u16string LongLine() {
  std::u16string s;
  while (s.size() < 59990) s += u"0123456789";
  return s + u"<tail end>";
}

std::u16string ManyColoursLine() {
  std::u16string s;
  for (int i = 0; i < 1200; ++i) s += static_cast<char16_t>(u'a' + i % 26);
  return s + u"&last";
}

struct TGoldenCase {
  const char* Name;
  std::vector<std::u16string> Lines;
  std::string Title;
  std::string FontName;
  bool WithNumbers;
  TColouring Colouring;
};

void PrintTo(const TGoldenCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

const std::vector<TGoldenCase>& GoldenCases() {
  static const std::vector<TGoldenCase> cases = {
      {"escaping",
       {u"if (a < b && c > \"d\") {", u"  x = \"&lt; stays &amp; as typed\";", u"}"},
       "</title><script>alert(\"x\")</script> & more.cpp",
       "Mono \"Bold\" </style>",
       false,
       NoColours},
      {"styles_numbers", {u"int x = 1; // a note", u"x\U0001F600y", u""}, "styles", "Courier New", true, MixedColours},
      {"styles_plain", {u"int x = 1; // a note", u"x\U0001F600y", u""}, "styles", "Courier New", false, MixedColours},
      {"one_empty_line", {u""}, "empty", "Courier New", true, NoColours},
      {"long_line", {u"before", LongLine(), u"after"}, "long", "Courier New", false, HeadOnly},
      {"colour_at_every_character", {ManyColoursLine(), u"next"}, "colours", "Courier New", false, EveryCharacter},
      // Bytes that are no UTF-8 (kept as they were, as a save keeps them)
      // and a lone surrogate, a part ending on each.
      {"undecodable_text",
       {Utf8ToUtf16("caf\xE9 & \xFF\xFE < end"), u"lone \xD800 half"},
       "bytes",
       "Courier New",
       false,
       HeadOnly},
  };
  return cases;
}

void UseColouring(TKwSynEdit& AEdit, TColouring AColouring) {
  AEdit.OnCalcHilite = [AColouring](TKwSynEdit&, TKwLineParts& AParts, int ALine, int, int ALineLen, TColor&) {
    for (const TPartSpec& s : AColouring(ALine, ALineLen)) {
      TKwLinePart p;
      p.Offset = s.Offset;
      p.Len = s.Len;
      p.ColorFont = s.Font;
      p.ColorBG = s.Bg;
      p.FontBold = s.Bold;
      p.FontItalic = s.Italic;
      p.FontStrikeOut = s.StrikeOut;
      AParts.Append(p);
    }
  };
}

// The first line where two pages differ, with both versions.
std::string FirstDifference(const std::string& AExpected, const std::string& AActual) {
  size_t at = 0, line = 1;
  while (at < AExpected.size() && at < AActual.size() && AExpected[at] == AActual[at]) {
    if (AExpected[at] == '\n') ++line;
    ++at;
  }
  if (at == AExpected.size() && at == AActual.size()) return {};
  auto lineOf = [&](const std::string& s) {
    const size_t from = s.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t start = from == std::string::npos ? 0 : from + 1;
    return s.substr(start, std::min<size_t>(200, s.find('\n', at) - start));
  };
  return "line " + std::to_string(line) + ":\n  expected: " + lineOf(AExpected) + "\n  actual:   " + lineOf(AActual);
}

class HtmlExportGolden : public ::testing::TestWithParam<TGoldenCase> {};

TEST_P(HtmlExportGolden, PageMatches) {
  const TGoldenCase& c = GetParam();
  TEditorRig rig;
  rig.SetLines(c.Lines);
  UseColouring(rig.Edit, c.Colouring);
  test::TTempFolder dir;
  const std::string out = dir.Path("page.html");
  const TKwHtmlExportResult r =
      EditorExportToHtml(rig.Edit, out, c.Title, c.FontName, 12, c.WithNumbers, kPageBg, kNumbers);
  ASSERT_TRUE(r.Ok) << r.Error;
  const std::string page = test::TTempFolder::Read(out);

  const fs::path golden = fs::path(PALIMPA_TEST_DATA) / "html_export" / (std::string(c.Name) + ".html");
  if (std::getenv("PALIMPA_UPDATE_GOLDEN")) {
    fs::create_directories(golden.parent_path());
    std::ofstream(golden, std::ios::binary) << page;
    std::ofstream(fs::path(golden).replace_extension(".txt"), std::ios::binary)
        << Utf16ToUtf8(rig.Edit.GetStrings().GetTextString());
  }
  const std::string expected = test::TTempFolder::Read(golden.string());
  ASSERT_FALSE(expected.empty()) << "no golden page " << golden;
  const std::string diff = FirstDifference(expected, page);
  EXPECT_TRUE(diff.empty()) << golden << " differs at " << diff;
}

INSTANTIATE_TEST_SUITE_P(Pages, HtmlExportGolden, ::testing::ValuesIn(GoldenCases()),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// Exporting a text of n lines "line 1" ... over what APath holds.
TKwHtmlExportResult ExportLines(const std::string& APath, int ALines) {
  TEditorRig rig;
  std::vector<std::u16string> lines;
  for (int i = 1; i <= ALines; ++i) lines.push_back(u"line " + Utf8ToUtf16(std::to_string(i)));
  rig.SetLines(lines);
  return EditorExportToHtml(rig.Edit, APath, "t", "Courier New", 12, true, kPageBg, kNumbers);
}

std::vector<std::string> LeftoverTemporaries(const std::string& AFolder) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(AFolder))
    if (e.path().filename().string().starts_with(".palimpa-")) found.push_back(e.path().string());
  return found;
}

TEST(HtmlExportFile, AnExistingPageIsReplaced) {
  test::TTempFolder dir;
  const std::string path = dir.Write("out.html", "an older, much longer page than the new one will be\n");
  const TKwHtmlExportResult r = ExportLines(path, 2);
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_TRUE(r.Error.empty());
  const std::string page = test::TTempFolder::Read(path);
  EXPECT_TRUE(page.starts_with("<!-- Generated by KwSynEdit Exporter -->\r\n")) << page.substr(0, 80);
  EXPECT_NE(page.find("\r\nline 2\r\n</code></pre>\r\n"), std::string::npos);
  EXPECT_TRUE(page.ends_with("</html>\r\n"));
}

// Each way of failing leaves the old page whole, no temporary file, and an
// error that names the file.
TEST(HtmlExportFile, AFailedWriteKeepsTheOldPageAndSaysWhy) {
  const struct {
    const char* Name;
    bool NeedsPermissionChecks;  // the superuser writes to read-only folders
    std::function<void(const std::string& AFolder, const std::string& AFile)> Prepare;
  } ways[] = {
      {"read-only folder and file", true,
       [](const std::string& AFolder, const std::string& AFile) {
         fs::permissions(AFile, fs::perms::owner_read);
         fs::permissions(AFolder, fs::perms::owner_read | fs::perms::owner_exec);
       }},
      {"file size limit", false,
       [](const std::string&, const std::string&) {
         // The write stops past 64 KB with EFBIG instead of a signal.
         std::signal(SIGXFSZ, SIG_IGN);
         rlimit lim{65536, 65536};
         ::setrlimit(RLIMIT_FSIZE, &lim);
       }},
  };
  const std::string old = "<html>the old page</html>\n";
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Name);
    if (way.NeedsPermissionChecks && ::geteuid() == 0) continue;
    test::TTempFolder dir;
    const std::string folder = dir.Path("pages");
    const std::string path = dir.Write("pages/out.html", old);
    const auto outcome = testing::RunInChild([&]() -> std::string {
      way.Prepare(folder, path);
      const TKwHtmlExportResult r = ExportLines(path, 20000);
      if (r.Ok) return "written";
      return r.Error.find(path) != std::string::npos ? "failed, naming the file" : "failed: " + r.Error;
    });
    EXPECT_EQ(outcome.Text, "failed, naming the file");
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(test::TTempFolder::Read(path), old);
    EXPECT_TRUE(LeftoverTemporaries(folder).empty());
  }
}

}  // namespace
}  // namespace palimpa
