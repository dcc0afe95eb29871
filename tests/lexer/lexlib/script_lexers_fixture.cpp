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
  // Classes and functions for the code tree: the indentation block of a
  // line that begins with class or def, found from its colon back to the
  // keyword and the line start (the keyword itself at the first column).
  // They come first and stop the plain block, which folds the same lines.
  auto definition = [&](const std::string& name, const char* keyword, bool nested) {
    TvdTagBlockCondition* rule = b.Block(name, btRangeStart);
    rule->SetRefToCondEnd(true);
    rule->SetEndOfTextClose(true);
    rule->SetGroupIndex(20);
    rule->SetDrawStaple(true);
    rule->SetCancelNextRules(true);
    TLexerBuilder::Condition(*rule, "", tcEqual, Bit(cTypeBlockMark));
    TLexerBuilder::Condition(*rule, "", tcSkip, ~cLineStartTypes);
    TLexerBuilder::Condition(*rule, keyword, tcEqual, nested ? Bit(cTypeId) : Bit(cTypeLineStart));
    if (nested) TLexerBuilder::Condition(*rule, "", tcEqual, Bit(cTypeIndent));
    // The name follows the keyword.
    rule->SetIdentIndex(nested ? -2 : -1);
    if (std::string_view(keyword) == "class") rule->SetNameFmt(nested ? u"class %S-2" : u"class %S-1");
  };
  definition("Class", "class", false);
  definition("Function", "def", false);
  definition("Nested class", "class", true);
  definition("Nested function", "def", true);
  AddIndentationFold(b, "Block")->SetDrawStaple(true);
  b.FoldMultiLine("String fold", "[rRbBuUfF]{0,2}(\"\"\"|''')", Bit(cTypeString), u"\"\"\" ... \"\"\"");
  return b.MapFileText();
}

namespace {

// Where an operand is expected, so that a / begins a regular expression:
// after an operator, an opening bracket, a comma or a keyword that takes an
// expression, and at a line start.
constexpr const char16_t* cOperandExpected =
    uR"((?<= ( [\(,=:\[!&\|\?\{\};\+\-\*%<>~\^] | ^ |
               ( [^\w.] | ^ ) (if | unless | while | until | and | or | not | when | return) ) [\x20\t]* ))";

}  // namespace

