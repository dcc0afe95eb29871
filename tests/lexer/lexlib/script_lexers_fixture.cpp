// The sources of the lexers of scripting languages: Python, Ruby, Lua, Bash
// and PHP.
#include "tests/lexer/lexlib/lexer_builder.h"
#include "tests/lexer/lexlib/lexlib_catalog.h"

namespace palimpa::testing {

namespace {

// Bracket depth as state bits: one bit a level, up to eight levels (deeper
// brackets count as the eighth). Open brackets set the next bit, closing
// ones clear the highest set bit.
constexpr int cBracketLevels = 8;
constexpr int32_t cInBrackets = 1;

void AddBracketDepth(TLexerBuilder& b) {
  const auto bit = [](int level) { return int32_t{1} << level; };
  for (int level = cBracketLevels - 1; level >= 0; --level) {
    TvdTokenRule* open = b.Token("Open bracket " + std::to_string(level + 1), "Symbol", uR"([\(\[\{])", cTypeSymbol);
    if (level > 0) open->SetStatesPresent(bit(level - 1));
    if (level < cBracketLevels - 1) open->SetStatesAbsent(bit(level));
    open->SetStatesAdd(bit(level));
  }
  for (int level = cBracketLevels - 1; level >= 0; --level) {
    TvdTokenRule* close = b.Token("Close bracket " + std::to_string(level + 1), "Symbol", uR"([\)\]\}])", cTypeSymbol);
    close->SetStatesPresent(bit(level));
    if (level < cBracketLevels - 1) close->SetStatesAbsent(bit(level + 1));
    close->SetStatesRemove(bit(level));
  }
  b.Token("Unopened bracket", "Symbol", uR"([\)\]\}])", cTypeSymbol);
}

}  // namespace

std::string BuildPythonLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "Python", "py pyw pyi", u"#");
  b.Comments("\"\"\"", "\"\"\"");
  UseIndentationTypes(b);
  // Line starts: the blanks before code (not before a comment or a blank
  // line, which do not end a block) and a first word or decorator at the
  // line's first column; outside brackets only.
  b.Token("Indentation", "Id", uR"([\x20\t]+ (?= [^\x20\t\n\#]))", cTypeIndent)->SetColumnTo(1);
  b.Token("Line start word", "Id", IdentifierExpression(), cTypeLineStart)->SetColumnTo(1);
  b.Token("Line start decorator", "Annotation", uR"(@ [a-zA-Z_] [\w.]*)", cTypeLineStart)->SetColumnTo(1);
  for (int i = 0; i < b.Definition().TokenRules().Count(); ++i)
    b.Definition().TokenRules().Items(i)->SetStatesAbsent(cInBrackets);
  b.Token("Comment", "Comment", uR"(\# [^\n]*)", cTypeComment);
  // A string that stands alone at a line start documents what it is in.
  b.Token("Doc string", "Comment doc",
          uR"((?<= ^ [\x20\t]*) [rRuU]? ( """ (?s).*? ( """ | \Z) | ''' (?s).*? ( ''' | \Z) ))", cTypeString)
      ->SetStatesAbsent(cInBrackets);
  b.Token("Long string", "String", uR"([rRbBuUfF]{0,2} ( """ (?s).*? ( """ | \Z) | ''' (?s).*? ( ''' | \Z) ))",
          cTypeString);
  b.Token("String", "String", uR"([rRbBuUfF]{0,2} ( " ( [^"\\\n]+ | \\ (?s). )* "? | ' ( [^'\\\n]+ | \\ (?s). )* '? ))",
          cTypeString);
  AddNumber(b);
  b.Token("Decorator", "Annotation", uR"(@ [a-zA-Z_] [\w.]*)", cTypePreprocessor);
  b.Token("Identifier", "Id", IdentifierExpression(), cTypeId);
  b.Token("Block colon", "Symbol", uR"(: (?= [\x20\t]* (\# [^\n]*)? $))", cTypeBlockMark)->SetStatesAbsent(cInBrackets);
  AddBracketDepth(b);
  AddOperators(b, u"**= //= >>= <<= -> := == != <= >= ** // << >> += -= *= /= %= &= |= ^= @= ...",
               uR"(\+\-\*/%@&\|\^~<>=!\.,;:\\)");
  b.Words("Keywords", "Keyword",
          "False None True and as assert async await break class continue def del elif else except finally for "
          "from global if import in is lambda nonlocal not or pass raise return try while with yield",
          Bit(cTypeId) | Bit(cTypeLineStart));
  b.Words("Types", "Type", "bool bytearray bytes complex dict float frozenset int list object set str tuple type",
          Bit(cTypeId) | Bit(cTypeLineStart));
  AddIndentationFold(b, "Block");
  b.FoldMultiLine("String fold", "[rRbBuUfF]{0,2}(\"\"\"|''')", Bit(cTypeString), u"\"\"\" ... \"\"\"");
  return b.MapFileText();
}

}  // namespace palimpa::testing
