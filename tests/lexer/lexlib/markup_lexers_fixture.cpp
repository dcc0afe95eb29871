// The sources of the lexers of markup and style sheets: HTML (with CSS and
// JavaScript in its style and script elements), XML and CSS; and PHP, whose
// code runs inside HTML.
#include "tests/lexer/lexlib/lexer_builder.h"
#include "tests/lexer/lexlib/lexlib_catalog.h"

namespace palimpa::testing {

namespace {

// State bits. A lexer's bits stay apart from those of the lexers it embeds
// or is embedded in: the parse keeps one state for all of them.
constexpr int32_t cInTag = 0x100;             // between < and > of a tag
constexpr int32_t cCssDeclarations = 0x1000;  // inside { } of a rule
constexpr int32_t cCssAtPrelude = 0x2000;     // after an @ keyword, before its { or ;
constexpr int32_t cCssAtBlock = 0x4000;       // inside the { } of an @ rule

// Token types of markup that folding tells apart.
enum : int { cTypeTagName = 7, cTypeClosingTagName = 8, cTypeEmptyTagEnd = 9, cTypeVoidTagName = 10 };

// Tags, attributes, comments, entities and text, shared by HTML and XML.
// Tokens inside a tag are told from text by the cInTag state.
// Elements named in `voidElements` (alternatives of a lexer expression,
// matched without case) have no end tag: their names get a type of their
// own, which opens no range.
void AddMarkupTokens(TLexerBuilder& b, std::u16string_view voidElements) {
  std::vector<std::string> names = DefaultTokenTypeNames();
  names.insert(names.end(), {"Tag name", "Closing tag name", "Empty tag end", "Void tag name"});
  b.Definition().SetTokenTypeNames(names);
  const auto outside = [](TvdTokenRule* rule) { rule->SetStatesAbsent(cInTag); };
  const auto inside = [](TvdTokenRule* rule) { rule->SetStatesPresent(cInTag); };
  outside(b.Token("Comment", "Comment", uR"(<!-- (?s).*? (--> | \Z))", cTypeComment));
  outside(b.Token("CDATA", "String", uR"(<!\[CDATA\[ (?s).*? (\]\]> | \Z))", cTypeString));
  outside(b.Token("Declaration", "Preprocessor", uR"(<! [a-zA-Z] [^>]* >?)", cTypePreprocessor));
  outside(b.Token("Processing instruction", "Preprocessor", uR"(<\? (?s).*? (\?> | \Z))", cTypePreprocessor));
  // A tag starts at any < before a name, also inside a tag left open.
  b.Token("Tag start", "Tag bound", uR"(< /? (?= [a-zA-Z_]))", cTypeSymbol)->SetStatesAdd(cInTag);
  if (!voidElements.empty())
    inside(b.Token("Void tag name", "Tag", std::u16string(u"(?<= <) ( ").append(voidElements) + u" ) (?! [\\w:.\\-])",
                   cTypeVoidTagName));
  inside(b.Token("Tag name", "Tag", uR"((?<= <) [a-zA-Z_] [\w:.\-]*)", cTypeTagName));
  inside(b.Token("Closing tag name", "Tag", uR"((?<= </) [a-zA-Z_] [\w:.\-]*)", cTypeClosingTagName));
  inside(b.Token("Unquoted value", "String", uR"((?<= = [\x20\t]*) [^\x20\t\n"'<>=`]+)", cTypeString));
  // A value left open ends before the next tag.
  inside(b.Token("Value", "String", uR"(( " [^"<]* "? | ' [^'<]* '? ))", cTypeString));
  inside(b.Token("Attribute", "Attribute", uR"([^\x20\t\n"'<>/=]+)", cTypeId));
  TvdTokenRule* emptyEnd = b.Token("Empty tag end", "Tag bound", uR"(/>)", cTypeEmptyTagEnd);
  inside(emptyEnd);
  emptyEnd->SetStatesRemove(cInTag);
  TvdTokenRule* end = b.Token("Tag end", "Tag bound", uR"(>)", cTypeSymbol);
  inside(end);
  end->SetStatesRemove(cInTag);
  inside(b.Token("Tag symbol", "Symbol", uR"([=/])", cTypeSymbol));
  outside(b.Token("Entity", "Entity", uR"(& ( [a-zA-Z] [a-zA-Z0-9]* | \# [0-9]+ | \# [xX] [0-9a-fA-F]+ ) ;)", cTypeId));
  outside(b.Token("Text", "Text", uR"([^<&\n]+)", cTypeUnknown));
  b.Token("Stray mark", "Text", uR"([<&])", cTypeUnknown);
}

// An element folds from its start tag to its end tag of the same name; an
// empty element (<x/>) closes the range its own start tag opened.
void AddMarkupFolding(TLexerBuilder& b) {
  TvdTagBlockCondition* element = b.Block("Element", btRangeStart);
  element->SetDisplayInTree(false);
  TLexerBuilder::Condition(*element, "", tcEqual, Bit(cTypeTagName));
  TvdTagBlockCondition* end = b.Block("Element end", btRangeEnd);
  TLexerBuilder::Condition(*end, "", tcEqual, Bit(cTypeClosingTagName));
  end->SetBlockEnd("Element");
  end->SetSameIdent(true);
  const uint32_t names = Bit(cTypeTagName) | Bit(cTypeVoidTagName);
  TvdTagBlockCondition* empty = b.Block("Empty element end", btRangeEnd);
  TLexerBuilder::Condition(*empty, "", tcEqual, Bit(cTypeEmptyTagEnd));
  TLexerBuilder::Condition(*empty, "", tcSkip, ~names);
  TLexerBuilder::Condition(*empty, "", tcEqual, names);
  empty->SetRefToCondEnd(true);
  empty->SetBlockEnd("Element");
  empty->SetSameIdent(true);
  b.FoldMultiLine("Comment fold", "<!--", Bit(cTypeComment), u"<!-- ... -->");
}

}  // namespace

std::string BuildHtmlLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "HTML", "html htm xhtml shtml", u"");
  b.IgnoreCase();
  b.Comments("<!--", "-->", "<!--", "-->");
  AddMarkupTokens(b, u"area | base | br | col | embed | hr | img | input | link | meta | param | source | track | wbr");
  AddMarkupFolding(b);
  // The style and script elements' content: their start tag is HTML, the
  // text up to their end tag the other lexer's.
  b.SubLexer("Style sheet", R"(<style (?= [\x20\t\n/>]) [^>]* >)", "</style", "CSS");
  b.SubLexer("Script", R"(<script (?= [\x20\t\n/>]) [^>]* >)", "</script", "JavaScript");
  return b.MapFileText();
}

std::string BuildXmlLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "XML",
                  "xml xsd xsl xslt svg rss atom plist xaml kml gpx wsdl csproj vbproj vcxproj props targets "
                  "nuspec resx ui qrc",
                  u"");
  b.Comments("<!--", "-->", "<!--", "-->");
  AddMarkupTokens(b, u"");
  AddMarkupFolding(b);
  return b.MapFileText();
}

std::string BuildCssLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "CSS", "css", u"");
  b.IgnoreCase();
  b.Comments("/*", "*/", "/*", "*/");
  b.Token("Comment", "Comment", uR"((?s) /\* .*? (\*/ | \Z))", cTypeComment);
  AddQuotedString(b, "String", "String", u'"', false);
  AddQuotedString(b, "Char string", "String", u'\'', false);
  b.Token("At keyword", "Keyword", uR"(@ [a-zA-Z\-]+)", cTypeId)->SetStatesAdd(cCssAtPrelude);
  // A { after an @ keyword opens a block of rules, any other one a block of
  // declarations; a } closes the innermost of the two.
  TvdTokenRule* group = b.Token("Group start", "Symbol", uR"(\{)", cTypeSymbol);
  group->SetStatesPresent(cCssAtPrelude);
  group->SetStatesRemove(cCssAtPrelude);
  group->SetStatesAdd(cCssAtBlock);
  b.Token("Declarations start", "Symbol", uR"(\{)", cTypeSymbol)->SetStatesAdd(cCssDeclarations);
  TvdTokenRule* close = b.Token("Declarations end", "Symbol", uR"(\})", cTypeSymbol);
  close->SetStatesPresent(cCssDeclarations);
  close->SetStatesRemove(cCssDeclarations);
  b.Token("Group end", "Symbol", uR"(\})", cTypeSymbol)->SetStatesRemove(cCssAtBlock);
  b.Token("Statement end", "Symbol", uR"(;)", cTypeSymbol)->SetStatesRemove(cCssAtPrelude);
  const auto declarations = [](TvdTokenRule* rule) { rule->SetStatesPresent(cCssDeclarations); };

