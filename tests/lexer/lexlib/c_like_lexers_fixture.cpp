// The sources of the lexers of languages with C-like syntax: Java, C#,
// JavaScript, TypeScript, Go and Rust. Each folds braces and comments that
// span lines; rules are ordered so that comment openers come before the
// operators that begin with the same characters.
#include "tests/lexer/cpp_lexer_builder.h"
#include "tests/lexer/lexlib/lexer_builder.h"
#include "tests/lexer/lexlib/lexlib_catalog.h"

namespace palimpa::testing {

namespace {

// Six build functions each fill a TvdSyntAnalyzer for one language through a TLexerBuilder and
// return the text of its map file. Token rules come first and give each stretch of text a type;
// word lists then restyle identifier tokens, and block rules find tree nodes and folds by walking
// over those typed tokens. Within a builder the order of calls matters: narrow token rules precede
// wide ones, and the tree rules precede the brace fold. The name "Block" ties the tree rules to
// the fold made in FoldBracesAndComments, so it has to stay the same in both places.
constexpr const char16_t* cCommonOperators =
    u">>>= <<= >>= >>> ... === !== => -> ?? ?. ++ -- << >> <= >= == != && || += -= *= /= %= &= |= ^= ::";
// These are members of a character set, hence the escapes. The braces are absent because
// AddBracesAndOperators gives them tokens of their own, which the folds match.
constexpr const char16_t* cCommonPunctuation = uR"(\(\)\[\];,\.\?:~!%\^&\*\+\-=<>\|/@\\)";

// Call this after AddFunctionTree and AddTypeTree: a tree rule that matches a { stops the rules
// after it, so the plain fold gets only the braces that no function or type has claimed.
void FoldBracesAndComments(TLexerBuilder& b) {
  // The type bit limits the pair to symbol tokens, so a brace inside a string or a comment neither
  // opens nor closes a range.
  TvdTagBlockCondition* block = b.FoldPair("Block", "{", "}", Bit(cTypeSymbol), true);
  block->SetIgnoreAsParent(true);
  // Code blocks get staples along their lines.
  block->SetDrawStaple(true);
  b.FoldMultiLine("Comment fold", "/\\*", Bit(cTypeComment), u"/* ... */");
}

// JavaScript and TypeScript. A / starts a regular expression where an
// operand is expected: after an operator, an opening bracket, a comma, a
// semicolon or a keyword that takes an expression, and at a line start;
// elsewhere it divides.
void AddScriptTokens(TLexerBuilder& b, bool decorators) {
  // \A ties the rule to the very start of the text, so a #! further down is not a shebang.
  b.Token("Shebang", "Preprocessor", uR"(\A \#! [^\n]*)", cTypePreprocessor);
  AddSlashComments(b, false);
  // The closing backtick is optional and the body may cross lines, so an unfinished template
  // string runs on to the end of the text.
  b.Token("Template string", "Template string", uR"(` ( [^`\\]+ | \\ (?s). )* `?)", cTypeString);
  AddQuotedString(b, "String", "String", u'"', false);
  AddQuotedString(b, "Char string", "String", u'\'', false);
  // In x = /b/g the text before the slash is an = and a blank, so /b/g is one token; in a / b it
  // is a name, the lookbehind fails and the slash falls through to the operators added last. A
  // bracketed set is consumed whole, so /[/]/ does not end at its middle slash. The [^\w$.] before
  // the keywords keeps a member such as x.return from counting as one.
  b.Token("Regex", "Regex",
          uR"((?<= ( [\(,=:\[!&\|\?\{\};\+\-\*%<>~\^] | ^ |
                     ( [^\w$.] | ^ ) (return | typeof | case | do | else | in | of | new | delete | void | throw |
                                      yield | await) ) [\x20\t]* )
              / ( [^/\\\[\n] | \\ [^\n] | \[ ( [^\]\\\n] | \\ [^\n] )* \]? )+ / [a-zA-Z]*)",
          cTypeString);
  AddNumber(b);
  if (decorators) b.Token("Decorator", "Annotation", uR"(@ [a-zA-Z_$] [\w$.]*)", cTypePreprocessor);
  // The # is escaped because in a free-spacing expression a bare one would start a comment. With
  // type cTypeId, a private method can be matched by the tree rules like any other name.
  b.Token("Private name", "Id", std::u16string(u"\\#") + IdentifierExpression(u"$"), cTypeId);
  b.Token("Identifier", "Id", IdentifierExpression(u"$"), cTypeId);
  AddBracesAndOperators(b, cCommonOperators, cCommonPunctuation);
}

// The list has no trailing blank, so text appended to it must begin with one; otherwise yield and
// abstract would fuse into a single word.
constexpr const char* cScriptKeywords =
    "async await break case catch class const continue debugger default delete do else export extends false "
    "finally for from function get if import in instanceof let new null of return set static super switch this "
    "throw true try typeof undefined var void while with yield";

