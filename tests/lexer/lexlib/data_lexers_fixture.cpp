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

namespace {

// A section header starts a range that the next header (or the text end)
// closes just before itself.
void AddSectionFolding(TLexerBuilder& b, int headerType) {
  TvdTagBlockCondition* section = b.Block("Section", btRangeStart);
  TLexerBuilder::Condition(*section, "", tcEqual, Bit(headerType));
  section->SetSelfClose(true);
  section->SetEndOfTextClose(true);
}

constexpr int cTypeSection = 7;

void UseSectionType(TLexerBuilder& b) {
  std::vector<std::string> names = DefaultTokenTypeNames();
  names.push_back("Section");
  b.Definition().SetTokenTypeNames(names);
}

}  // namespace

std::string BuildYamlLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "YAML", "yaml yml /.clang-format /.clang-tidy", u"#");
  UseIndentationTypes(b);
  // A key: a quoted or plain scalar before a colon that is followed by a
  // blank or the line end.
  constexpr const char16_t* key =
      uR"(( " ( [^"\\\n] | \\ . )* " | ' ( [^'\n] | '' )* ' |
            ( [^\x20\t\n\#:\[\]\{\},"'&\*!\|>%@`\-\?] | [\-\?] [^\x20\t\n] ) [^\n:\#,\[\]\{\}]*? )
          (?= [\x20\t]* : ( [\x20\t] | $) ))";
  // Line starts: the blanks that indent content, and whatever begins a line
  // at its first column.
  const auto lineStart = [](TvdTokenRule* rule) { rule->SetColumnTo(1); };
  lineStart(b.Token("Indentation", "Id", uR"([\x20]+ (?= [^\x20\t\n\#]))", cTypeIndent));
  lineStart(b.Token("Document marker", "Preprocessor", uR"(( --- | \.\.\. ) (?= ([\x20\t] | $)))", cTypeLineStart));
  lineStart(b.Token("Directive", "Preprocessor", uR"(% [^\n]*)", cTypeLineStart));
  lineStart(b.Token("Line start key", "Key", key, cTypeLineStart));
  lineStart(b.Token("Line start item", "Symbol", uR"(- (?= ([\x20\t] | $)))", cTypeLineStart));
  b.Token("Comment", "Comment", uR"((?<= ( ^ | [\x20\t] )) \# [^\n]*)", cTypeComment);
  lineStart(b.Token("Line start text", "Text", uR"([^\x20\t\n\#]+)", cTypeLineStart));
  b.Token("Key", "Key", key, cTypeId);
  b.Token("Item", "Symbol", uR"(- (?= ([\x20\t] | $)))", cTypeSymbol);
  // A block scalar: its lines are those indented like its first one (or
  // deeper), and blank lines.
  b.Token("Block scalar", "String",
          uR"([\|>] [\-+0-9]* [\x20\t]* (\# [^\n]*)? \n ( [\x20\t]* \n )* ([\x20]+) (?![\x20]) [^\n]*
              ( \n ( [\x20\t]* (?= \n) | \3 [^\n]* ) )*)",
          cTypeString);
  b.Token("Anchor", "Label", uR"(( [&\*] | ! ) [^\x20\t\n,\[\]\{\}]*)", cTypeId);
  b.Token("String", "String", uR"(" ( [^"\\]+ | \\ (?s). )* "?)", cTypeString);
  b.Token("Char string", "String", uR"(' ( [^']+ | '' )* '?)", cTypeString);
  // A colon that ends its line (before an anchor, a tag or a comment)
  // opens a block of the lines indented deeper.
  b.Token("Block colon", "Symbol", uR"(: (?= [\x20\t]* ( [&!] [^\x20\t\n]+ [\x20\t]* )* (\# [^\n]*)? $))",
          cTypeBlockMark);
  // Numbers and constants only when they are the whole scalar.
  constexpr const char16_t* scalarEnd = uR"((?= [\x20\t]* ( $ | [,\]\}\#] )))";
  b.Token("Number", "Number",
          std::u16string(uR"([+\-]? ( 0x [0-9a-fA-F]+ | 0o [0-7]+ | [0-9] [0-9_]* (\. [0-9]*)? ([eE] [+\-]? [0-9]+)? |
                                      \. [0-9]+ | \.inf | \.Inf | \.nan | \.NaN ))") +
              scalarEnd,
          cTypeNumber);
  b.Token("Constant", "Keyword",
          std::u16string(uR"(( true | false | True | False | TRUE | FALSE | yes | no | Yes | No | on | off | null |
                             Null | NULL | ~ ))") +
              scalarEnd,
          cTypeId);
  b.Token("Punctuation", "Symbol", uR"([:,\[\]\{\}\?])", cTypeSymbol);
  // A plain scalar, up to a comment, the line end or a flow bracket.
  b.Token("Plain scalar", "Text",
          uR"([^\x20\t\n\#,\[\]\{\}] ( [^\x20\t\n,\]\}] | [\x20\t]+ (?= [^\x20\t\n\#,\]\}]) )*)", cTypeUnknown);
  AddIndentationFold(b, "Block");
  b.FoldMultiLine("Scalar fold", "[\\|>]", Bit(cTypeString), u"...");
  return b.MapFileText();
}

