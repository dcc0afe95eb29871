// The shipped lexer library (data/lexlib): every lexer file is its builder's
// output, the whole library loads with its sub-lexers linked, every file
// round-trips byte for byte, and each lexer colours and folds its fixtures
// exactly as their golden twins say. PALIMPA_REGENERATE=1 rewrites the lexer
// files, the map files and the twins (review the diff before committing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "lexer/parse_dump.h"
#include "lexer/syntax_manager.h"
#include "lexer_dump_fixture.h"
#include "platform/base/manual_timer.h"
#include "tests/lexer/lexlib/lexer_builder.h"
#include "tests/lexer/lexlib/lexlib_cases.h"
#include "tests/lexer/lexlib/lexlib_catalog.h"

namespace palimpa {
namespace {

namespace fs = std::filesystem;
using testing::ShippedLexers;
using testing::TShippedLexer;

const fs::path cLibrary = fs::path(PALIMPA_SOURCE_DIR) / "data" / "lexlib";
const fs::path cFixtures = fs::path(PALIMPA_TEST_DATA) / "lexlib";

bool Regenerating() {
  const char* value = std::getenv("PALIMPA_REGENERATE");
  return value && *value == '1';
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first line where two texts differ, both versions (for long files,
// where a whole-text comparison would print pages).
std::string FirstDifference(const std::string& actual, const std::string& expected) {
  std::istringstream a(actual), e(expected);
  std::string lineA, lineE;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreE = static_cast<bool>(std::getline(e, lineE));
    if (!moreA && !moreE) return "the texts differ only in their last line end";
    if (!moreA || !moreE || lineA != lineE)
      return "line " + std::to_string(line) + ": got " + (moreA ? "\"" + lineA + "\"" : "the end") + ", expected " +
             (moreE ? "\"" + lineE + "\"" : "the end");
  }
}

// Compares with a golden file, or rewrites it when regenerating.
void ExpectGolden(const fs::path& path, const std::string& actual) {
  if (Regenerating()) std::ofstream(path, std::ios::binary | std::ios::trunc) << actual;
  const std::string expected = ReadFile(path);
  EXPECT_TRUE(actual == expected) << path.string() << ", " << FirstDifference(actual, expected);
}

fs::path LexerFile(const TShippedLexer& lexer) { return cLibrary / (lexer.Name + ".lcf"); }
fs::path MapFile(const TShippedLexer& lexer) { return cLibrary / (lexer.Name + ".plim-lexmap"); }

// The fixtures of a lexer: every file of its folder but the twins.
std::vector<fs::path> Fixtures(const TShippedLexer& lexer) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(cFixtures / lexer.Fixtures, error)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && ext != ".styled" && ext != ".folded") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

using testing::TLoadedLibrary;
TLoadedLibrary& SharedLibrary() { return testing::ShippedLibrary(); }

// The sections of an INI text: section -> key -> value.
std::map<std::string, std::map<std::string, std::string>> ReadIni(const std::string& text) {
  std::map<std::string, std::map<std::string, std::string>> out;
  std::istringstream in(text);
  std::string line, section;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      out[section];
    } else if (const size_t eq = line.find('='); eq != std::string::npos) {
      out[section][line.substr(0, eq)] = line.substr(eq + 1);
    }
  }
  return out;
}

// The syntax theme's default styles: what a lexer style may be mapped to.
const std::set<std::string>& ThemeStyles() {
  static const std::set<std::string> names = {"Id",
                                              "Id1",
                                              "Id2",
                                              "Id3",
                                              "Id4",
                                              "IdKeyword",
                                              "IdVar",
                                              "IdBad",
                                              "String",
                                              "String2",
                                              "String3",
                                              "Symbol",
                                              "Symbol2",
                                              "SymbolBad",
                                              "Comment",
                                              "Comment2",
                                              "CommentDoc",
                                              "Number",
                                              "Label",
                                              "Color",
                                              "IncludeBG1",
                                              "IncludeBG2",
                                              "IncludeBG3",
                                              "IncludeBG4",
                                              "SectionBG1",
                                              "SectionBG2",
                                              "SectionBG3",
                                              "SectionBG4",
                                              "BracketBG",
                                              "CurBlockBG",
                                              "SeparLine",
                                              "TagBound",
                                              "TagId",
                                              "TagIdBad",
                                              "TagProp",
                                              "TagPropBad",
                                              "LightBG1",
                                              "LightBG2",
                                              "LightBG3",
                                              "LightBG4",
                                              "LightBG5",
                                              "Pale1",
                                              "Pale2",
                                              "Pale3",
                                              "TextBold",
                                              "TextItalic",
                                              "TextBoldItalic",
                                              "TextCross"};
  return names;
}