// Functions and methods of JavaScript and TypeScript (whose methods may
// name a one-word result type after a colon).
TFunctionShape ScriptFunctionShape(bool typed) {
  // if (x) { has the same token pattern as a method m(x) {, so control words are refused as names.
  // The empty-name form function (x) { is kept out by the same list.
  TFunctionShape shape{.NotName = AnyWordBut("if for while switch catch with return function typeof await yield"),
                       .Before = std::string(cBeforeCallName) + " new await typeof"};
  // Lets f(x): number { match too; without the mark only forms with nothing between ) and { are
  // found.
  if (typed) shape.ResultMark = ":";
  return shape;
}

}  // namespace

std::string BuildJavaLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "Java", "java jav", u"//");
  b.Comments("/*", "*/", "/*", "*/");
  AddSlashComments(b, false);
  // Has to precede the plain string rule, which would read the opening """ as an empty string and
  // a new quote. A \""" does not close the block, and an unclosed one extends to the end of the
  // text.
  b.Token("Text block", "String", uR"((?s) """ .*? ( (?<!\\) """ | \Z))", cTypeString);
  AddQuotedString(b, "String", "String", u'"', false);
  AddQuotedString(b, "Char", "Char", u'\'', false);
  AddNumber(b);
  b.Token("Annotation", "Annotation", uR"(@ [a-zA-Z_] [\w.]*)", cTypePreprocessor);
  b.Token("Identifier", "Id", IdentifierExpression(u"$"), cTypeId);
  AddBracesAndOperators(b, cCommonOperators, cCommonPunctuation);
  // Only tokens of type cTypeId are compared, so words in strings and comments keep their style.
  // Contextual words such as record or permits are styled wherever they occur as identifiers.
  b.Words("Keywords", "Keyword",
          "abstract assert break case catch class const continue default do else enum exports extends final finally "
          "for goto if implements import instanceof interface module native new null package permits private "
          "protected public record requires return sealed static strictfp super switch synchronized this throw "
          "throws transient true false try var volatile while yield");
  b.Words("Types", "Type",
          "boolean byte char double float int long short void Boolean Byte Character Double Float "
          "Integer Long Object Short String");
  // In new Thread() { the token before the name is new, so the anonymous class is not listed as a
  // method and its brace gets just the plain fold.
  AddFunctionTree(b, "Block",
                  {.NotName = AnyWordBut("if for while switch catch synchronized return new try"),
                   .Before = std::string(cBeforeCallName) + " new"});
  AddTypeTree(b, "Block", "class interface enum record", "extends implements");
  FoldBracesAndComments(b);
  // Comes last because styles are added on first use and the map text lists them.
  return b.MapFileText();
}

std::string BuildCSharpLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "C#", "cs csx", u"//");
  b.Comments("/*", "*/", "/*", "*/");
  // Passing true adds the doc line rule, so /// comments get the doc style.
  AddSlashComments(b, true);
  // Directives stand alone on their line; #region and #endregion take free
  // text.
  b.Token("Directive", "Preprocessor",
          uR"((?<= ^ [\x20\t]*) \# [\x20\t]* ( (region | endregion | error | warning | pragma) \b [^\n]* | [a-z]+ ))",
          cTypePreprocessor);
  // Raw strings (three or more quotes), verbatim strings (quotes doubled)
  // and interpolated strings, each with their prefixes.
  b.Token("Raw string", "String", uR"((?s) \$* """ .*? ( """ | \Z))", cTypeString);
  // A doubled quote stays inside, so @"a""b" is one token, while a backslash has no special
  // meaning: @"C:\" ends at its second quote.
  b.Token("Verbatim string", "String", uR"(( @\$? | \$@ ) " ( [^"]+ | "" )* "?)", cTypeString);
  // Follows the raw rule, since it would take the first two quotes of """ as an empty string. Line
  // breaks are excluded, so an unclosed string stops at its line end.
  b.Token("String", "String", uR"(\$? " ( [^"\\\n]+ | \\ [^\n] )* "?)", cTypeString);
  AddQuotedString(b, "Char", "Char", u'\'', false);
  AddNumber(b);
  // The @ becomes part of the token text, so @class does not equal the keyword class and keeps the
  // identifier style.
  b.Token("Identifier", "Id", std::u16string(u"@?") + IdentifierExpression(), cTypeId);
  AddBracesAndOperators(b, cCommonOperators, cCommonPunctuation);
  b.Words("Keywords", "Keyword",
          "abstract as base break case catch checked class const continue default delegate do else enum event "
          "explicit extern false finally fixed for foreach goto if implicit in interface internal is lock namespace "
          "new null operator out override params private protected public readonly ref return sealed sizeof "
          "stackalloc static struct switch this throw true try typeof unchecked unsafe using virtual volatile while "
          "add alias and ascending async await by descending equals file from get global group init into join let "
          "managed nameof not notnull on or orderby partial record remove required scoped select set unmanaged "
          "value var when where with yield");
  b.Words("Types", "Type",
          "bool byte char decimal double dynamic float int long nint nuint object sbyte short string uint ulong "
          "ushort void");
  // In A(int x) : base(x) { the call nearest the brace is base(x); base and this are refused so
  // that a constructor initializer does not become a tree node.
  AddFunctionTree(b, "Block",
                  {.NotName = AnyWordBut("if for foreach while switch catch lock using fixed checked unchecked return "
                                         "new nameof typeof sizeof default when base this"),
                   .Before = std::string(cBeforeCallName) + " new"});
  AddTypeTree(b, "Block", "class struct interface enum record namespace", ":");
  FoldBracesAndComments(b);
  AddConditionalCompilationFolding(b);
  TvdTagBlockCondition* region = b.Block("Region", btRangeStart);
  region->SetDisplayInTree(false);
  // A mask is used because the token also holds the free text, as in #region Setup. Only blanks
  // may stand between # and region, so #endregion cannot open a range.
  TLexerBuilder::Condition(*region, "\\#[\\x20\\t]*region", tcMask, Bit(cTypePreprocessor));
  TvdTagBlockCondition* regionEnd = b.Block("Region end", btRangeEnd);
  TLexerBuilder::Condition(*regionEnd, "\\#[\\x20\\t]*endregion", tcMask, Bit(cTypePreprocessor));
  // Refers to the start rule by its name, so renaming "Region" there means changing it here.
  regionEnd->SetBlockEnd("Region");
  return b.MapFileText();
}

std::string BuildJavaScriptLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "JavaScript", "js mjs cjs jsx es6", u"//");
  b.Comments("/*", "*/", "/*", "*/");
  AddScriptTokens(b, false);
  b.Words("Keywords", "Keyword", cScriptKeywords);
  AddFunctionTree(b, "Block", ScriptFunctionShape(false));
  AddTypeTree(b, "Block", "class", "extends");
  FoldBracesAndComments(b);
  return b.MapFileText();
}

std::string BuildTypeScriptLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "TypeScript", "ts mts cts tsx", u"//");
  b.Comments("/*", "*/", "/*", "*/");
  AddScriptTokens(b, true);
  // The added words begin with a blank to stay apart from the last word of cScriptKeywords.
  b.Words("Keywords", "Keyword",
          std::string(cScriptKeywords) +
              " abstract as asserts declare enum implements infer interface is keyof namespace override private "
              "protected public readonly satisfies type unique");
  b.Words("Types", "Type", "any bigint boolean never number object string symbol unknown");
  AddFunctionTree(b, "Block", ScriptFunctionShape(true));
  AddTypeTree(b, "Block", "class interface enum namespace", "extends implements");
  FoldBracesAndComments(b);
  return b.MapFileText();
}