std::string BuildRubyLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "Ruby", "rb rbw rake gemspec ru /rakefile /gemfile", u"#");
  b.Comments("", "", "=begin", "=end");
  std::vector<std::string> names = DefaultTokenTypeNames();
  names.push_back("Block keyword");
  def.SetTokenTypeNames(names);
  constexpr int cTypeBlockKeyword = 7;
  b.Token("Embedded document", "Comment", uR"(^ =begin \b (?s).*? ( ^ =end \b [^\n]* | \Z))", cTypeComment);
  b.Token("Comment", "Comment", uR"(\# [^\n]*)", cTypeComment);
  // Here documents: the text up to a line that holds only the label.
  b.Token("Here document", "String",
          uR"re(<< [~\-]? ( "([A-Za-z_]\w*)" | '([A-Za-z_]\w*)' | ([A-Za-z_]\w*) (?!\w) ) [^\n]* \n (?s).*?
                ( ^ [\x20\t]* (\2 | \3 | \4) $ | \Z ))re",
          cTypeString);
  AddQuotedString(b, "String", "String", u'"', true);
  AddQuotedString(b, "Char string", "String", u'\'', true);
  AddQuotedString(b, "Command string", "String", u'`', true);
  b.Token("Percent literal", "String",
          uR"(% [qQwWiIs] ( \( [^\)]* \)? | \[ [^\]]* \]? | \{ [^\}]* \}? | < [^>]* >? | \| [^\|]* \|? | ! [^!]* !? ))",
          cTypeString);
  b.Token("Percent regex", "Regex", uR"(%r ( \{ [^\}]* \}? | \( [^\)]* \)? | \[ [^\]]* \]? | \| [^\|]* \|? ) [a-z]*)",
          cTypeString);
  b.Token("Regex", "Regex", std::u16string(cOperandExpected) + uR"(/ (?! [\x20=]) ( [^/\\\n] | \\ [^\n] )+ / [a-z]*)",
          cTypeString);
  b.Token("Scope", "Symbol", uR"(::)", cTypeSymbol);
  b.Token("Symbol literal", "Label", uR"(: ( [a-zA-Z_] \w* [?!=]? | " [^"\n]* " | \[\]=? | [\+\-\*/%<>=!~\^&\|]+ ))",
          cTypeString);

  b.Token("Variable", "Variable", uR"(( @@? [a-zA-Z_] \w* | \$ ( [a-zA-Z_] \w* | [0-9] | [!@&`'+~=/\\,;.<>_*$?:"] ) ))",
          cTypeId);
  AddNumber(b);
  // Keywords that open a block: class, module, def, begin, case and do
  // unless called as methods (after a point), do not after while, until or
  // for on its line; if, unless, while, until and for only where a statement
  // starts (elsewhere they are modifiers).
  b.Token("Block keyword", "Keyword",
          uR"(( (?<! [\.\w]) (class | module | def | begin | case) |
                (?<! [\.\w]) (?<! ^ [\x20\t]* (while | until | for) \b [^\n]*) do |
                (?<= ( ^ | [=\(;] ) [\x20\t]*) (if | unless | while | until | for) ) \b (?! [?!:]))",
          cTypeBlockKeyword);
  b.Token("Constant", "Type", uR"([A-Z] \w* (?! \w) (?! : (?!:)))", cTypeId);
  // A name right before a colon (not ::) is a hash key. (A greedy item
  // keeps its last count that lets the rest match: (?! \w) pins it to the
  // whole name.)
  b.Token("Identifier", "Id",
          std::u16string(u"[a-z_").append(cIdentNonAscii) + u"] [\\w" + cIdentNonAscii + u"]* (?! [\\w" +
              cIdentNonAscii + u"]) [?!]? (?! : (?!:))",
          cTypeId);
  b.Token("Hash key", "Label", uR"([a-zA-Z_] \w* [?!]? : (?! :))", cTypeString);
  AddBracesAndOperators(b,
                        u"**= <=> === ... &&= ||= <<= >>= ** =~ !~ == != <= >= && || << >> += -= *= /= %= |= &= "
                        u"^= -> => .. &.",
                        uR"(\(\)\[\];,\.\?:~!%\^&\*\+\-=<>\|/\\)");
  b.Words("Keywords", "Keyword",
          "BEGIN END alias and begin break case class def defined? do else elsif end ensure false for if in module "
          "next nil not or redo rescue retry return self super then true undef unless until when while yield "
          "__FILE__ __LINE__ __method__",
          Bit(cTypeId) | Bit(cTypeBlockKeyword));
  // Classes, modules and methods for the code tree: their blocks are
  // opened once the name after the keyword is read (it is the caption);
  // they begin at the keyword as the other blocks do.
  TvdTagBlockCondition* definition = b.Block("Definition", btRangeStart);
  definition->SetDrawStaple(true);
  definition->SetIdentIndex(-1);
  TLexerBuilder::Condition(*definition, "def", tcEqual, Bit(cTypeBlockKeyword));
  TvdTagBlockCondition* type = b.Block("Type", btRangeStart);
  type->SetDrawStaple(true);
  type->SetIdentIndex(-1);
  type->SetNameFmt(u"%S0 %S-1");
  TLexerBuilder::Condition(*type, "class module", tcEqual, Bit(cTypeBlockKeyword));
  TvdTagBlockCondition* block = b.Block("Block", btRangeStart);
  block->SetDisplayInTree(false);
  block->SetDrawStaple(true);
  TLexerBuilder::Condition(*block, "begin case do if unless while until for", tcEqual, Bit(cTypeBlockKeyword));
  TvdTagBlockCondition* blockEnd = b.Block("Block end", btRangeEnd);
  TLexerBuilder::Condition(*blockEnd, "end", tcEqual, Bit(cTypeId));
  blockEnd->SetBlockEnd("Block");
  definition->SetBlockEnd("Block end");
  type->SetBlockEnd("Block end");
  b.FoldPair("Braces", "{", "}", Bit(cTypeSymbol), true);
  b.FoldMultiLine("Comment fold", "=begin", Bit(cTypeComment), u"=begin ... =end");
  b.FoldMultiLine("String fold", "<<", Bit(cTypeString), u"<< ...");
  return b.MapFileText();
}

