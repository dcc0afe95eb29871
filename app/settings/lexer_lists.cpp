// Lexer lists and sub-lexer links.
#include "app/settings/lexer_lists.h"

#include "lexer/sub_lexer_rule.h"
#include "lexer/syntax_manager.h"

namespace palimpa {

// A rule without a link still gets an entry, so entry i belongs to rule i. Joined with "|", the
// list has the form LexerSetSubLexerLinks takes.
void LexerSubLexersToList(const TvdSyntAnalyzer& ALexer, std::vector<std::string>& AList) {
  AList.clear();
  const TvdSubAnalyzerRules& rules = ALexer.SubAnalyzers();
  for (int i = 0; i < rules.Count(); ++i) {
    const TvdSyntAnalyzer* target = rules.Items(i)->SyntAnalyzer();
    AList.push_back(target ? target->LexerName() : std::string());
  }
}

// The earlier content is dropped; entry i is then the display name of style i.
void LexerStylesToList(const TvdSyntAnalyzer& ALexer, std::vector<std::string>& AList) {
  AList.clear();
  for (int i = 0; i < ALexer.Formats().Count(); ++i) AList.push_back(ALexer.Formats().Items(i)->DisplayName());
}

void LexerSetSubLexerLinks(const TvdSyntaxManager& ALibrary, TvdSyntAnalyzer& ALexer, std::string_view AText) {
  std::vector<std::string> names;
  // The "<=" lets a last empty name count: "CSS|" gives "CSS" and "", and an empty text gives one
  // empty name. The step past the end stops the loop.
  for (size_t p = 0; p <= AText.size();) {
    size_t e = AText.find('|', p);
    if (e == std::string_view::npos) e = AText.size();
    names.emplace_back(AText.substr(p, e - p));
    p = e + 1;
  }
  TvdSubAnalyzerRules& rules = ALexer.SubAnalyzers();
  for (int i = 0; i < rules.Count(); ++i) {
    // Each rule is set on every call, so a rule with no name loses the link it had. Names beyond
    // the last rule are ignored.
    const std::string name = size_t(i) < names.size() ? names[size_t(i)] : std::string();
    rules.Items(i)->SetSyntAnalyzer(name.empty() ? nullptr : ALibrary.FindAnalyzer(name));
  }
}

}  // namespace palimpa