std::string BuildTomlLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "TOML", "toml /cargo.lock /pipfile /poetry.lock", u"#");
  UseSectionType(b);
  b.Token("Comment", "Comment", uR"(\# [^\n]*)", cTypeComment);
  // A table header fills its line (a line of an array that begins with [
  // holds commas or values that a header name cannot).
  b.Token("Table", "Section",
          uR"((?<= ^ [\x20\t]*) \[ \[? [\x20\t]* ( [\w\-]+ | " [^"\n]* " | ' [^'\n]* ' )
              ( [\x20\t]* \. [\x20\t]* ( [\w\-]+ | " [^"\n]* " | ' [^'\n]* ' ) )* [\x20\t]* \] \]?
              (?= [\x20\t]* ( \# | $) ))",
          cTypeSection);
  b.Token("Key", "Key",
          uR"((?<= ( ^ | [\{,] ) [\x20\t]*) ( [\w\-]+ | " [^"\n]* " | ' [^'\n]* ' )
              ( [\x20\t]* \. [\x20\t]* ( [\w\-]+ | " [^"\n]* " | ' [^'\n]* ' ) )* (?= [\x20\t]* =))",
          cTypeId);
  b.Token("Long string", "String", uR"(( """ (?s).*? ( """ (?!") | \Z) | ''' (?s).*? ( ''' (?!') | \Z) ))",
          cTypeString);
  AddQuotedString(b, "String", "String", u'"', false);
  b.Token("Literal string", "String", uR"(' [^'\n]* '?)", cTypeString);
  b.Token("Date", "Number",
          uR"(( [0-9]{4} - [0-9]{2} - [0-9]{2} ( [Tt\x20] [0-9]{2} : [0-9]{2} : [0-9]{2} (\. [0-9]+)?
                ( [Zz] | [+\-] [0-9]{2} : [0-9]{2} )? )? | [0-9]{2} : [0-9]{2} : [0-9]{2} (\. [0-9]+)? ))",
          cTypeNumber);
  b.Token("Number", "Number",
          uR"([+\-]? ( 0x [0-9a-fA-F_]+ | 0o [0-7_]+ | 0b [01_]+ | inf | nan |
                       [0-9] [0-9_]* (\. [0-9_]+)? ([eE] [+\-]? [0-9_]+)? ))",
          cTypeNumber);
  b.Token("Word", "Id", uR"([a-zA-Z_] [\w\-]*)", cTypeId);
  b.Token("Bracket", "Symbol", uR"([\[\]\{\}])", cTypeSymbol);
  b.Token("Punctuation", "Symbol", uR"([=,\.])", cTypeSymbol);
  b.Words("Constants", "Keyword", "true false");
  AddSectionFolding(b, cTypeSection);
  b.FoldPair("Array", "[", "]", Bit(cTypeSymbol));
  b.FoldPair("Inline table", "{", "}", Bit(cTypeSymbol));
  b.FoldMultiLine("String fold", "(\"\"\"|''')", Bit(cTypeString), u"...");
  return b.MapFileText();
}

std::string BuildIniLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "INI", "ini cfg inf desktop service", u";");
  UseSectionType(b);
  b.Token("Comment", "Comment", uR"((?<= ^ [\x20\t]*) [;\#] [^\n]*)", cTypeComment);
  b.Token("Section", "Section", uR"((?<= ^ [\x20\t]*) \[ [^\]\n]* \]?)", cTypeSection);
  b.Token("Key", "Key", uR"((?<= ^ [\x20\t]*) [^\x20\t\n=:;\#\[] ( [^\n=:]* [^\x20\t\n=:] )? (?= [\x20\t]* [=:]))",
          cTypeId);
  b.Token("Value", "String", uR"((?<= [=:] [\x20\t]*) [^\x20\t\n] [^\n]*)", cTypeString);
  b.Token("Assignment", "Symbol", uR"([=:])", cTypeSymbol);
  b.Token("Text", "Text", uR"([^\n]+)", cTypeUnknown);
  AddSectionFolding(b, cTypeSection);
  return b.MapFileText();
}

std::string BuildSqlLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "SQL", "sql ddl dml pgsql psql", u"--");
  b.IgnoreCase();
  b.Comments("/*", "*/", "/*", "*/");
  b.Token("Comment", "Comment", uR"(-- [^\n]*)", cTypeComment);
  b.Token("Block comment", "Comment", uR"((?s) /\* .*? (\*/ | \Z))", cTypeComment);
  b.Token("String", "String", uR"([eEnNbBxX]? ' ( [^'\\]+ | '' | \\ (?s). )* '?)", cTypeString);
  // Dollar quoting: $$ ... $$ or $tag$ ... $tag$.
  b.Token("Dollar string", "String", uR"(\$ ( \$ (?s).*? ( \$\$ | \Z) | ([a-zA-Z_] \w*) \$ (?s).*? ( \$ \2 \$ | \Z) ))",
          cTypeString);
  b.Token("Quoted name", "Id", uR"(( " ( [^"]+ | "" )* "? | ` [^`\n]* `? ))", cTypeId);
  b.Token("Parameter", "Variable", uR"(( \$ [0-9]+ | @@? [a-zA-Z_] \w* | : [a-zA-Z_] \w* | \? ))", cTypeId);
  AddNumber(b);
  b.Token("Identifier", "Id", uR"([a-zA-Z_\x{80}-\x{FFFF}] [\w$\x{80}-\x{FFFF}]*)", cTypeId);
  b.Token("Bracket", "Symbol", uR"([\(\)])", cTypeSymbol);
  AddOperators(b, u"::= :: <> != <= >= || ->> -> #>> #> @> <@ << >>", uR"(\+\-\*/%<>=~!@\#\^&\|,;\.:\[\]\{\})");
  b.Words("Keywords", "Keyword",
          "add all alter analyze and any as asc authorization begin between both by call cascade case cast check "
          "close collate column commit constraint create cross current current_date current_timestamp current_user "
          "cursor database declare default deferrable delete desc distinct do drop else end escape except exec "
          "execute exists explain false fetch for foreign from full function grant group having if ilike in index "
          "inner insert intersect into is join key language lateral leading left like limit loop merge natural not "
          "null nulls of offset on or order outer over partition primary procedure raise references replace "
          "return returning returns revoke right rollback row rows savepoint schema select sequence set some table "
          "temporary then to trailing transaction trigger true truncate union unique update using vacuum values "
          "view when where while window with");
  b.Words("Types", "Type",
          "bigint bigserial binary bit blob bool boolean bytea char character date datetime decimal double float "
          "int int2 int4 int8 integer interval json jsonb money nchar numeric nvarchar precision real serial "
          "smallint text time timestamp timestamptz tinyint uuid varbinary varchar xml");
  // BEGIN ... END and CASE ... END blocks, not BEGIN as a statement of its
  // own (BEGIN; or BEGIN TRANSACTION) nor END IF or END LOOP, and lists in
  // parentheses. The rules on BEGIN and END wait for the token after it.
  TvdTagBlockCondition* begin = b.Block("Block", btRangeStart);
  begin->SetDisplayInTree(false);
  TLexerBuilder::Condition(*begin, "; transaction work tran deferred immediate exclusive", tcNotEqual)
      ->SetIgnoreCase(true);
  TLexerBuilder::Condition(*begin, "begin", tcEqual, Bit(cTypeId))->SetIgnoreCase(true);
  begin->SetBlockOffset(1);
  TvdTagBlockCondition* caseBlock = b.Block("Case", btRangeStart);
  caseBlock->SetDisplayInTree(false);
  TLexerBuilder::Condition(*caseBlock, "case", tcEqual, Bit(cTypeId))->SetIgnoreCase(true);
  TvdTagBlockCondition* end = b.Block("Block end", btRangeEnd);
  TLexerBuilder::Condition(*end, "if loop while for repeat", tcNotEqual)->SetIgnoreCase(true);
  TLexerBuilder::Condition(*end, "end", tcEqual, Bit(cTypeId))->SetIgnoreCase(true);
  end->SetBlockOffset(1);
  end->SetBlockEnd("Block");
  caseBlock->SetBlockEnd("Block end");
  b.FoldPair("Parentheses", "(", ")", Bit(cTypeSymbol));
  b.FoldMultiLine("Comment fold", "/\\*", Bit(cTypeComment), u"/* ... */");
  return b.MapFileText();
}

}  // namespace palimpa::testing