TEST(Lexlib, ShippedFilesAreTheBuildersOutput) {
  std::set<std::string> expected;
  for (const TShippedLexer& lexer : ShippedLexers()) {
    SCOPED_TRACE(lexer.Name);
    TLibSyntAnalyzer built;
    std::vector<std::string> errors;
    built.OnError = [&](const std::string& message) { errors.push_back(message); };
    built.SetName("SyntAnal1");
    const std::string mapText = lexer.Build(built);
    EXPECT_EQ(errors, std::vector<std::string>{});
    ExpectGolden(LexerFile(lexer), built.SaveToString());
    ExpectGolden(MapFile(lexer), mapText);
    expected.insert(LexerFile(lexer).filename().string());
    expected.insert(MapFile(lexer).filename().string());
  }
  // Nothing else is shipped as a lexer: a stray file would load as one.
  for (const auto& entry : fs::directory_iterator(cLibrary)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".lcf" || ext == ".plim-lexmap") {
      EXPECT_TRUE(expected.count(entry.path().filename().string())) << entry;
    }
  }
}

TEST(Lexlib, WholeLibraryLoadsWithItsSubLexersLinked) {
  TLoadedLibrary& loaded = SharedLibrary();
  EXPECT_EQ(loaded.Failures, std::vector<std::string>{});
  EXPECT_EQ(loaded.Questions, std::vector<std::string>{});
  ASSERT_EQ(loaded.Library.AnalyzerCount(), static_cast<int>(ShippedLexers().size()));
  std::map<std::string, std::string> owners;  // extension -> lexer
  for (const TShippedLexer& lexer : ShippedLexers()) {
    SCOPED_TRACE(lexer.Name);
    TLibSyntAnalyzer* def = loaded.Library.FindAnalyzer(lexer.Name);
    ASSERT_NE(def, nullptr);
    for (int i = 0; i < def->TokenRules().Count(); ++i) {
      const TvdTokenRule* rule = def->TokenRules().Items(i);
      EXPECT_FALSE(rule->IsInvalid()) << rule->DisplayName();
      EXPECT_NE(rule->Style(), nullptr) << rule->DisplayName();
    }
    for (int i = 0; i < def->BlockRules().Count(); ++i) {
      const TvdTagBlockCondition* rule = def->BlockRules().Items(i);
      if (rule->BlockType() == btTagDetect) {
        EXPECT_NE(rule->Style(), nullptr) << rule->DisplayName();
      }
    }
    // The map file links each sub-lexer rule to a lexer of the library, and
    // the lexer file names the same lexer.
    const auto map = ReadIni(ReadFile(MapFile(lexer)));
    const auto refs = map.count("ref") ? map.at("ref") : std::map<std::string, std::string>{};
    ASSERT_EQ(static_cast<int>(refs.size()), def->SubAnalyzers().Count());
    for (int i = 0; i < def->SubAnalyzers().Count(); ++i) {
      const TvdSubAnalyzerRule* rule = def->SubAnalyzers().Items(i);
      ASSERT_NE(rule->SyntAnalyzer(), nullptr) << rule->DisplayName();
      EXPECT_EQ(rule->SyntAnalyzer(), loaded.Library.FindAnalyzer(refs.at(std::to_string(i)))) << rule->DisplayName();
    }
    // Every style takes its colours from a style of the syntax theme, so
    // that opening a file never asks the user to map styles first.
    for (int i = 0; i < def->Formats().Count(); ++i) {
      const std::string& style = def->Formats().Items(i)->DisplayName();
      ASSERT_TRUE(map.at("map").count(style)) << style;
      const std::string& theme = map.at("map").at(style);
      EXPECT_TRUE(theme == "-" || ThemeStyles().count(theme)) << style << " -> " << theme;
    }
    std::istringstream extensions(def->Extentions());
    for (std::string ext; extensions >> ext;) {
      EXPECT_TRUE(std::none_of(ext.begin(), ext.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) << ext;
      const auto [it, added] = owners.emplace(ext, lexer.Name);
      EXPECT_TRUE(added) << ext << " is claimed by " << it->second << " and " << lexer.Name;
    }
  }
}

TEST(Lexlib, FileNamesPickTheirLexer) {
  const TvdSyntaxManager& library = SharedLibrary().Library;
  const struct {
    const char* Path;
    const char* Lexer;  // "" for none
  } cases[] = {
      {"/src/some.cpp", "C++"},
      {"include/vector.HPP", "C++"},
      {"tool.py", "Python"},
      {"dir.with.dots/Makefile", "Makefile"},
      {"notes.md", "Markdown"},
      {"archive.tar.gz", ""},
      {"noextension", ""},
      {".py", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    const TLibSyntAnalyzer* lexer = library.FindAnalyzerForFile(c.Path);
    EXPECT_EQ(lexer ? lexer->LexerName() : std::string(), c.Lexer) << c.Path;
  }
}

TEST(Lexlib, EveryLexerFileRoundTripsByteForByte) {
  for (const TShippedLexer& lexer : ShippedLexers()) {
    SCOPED_TRACE(lexer.Name);
    // In a library of its own, so that it has the name the files carry and
    // its sub-lexer rules keep the names they were read with.
    TvdSyntaxManager alone;
    TLibSyntAnalyzer* def = alone.AddAnalyzer();
    def->LoadFromFile(LexerFile(lexer).string());
    const std::string expected = ReadFile(LexerFile(lexer));
    const std::string saved = def->SaveToString();
    EXPECT_TRUE(saved == expected) << FirstDifference(saved, expected);
  }
}

TEST(Lexlib, FixturesColourAndFoldAsTheTwinsSay) {
  for (const TShippedLexer& lexer : ShippedLexers()) {
    TLibSyntAnalyzer* def = SharedLibrary().Library.FindAnalyzer(lexer.Name);
    ASSERT_NE(def, nullptr) << lexer.Name;
    const std::vector<fs::path> fixtures = Fixtures(lexer);
    EXPECT_FALSE(fixtures.empty()) << lexer.Name;
    for (const fs::path& fixture : fixtures) {
      SCOPED_TRACE(fixture.string());
      auto parsed = testing::ParseText(*def, testing::U16(ReadFile(fixture)));
      ExpectGolden(fixture.string() + ".styled", testing::StyledText(*parsed));
      ExpectGolden(fixture.string() + ".folded", testing::FoldedText(*parsed));
    }
  }
}

// A golden twin guards only what its fixture holds: together the fixtures
// of a lexer produce a token of every token rule, recolour a token with
// every tag rule, open a range of every range rule and a sub-lexer range of
// every sub-lexer rule.
TEST(Lexlib, FixturesExerciseEveryRule) {
  for (const TShippedLexer& lexer : ShippedLexers()) {
    SCOPED_TRACE(lexer.Name);
    TLibSyntAnalyzer* def = SharedLibrary().Library.FindAnalyzer(lexer.Name);
    ASSERT_NE(def, nullptr);
    // Token rules are seen before tag rules give their tokens another rule.
    TvdSyntAnalyzer tokensOnly;
    tokensOnly.Assign(*def);
    while (tokensOnly.BlockRules().Count() > 0) tokensOnly.BlockRules().Delete(0);
    std::set<const TSyntCollectionItem*> used;
    std::set<std::string> usedTokenRules;
    for (const fs::path& fixture : Fixtures(lexer)) {
      const std::u16string text = testing::U16(ReadFile(fixture));
      auto parsed = testing::ParseText(*def, text);
      const TvdClientSyntAnalyzer& client = *parsed->Client;
      for (int i = 0; i < client.GetTokenCount(); ++i) used.insert(client.Token(i).Rule);
      for (int i = 0; i < client.RangeCount(); ++i) used.insert(client.Ranges(i)->Rule);
      for (int i = 0; i < client.SubLexerRangeCount(); ++i) used.insert(client.SubLexerRanges(i).Rule);
      auto bare = testing::ParseText(tokensOnly, text);
      for (int i = 0; i < bare->Client->GetTokenCount(); ++i)
        if (bare->Client->Token(i).Rule) usedTokenRules.insert(bare->Client->Token(i).Rule->DisplayName());
    }
    for (int i = 0; i < def->TokenRules().Count(); ++i)
      EXPECT_TRUE(usedTokenRules.count(def->TokenRules().Items(i)->DisplayName()))
          << "token rule " << def->TokenRules().Items(i)->DisplayName();
    for (int i = 0; i < def->BlockRules().Count(); ++i) {
      const TvdTagBlockCondition* rule = def->BlockRules().Items(i);
      if (rule->BlockType() == btTagDetect || rule->BlockType() == btRangeStart) {
        EXPECT_TRUE(used.count(rule)) << "block rule " << rule->DisplayName();
      }
    }
    for (int i = 0; i < def->SubAnalyzers().Count(); ++i)
      EXPECT_TRUE(used.count(def->SubAnalyzers().Items(i)))
          << "sub-lexer rule " << def->SubAnalyzers().Items(i)->DisplayName();
  }
}

// What an edit does: the text changes at a position, the results are cut
// back there and the parse resumes in background slices. Whatever the edit
// (a piece of a line typed anywhere, the end included, or nothing changed)
// the results end as those of a fresh full parse of the new text (a rule
// that looks across a cut, or a state or range the cut does not restore,
// would show here).
TEST(Lexlib, ReparsingAfterAnEditGivesTheFreshResults) {
  for (const TShippedLexer& lexer : ShippedLexers()) {
    TLibSyntAnalyzer* def = SharedLibrary().Library.FindAnalyzer(lexer.Name);
    ASSERT_NE(def, nullptr) << lexer.Name;
    for (const fs::path& fixture : Fixtures(lexer)) {
      SCOPED_TRACE(fixture.string());
      const std::u16string text = testing::U16(ReadFile(fixture));
      TKwStringBuffer buffer;
      buffer.SetupFromText(text);
      TvdClientSyntAnalyzer fresh(def, &buffer, nullptr, TManualTimer::Factory());
      fresh.ParseAll(true);
      const std::string expected = DumpParseResults(fresh);

      TvdClientSyntAnalyzer edited(def, &buffer, nullptr, TManualTimer::Factory());
      auto& timer = static_cast<TManualTimer&>(edited.Timer());
      timer.FireUntilIdle();
      ASSERT_TRUE(edited.Finished());
      EXPECT_EQ(DumpParseResults(edited), expected) << "background parse";
      constexpr int cEdits = 23;
      const std::u16string& full = buffer.Text();
      for (int k = cEdits; k >= 0; --k) {
        // The text without a piece of a line at `at`, parsed; then the piece
        // typed. Pieces begin after a line's indentation: a token whose end
        // depends on how the next line is indented (a YAML block scalar) is
        // not parsed again when only that indentation changes (edits of
        // indentation have their own tests).
        size_t at = full.size() * static_cast<size_t>(k) / cEdits;
        const size_t lineStart = at == 0 ? 0 : full.rfind(u'\n', at - 1) + 1;
        while (at < full.size() && at >= lineStart && (full[at] == u' ' || full[at] == u'\t') &&
               full.find_first_not_of(u" \t", lineStart) >= at)
          ++at;
        const size_t lineEnd = std::min(full.find(u'\n', at), full.size());
        const size_t typed = k % 2 ? std::min<size_t>(9, lineEnd - at) : 0;
        TKwStringBuffer before;
        before.SetupFromText(std::u16string(buffer.Text()).erase(at, typed));
        TvdClientSyntAnalyzer typing(def, &before, nullptr, TManualTimer::Factory());
        auto& typingTimer = static_cast<TManualTimer&>(typing.Timer());
        typingTimer.FireUntilIdle();
        before.SetupFromText(buffer.Text());
        typing.InvalidateFromPos(static_cast<int>(at));
        typingTimer.FireUntilIdle();
        ASSERT_TRUE(typing.Finished()) << "edit at " << at;
        const std::string dump = DumpParseResults(typing);
        EXPECT_TRUE(dump == expected) << "edit at " << at << ", " << FirstDifference(dump, expected);
      }
    }
  }
}

// Text no lexer expects: one huge line of every fixture's text (its line
// ends made blanks), then every fixture cut short at many places (open
// strings and comments), and control characters, NUL and lone surrogates.
// Each parse runs to the end, and its tokens lie inside the text in order.
TEST(Lexlib, AnyTextParsesToItsEnd) {
  for (const TShippedLexer& lexer : ShippedLexers()) {
    TLibSyntAnalyzer* def = SharedLibrary().Library.FindAnalyzer(lexer.Name);
    ASSERT_NE(def, nullptr) << lexer.Name;
    std::vector<std::u16string> texts;
    std::u16string all;
    for (const fs::path& fixture : Fixtures(lexer)) {
      const std::u16string text = testing::U16(ReadFile(fixture));
      for (int k = 1; k < 16; ++k) texts.push_back(text.substr(0, text.size() * k / 16));
      all += text;
    }
    std::u16string line;
    while (line.size() < 256 * 1024) line += all;
    std::replace(line.begin(), line.end(), u'\n', u' ');
    texts.push_back(line);
    texts.push_back(all + u"\x01\x00\x1F\x7F\xD800 \xDC00\xFFFF\x00\n" + all);
    for (const std::u16string& text : texts) {
      SCOPED_TRACE(lexer.Name + ", " + std::to_string(text.size()) + " units");
      std::vector<std::string>& errors = SharedLibrary().Errors;
      errors.clear();
      auto parsed = testing::ParseText(*def, text);
      EXPECT_EQ(errors, std::vector<std::string>{});
      const TvdClientSyntAnalyzer& client = *parsed->Client;
      EXPECT_TRUE(client.Finished());
      int32_t end = 0;
      for (int i = 0; i < client.GetTokenCount(); ++i) {
        const TvdSyntToken& token = client.Token(i);
        ASSERT_TRUE(token.StartPos >= end && token.EndPos > token.StartPos &&
                    token.EndPos <= static_cast<int32_t>(parsed->Text().size()))
            << "token " << i;
        end = token.EndPos;
      }
    }
  }
}

}  // namespace
}  // namespace palimpa
