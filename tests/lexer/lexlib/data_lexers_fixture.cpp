// The sources of the lexers of data and configuration formats: JSON, YAML,
// TOML, INI and SQL.
#include "tests/lexer/lexlib/lexer_builder.h"
#include "tests/lexer/lexlib/lexlib_catalog.h"

namespace palimpa::testing {

std::string BuildJsonLexer(TvdSyntAnalyzer& def) {
  // Comments as configuration files written in JSON use them.
  TLexerBuilder b(def, "JSON", "json jsonc json5 geojson webmanifest har ipynb", u"//");
  b.Comments("/*", "*/");
  AddQuotedString(b, "String", "String", u'"', false);
  b.Token("Number", "Number", uR"(-? ( 0 | [1-9] [0-9]* ) ( \. [0-9]+ )? ( [eE] [+\-]? [0-9]+ )?)", cTypeNumber);
  b.Token("Block comment", "Comment", uR"((?s) /\* .*? (\*/ | \Z))", cTypeComment);
  b.Token("Line comment", "Comment", uR"(// [^\n]*)", cTypeComment);
  b.Token("Word", "Id", uR"([a-zA-Z_] \w*)", cTypeId);
  b.Token("Bracket", "Symbol", uR"([\{\}\[\]])", cTypeSymbol);
  b.Token("Punctuation", "Symbol", uR"([,:])", cTypeSymbol);
  b.Words("Constants", "Keyword", "true false null");
  // A string followed by a colon is a key: the rule waits for the colon.
  TvdTagBlockCondition* key = b.Block("Keys", btTagDetect);
  key->SetStyleName(b.Style("Key")->DisplayName());
  TLexerBuilder::Condition(*key, ":", tcEqual, Bit(cTypeSymbol));
  TLexerBuilder::Condition(*key, "", tcEqual, Bit(cTypeString));
  key->SetIdentIndex(1);
  b.FoldPair("Object", "{", "}", Bit(cTypeSymbol), true);
  b.FoldPair("Array", "[", "]", Bit(cTypeSymbol));
  b.FoldMultiLine("Comment fold", "/\\*", Bit(cTypeComment), u"/* ... */");
  return b.MapFileText();
}

}  // namespace palimpa::testing
