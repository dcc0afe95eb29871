// The test lexer library.
#include "tests/app/documents/lexer_library_fixture.h"

#include "lexer/syntax_manager.h"

namespace palimpa::test {

TTestLexers::TTestLexers(const std::vector<std::pair<std::string, std::string>>& ALexers)
    : FLibrary(std::make_unique<TvdSyntaxManager>()) {
  for (const auto& [name, ext] : ALexers) {
    TLibSyntAnalyzer* a = FLibrary->AddAnalyzer();
    a->SetLexerName(name);
    a->SetExtentions(ext);
  }
}

// The destructor is defined here because only this unit sees the full TvdSyntaxManager. The header
// just forward-declares it, and unique_ptr needs the complete type to delete it.
TTestLexers::~TTestLexers() = default;

TvdSyntAnalyzer* TTestLexers::Find(const std::string& AName) const { return FLibrary->FindAnalyzer(AName); }

}  // namespace palimpa::test
