// The list of shipped lexers.
#include "tests/lexer/cpp_lexer_builder.h"
#include "tests/lexer/lexlib/lexlib_catalog.h"

namespace palimpa::testing {

// Pairs the name of each shipped lexer with its fixture folder and the function that builds it, in
// one table made at the first call and returned by reference from then on. The folder is given
// separately because it can differ from the name, as "cpp" does for "C++".
const std::vector<TShippedLexer>& ShippedLexers() {
  // A builder is stored as a plain function pointer, so listing a lexer does not build it; that
  // happens when Build is called.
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
      {"Ruby", "ruby", BuildRubyLexer},
      {"Lua", "lua", BuildLuaLexer},
      {"Bash", "bash", BuildBashLexer},
      {"SQL", "sql", BuildSqlLexer},
      {"YAML", "yaml", BuildYamlLexer},
      {"TOML", "toml", BuildTomlLexer},
      {"INI", "ini", BuildIniLexer},
      {"Markdown", "markdown", BuildMarkdownLexer},
      {"Makefile", "makefile", BuildMakefileLexer},
      {"CMake", "cmake", BuildCMakeLexer},
      {"Diff", "diff", BuildDiffLexer},
  };
  return lexers;
}

}  // namespace palimpa::testing
