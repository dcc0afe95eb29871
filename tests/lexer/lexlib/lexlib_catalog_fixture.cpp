// The list of shipped lexers.
#include "tests/lexer/cpp_lexer_builder.h"
#include "tests/lexer/lexlib/lexlib_catalog.h"

namespace palimpa::testing {

const std::vector<TShippedLexer>& ShippedLexers() {
  static const std::vector<TShippedLexer> lexers = {
      {"C", "c", BuildCLexer},
      {"C++", "cpp", BuildCppLexer},
      {"C#", "csharp", BuildCSharpLexer},
      {"Java", "java", BuildJavaLexer},
      {"JavaScript", "javascript", BuildJavaScriptLexer},
      {"TypeScript", "typescript", BuildTypeScriptLexer},
      {"Go", "go", BuildGoLexer},
      {"Rust", "rust", BuildRustLexer},
      {"JSON", "json", BuildJsonLexer},
      {"Python", "python", BuildPythonLexer},
      {"HTML", "html", BuildHtmlLexer},
      {"XML", "xml", BuildXmlLexer},
      {"CSS", "css", BuildCssLexer},
      {"PHP", "php", BuildPhpLexer},
  };
  return lexers;
}

}  // namespace palimpa::testing