std::string BuildGoLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "Go", "go", u"//");
  b.Comments("/*", "*/", "/*", "*/");
  b.Token("Block comment", "Comment", uR"((?s) /\* .*? (\*/ | \Z))", cTypeComment);
  b.Token("Line comment", "Comment", uR"(// [^\n]*)", cTypeComment);
  // No escapes apply here: a backslash before the closing backtick does not keep the string open.
  b.Token("Raw string", "String", uR"(` [^`]* `?)", cTypeString);
  AddQuotedString(b, "String", "String", u'"', false);
  AddQuotedString(b, "Rune", "Char", u'\'', false);
  AddNumber(b);
  b.Token("Identifier", "Id", IdentifierExpression(), cTypeId);
  AddBracesAndOperators(b, u"&^= <<= >>= ... := <- &^ ++ -- << >> <= >= == != && || += -= *= /= %= &= |= ^=",
                        uR"(\(\)\[\];,\.:~!%\^&\*\+\-=<>\|/)");
  b.Words("Keywords", "Keyword",
          "break case chan const continue default defer else fallthrough for func go goto if import interface map "
          "package range return select struct switch type var true false nil iota");
  b.Words("Types", "Type",
          "any bool byte comparable complex64 complex128 error float32 float64 int int8 int16 int32 int64 rune "
          "string uint uint8 uint16 uint32 uint64 uintptr");
  // func Name(...) and func (receiver) Name(...), with no result, one
  // named result type or a list of results.
  AddFunctionTree(
      b, "Block",
      {.NotName = "", .Before = "func )", .BeforeKind = tcEqual, .ParenthesizedResults = true, .AnyResult = true});
  // type Name struct { and type Name interface {.
  TvdTagBlockCondition* type = b.TreeBlock("Type", "Block", u"%S3 %S2", 2);
  type->SetRefToCondEnd(false);
  // Conditions are listed backwards from the brace: type Point struct { is matched as {, struct,
  // Point, type. Changing the order of these calls changes what is matched.
  TLexerBuilder::Condition(*type, "{", tcEqual, Bit(cTypeSymbol));
  TLexerBuilder::Condition(*type, "struct interface", tcEqual, Bit(cTypeId));
  // Empty tags accept any text, so the type bit alone demands an identifier here.
  TLexerBuilder::Condition(*type, "", tcEqual, Bit(cTypeId));
  TLexerBuilder::Condition(*type, "type", tcEqual, Bit(cTypeId));
  FoldBracesAndComments(b);
  return b.MapFileText();
}