std::string BuildLuaLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "Lua", "lua wlua rockspec luacheckrc", u"--");
  b.Comments("--[[", "]]");
  // Long brackets [[ ]] and [==[ ]==]: the level of equals signs closes them
  // (a back reference never matches an empty capture: level 0 is apart).
  b.Token("Long comment", "Comment", uR"(-- \[ ( \[ (?s).*? ( \]\] | \Z) | (=+) \[ (?s).*? ( \] \3 \] | \Z) ))",
          cTypeComment);
  b.Token("Comment", "Comment", uR"(-- [^\n]*)", cTypeComment);
  b.Token("Long string", "String", uR"(\[ ( \[ (?s).*? ( \]\] | \Z) | (=+) \[ (?s).*? ( \] \3 \] | \Z) ))",
          cTypeString);
  AddQuotedString(b, "String", "String", u'"', false);
  AddQuotedString(b, "Char string", "String", u'\'', false);
  b.Token("Label", "Label", uR"(:: [a-zA-Z_] \w* ::)", cTypeId);
  b.Token("Number", "Number",
          uR"(( 0[xX] [0-9a-fA-F]* (\. [0-9a-fA-F]*)? ([pP] [+\-]? [0-9]+)? |
                ([0-9]+ (\. (?!\.) [0-9]*)? | \. [0-9]+) ([eE] [+\-]? [0-9]+)? ))",
          cTypeNumber);
  b.Token("Identifier", "Id", IdentifierExpression(), cTypeId);
  AddBracesAndOperators(b, u"... .. == ~= <= >= << >> // ::", uR"(\+\-\*/%\^\#&~\|<>=\(\)\[\];:,\.)");
  b.Words("Keywords", "Keyword",
          "and break do else elseif end false for function goto if in local nil not or repeat return then true "
          "until while");
  // Blocks: function, do, then and repeat open one, end and until close it;
  // elseif and else end the branch before them (at the token before) and
  // else opens the next (elseif's own then does).
  TvdTagBlockCondition* branch = b.Block("Branch end", btRangeEnd);
  TLexerBuilder::Condition(*branch, "elseif else", tcEqual, Bit(cTypeId));
  branch->SetBlockOffset(1);
  // A function opens its block once the token after the keyword is read: a
  // named one (function name or function a.b:c) shows in the code tree by
  // its first name, an anonymous one only folds.
  TvdTagBlockCondition* named = b.Block("Function", btRangeStart);
  named->SetDrawStaple(true);
  named->SetRefToCondEnd(true);
  named->SetIdentIndex(-1);
  TLexerBuilder::Condition(*named, "", tcEqual, Bit(cTypeId));
  TLexerBuilder::Condition(*named, "function", tcEqual, Bit(cTypeId));
  TvdTagBlockCondition* anonymous = b.Block("Anonymous function", btRangeStart);
  anonymous->SetDisplayInTree(false);
  anonymous->SetDrawStaple(true);
  anonymous->SetRefToCondEnd(true);
  TLexerBuilder::Condition(*anonymous, "(", tcEqual, Bit(cTypeSymbol));
  TLexerBuilder::Condition(*anonymous, "function", tcEqual, Bit(cTypeId));
  b.FoldPair("Block", "do then repeat else", "end until", Bit(cTypeId))->SetDrawStaple(true);
  branch->SetBlockEnd("Block");
  named->SetBlockEnd("Block end");
  anonymous->SetBlockEnd("Block end");
  b.FoldPair("Table", "{", "}", Bit(cTypeSymbol), true);
  b.FoldMultiLine("Comment fold", "--\\[=*\\[", Bit(cTypeComment), u"--[[ ... ]]");
  return b.MapFileText();
}

std::string BuildBashLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "Bash", "sh bash ksh zsh ebuild /.bashrc /.bash_profile /.bash_logout /.profile /.zshrc", u"#");
  b.Token("Shebang", "Preprocessor", uR"(\A \#! [^\n]*)", cTypePreprocessor);
  // A # begins a comment at a word's start only.
  b.Token("Comment", "Comment", uR"((?<= ( ^ | [\x20\t;&\|\(\)\{\}] )) \# [^\n]*)", cTypeComment);
  // Here documents (not <<< here strings): the text up to the line that holds
  // the word alone (after tabs with <<-).
  b.Token("Here document", "String",
          uR"re(<< (?!<) -? [\x20\t]* ( '(\w+)' | "(\w+)" | \\? (\w+) (?!\w) ) [^\n]* \n (?s).*?
                ( ^ [\t]* (\2 | \3 | \4) $ | \Z ))re",
          cTypeString);
  b.Token("Quoted string", "String", uR"(' [^']* '?)", cTypeString);
  b.Token("Escaped string", "String", uR"(\$' ( [^'\\]+ | \\ (?s). )* '?)", cTypeString);
  AddQuotedString(b, "String", "String", u'"', true);
  b.Token("Command substitution", "String", uR"(` ( [^`\\]+ | \\ (?s). )* `?)", cTypeString);
  b.Token("Variable", "Variable", uR"(\$ ( \{ [^\}\n]* \}? | [a-zA-Z_] \w* | [0-9] | [@\*\#\?\$!\-_] ))", cTypeId);
  b.Token("Assignment", "Variable", uR"([a-zA-Z_] \w* (?= \+? =))", cTypeId);
  b.Token("Number", "Number", uR"([0-9]+ (?! [\w\-\./:@%+,~]))", cTypeNumber);
  b.Token("Word", "Id", uR"([a-zA-Z0-9_\-\./:@%+,~\^] [a-zA-Z0-9_\-\./:@%+,~\^\#]*)", cTypeId);
  b.Token("Brace", "Symbol", uR"([\{\}])", cTypeSymbol);
  AddOperators(b, u"$(( $( (( )) [[ ]] && || ;;& ;; ;& |& >> <<< << <& >& &> <> >|", uR"(;&\|<>\(\)\[\]!=\*\?\$\\)");
  b.Words("Keywords", "Keyword",
          "if then else elif fi case esac for select while until do done in function time coproc");
  // Blocks: if ... fi, case ... esac, do ... done and braces.
  b.FoldPair("Block", "if case do {", "fi esac done }", Bit(cTypeId) | Bit(cTypeSymbol), true);
  b.FoldMultiLine("Here document fold", "<<", Bit(cTypeString), u"<< ...");
  return b.MapFileText();
}

}  // namespace palimpa::testing
