// Sub-lexer links and style names of a lexer as name lists.
#include "app/settings/lexer_lists.h"

#include <gtest/gtest.h>

#include "lexer/sub_lexer_rule.h"
#include "lexer/syntax_manager.h"

namespace palimpa {
namespace {

// Links the sub-lexer rules of one lexer to others by a bar-separated list of names and reads the
// links back as a list. Names go to rules by position and match in any case. An empty or unknown
// name unlinks its rule, as does a list that is too short, and a name without a rule is ignored.
TEST(LexerLists, SubLexerLinksBySeparatedNames) {
  TvdSyntaxManager lib;
  TLibSyntAnalyzer* html = lib.AddAnalyzer();
  html->SetLexerName("HTML");
  for (const char* name : {"CSS", "JavaScript"}) lib.AddAnalyzer()->SetLexerName(name);
  for (int i = 0; i < 3; ++i) html->SubAnalyzers().Add();
  LexerSetSubLexerLinks(lib, *html, "css||JavaScript");
  std::vector<std::string> list{"stale"};
  LexerSubLexersToList(*html, list);
  EXPECT_EQ(list, (std::vector<std::string>{"CSS", "", "JavaScript"}));
  // Rules beyond the names and unknown names unlink.
  LexerSetSubLexerLinks(lib, *html, "NoSuchLexer|CSS|JavaScript|Extra");
  LexerSubLexersToList(*html, list);
  EXPECT_EQ(list, (std::vector<std::string>{"", "CSS", "JavaScript"}));
  LexerSetSubLexerLinks(lib, *html, "CSS");
  LexerSubLexersToList(*html, list);
  EXPECT_EQ(list, (std::vector<std::string>{"CSS", "", ""}));
}

TEST(LexerLists, StyleNamesInOrder) {
  TvdSyntAnalyzer lexer;
  lexer.Formats().Add()->SetDisplayName("Keyword");
  std::vector<std::string> list;
  LexerStylesToList(lexer, list);
  // Stops here on an empty list, as back() needs an element.
  ASSERT_FALSE(list.empty());
  // Only the last name is fixed, since a new lexer may bring styles of its own.
  EXPECT_EQ(list.back(), "Keyword");
  EXPECT_EQ(list.size(), size_t(lexer.Formats().Count()));
}

}  // namespace
}  // namespace palimpa