std::string BuildRustLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "Rust", "rs", u"//");
  b.Comments("/*", "*/", "/*", "*/");
  // Block comments nest: up to two levels inside the outer one are matched
  // (deeper nesting ends the comment early).
  b.Token("Doc comment", "Comment doc",
          uR"(( /\*\* (?! [\*/]) | /\*! ) ( [^\*/]+ | \* (?!/) | / (?!\*) | /\* ( [^\*/]+ | \* (?!/) | / (?!\*) |
                /\* (?s).*? \*/ )* \*/ )* ( \*/ | \Z))",
          cTypeComment);
  // The lookahead leaves lines of four or more slashes to the plain line comment rule.
  b.Token("Doc line comment", "Comment doc", uR"(( /// (?!/) | //! ) [^\n]*)", cTypeComment);
  b.Token("Block comment", "Comment",
          uR"(/\* ( [^\*/]+ | \* (?!/) | / (?!\*) | /\* ( [^\*/]+ | \* (?!/) | / (?!\*) | /\* (?s).*? \*/ )* \*/ )*
              ( \*/ | \Z))",
          cTypeComment);
  b.Token("Line comment", "Comment", uR"(// [^\n]*)", cTypeComment);
  // Raw strings r"..." and r#"..."# (as many # as opened them), byte and C
  // string prefixes; a character literal is closed on its line, otherwise
  // the apostrophe begins a lifetime or a label.
  b.Token("Raw string", "String", uR"(( b | c )? r ( " [^"]* "? | (\#+) " (?s).*? ( " \3 | \Z) ))", cTypeString);
  b.Token("String", "String", uR"(( b | c )? " ( [^"\\]+ | \\ (?s). )* "?)", cTypeString);
  b.Token("Char", "Char", uR"(b? ' ( [^'\\\n] | \\ [^\n] [^'\n]{0,9} ) ')", cTypeString);
  b.Token("Lifetime", "Label", uR"(' [a-zA-Z_] \w*)", cTypeId);
  // Strings and one inner pair of brackets are consumed whole, so a ] within them does not end the
  // attribute.
  b.Token("Attribute", "Annotation", uR"(\# !? \[ ( [^\[\]\n"]+ | " ( [^"\\]+ | \\ . )* " | \[ [^\]\n]* \] )* \]?)",
          cTypePreprocessor);
  AddNumber(b);
  // Must precede Identifier, which would take the name without its !. The lookahead keeps a!=b as
  // a comparison.
  b.Token("Macro", "Preprocessor", IdentifierExpression() + u" ! (?!=)", cTypeId);
  b.Token("Identifier", "Id", IdentifierExpression(), cTypeId);
  // ..= stands before .., so 0..=9 yields the longer operator.
  AddBracesAndOperators(b, u"<<= >>= ... ..= :: -> => << >> <= >= == != && || += -= *= /= %= &= |= ^= ..",
                        uR"(\(\)\[\];,\.\?:~!%\^&\*\+\-=<>\|/@\#\$)");
  b.Words("Keywords", "Keyword",
          "as async await break const continue crate dyn else enum extern false fn for if impl in let loop match mod "
          "move mut pub ref return self Self static struct super trait true type union unsafe use where while yield");
  b.Words("Types", "Type",
          "bool char f32 f64 i8 i16 i32 i64 i128 isize str u8 u16 u32 u64 u128 usize Box Option Result String Vec");
  // A name counts only directly after fn, so no list of refused words is needed; the mark also
  // admits f() -> bool {.
  AddFunctionTree(b, "Block", {.NotName = "", .Before = "fn", .BeforeKind = tcEqual, .ResultMark = "->"});
  // impl Trait for Type { shows the trait.
  AddTypeTree(b, "Block", "struct enum trait mod impl union", "for");
  FoldBracesAndComments(b);
  return b.MapFileText();
}

}  // namespace palimpa::testing