  declarations(b.Token("Important", "Keyword", uR"(! [\x20\t]* important)", cTypeId));
  declarations(b.Token("Color", "Number", uR"(\# [0-9a-fA-F]{3,8} (?! [\w\-]))", cTypeNumber));
  b.Token("Url", "String", uR"(url \( [^\)\n"']* \))", cTypeString);
  b.Token("Number", "Number", uR"([+\-]? ( [0-9]+ (\.[0-9]+)? | \.[0-9]+ ) ( [eE] [+\-]? [0-9]+ )? ( % | [a-zA-Z]+ )?)",
          cTypeNumber);
  declarations(b.Token("Value", "Id", uR"(-* [a-zA-Z_] [\w\-]*)", cTypeId));
  b.Token("Media query", "Id", uR"(-* [a-zA-Z_] [\w\-]*)", cTypeId)->SetStatesPresent(cCssAtPrelude);
  // Selectors, each kind a rule of its own (so a character tries one).
  b.Token("Selector", "Selector", uR"([\.\#]? -? [a-zA-Z_\*] [\w\-]*)", cTypeId);
  b.Token("Pseudo class", "Selector", uR"(::? -? [a-zA-Z_] [\w\-]*)", cTypeId);
  b.Token("Attribute selector", "Selector", uR"(\[ [^\]\n]* \]?)", cTypeId);
  b.Token("Punctuation", "Symbol", uR"([>+~,\*\(\)=:\.!/%\\\-])", cTypeSymbol);
  // A name before a colon is a property (the rule waits for the colon).
  TvdTagBlockCondition* property = b.Block("Properties", btTagDetect);
  property->SetStyleName(b.Style("Key")->DisplayName());
  TLexerBuilder::Condition(*property, ":", tcEqual, Bit(cTypeSymbol));
  TLexerBuilder::Condition(*property, "", tcEqual, Bit(cTypeId));
  property->SetIdentIndex(1);
  b.FoldPair("Block", "{", "}", Bit(cTypeSymbol), true)->SetDrawStaple(true);
  b.FoldMultiLine("Comment fold", "/\\*", Bit(cTypeComment), u"/* ... */");
  return b.MapFileText();
}

std::string BuildPhpLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "PHP", "php phtml php3 php4 php5 php7 phps", u"//");
  b.IgnoreCase();
  b.Comments("/*", "*/", "/*", "*/");
  // The text outside <?php ... ?> is HTML, from the text's start on.
  TvdSubAnalyzerRule* html = b.SubLexer("Markup", R"(\?>)", R"(<\? (php\b | =)?)", "HTML");
  html->SetFromTextBegin(true);
  html->SetToTextEnd(true);
  b.Token("Open tag", "Preprocessor", uR"(<\? (php\b | =)?)", cTypePreprocessor);
  b.Token("Close tag", "Preprocessor", uR"(\?>)", cTypePreprocessor);
  // Line comments end at the line end or before ?>.
  b.Token("Doc comment", "Comment doc", uR"((?s) /\*\* (?! [\*/]) .*? (\*/ | \Z))", cTypeComment);
  b.Token("Block comment", "Comment", uR"((?s) /\* .*? (\*/ | \Z))", cTypeComment);
  b.Token("Attribute", "Annotation", uR"(\#\[ ( [^\[\]\n]+ | \[ [^\]\n]* \] )* \]?)", cTypePreprocessor);
  b.Token("Line comment", "Comment", uR"(( // | \# ) ( [^\n\?]+ | \? (?!>) )*)", cTypeComment);
  // Heredoc and nowdoc: the text up to a line that starts with the label.
  b.Token(
      "Heredoc", "String",
      uR"re(<<< [\x20\t]* ( "(\w+)" | '(\w+)' | (\w+) (?!\w) ) [^\n]* \n (?s).*? ( ^ [\x20\t]* (\2 | \3 | \4) \b | \Z ))re",
      cTypeString);
  b.Token("Variable", "Variable", uR"(\$+ [a-zA-Z_\x{80}-\x{FFFF}] [\w\x{80}-\x{FFFF}]*)", cTypeId);
  AddQuotedString(b, "String", "String", u'"', true);
  AddQuotedString(b, "Char string", "String", u'\'', true);
  AddNumber(b);
  b.Token("Identifier", "Id", uR"([a-zA-Z_\x{80}-\x{FFFF}] [\w\x{80}-\x{FFFF}]*)", cTypeId);
  AddBracesAndOperators(
      b, u"**= ?\?= <=> === !== ... ?-> ** ?? -> => :: ++ -- == != <> <= >= && || << >> .= += -= *= /= %= &= |= ^=",
      uR"(\(\)\[\];,\.\?:~!%\^&\*\+\-=<>\|/@\\\$)");
  b.Words("Keywords", "Keyword",
          "abstract and array as break callable case catch class clone const continue declare default do echo else "
          "elseif empty enddeclare endfor endforeach endif endswitch endwhile enum eval exit extends false final "
          "finally fn for foreach function global goto if implements include include_once instanceof insteadof "
          "interface isset list match namespace new null or parent print private protected public readonly require "
          "require_once return self static switch throw trait true try unset use var while xor yield");
  b.Words("Types", "Type", "bool float int iterable mixed never object string void");
  b.FoldPair("Block", "{", "}", Bit(cTypeSymbol), true)->SetDrawStaple(true);
  b.FoldMultiLine("Comment fold", "/\\*", Bit(cTypeComment), u"/* ... */");
  return b.MapFileText();
}

}  // namespace palimpa::testing
