// The source of data/lexlib/C++.lcf (and of the C lexer's shared parts): the
// C++ lexer built in code and written through the engine's own writer, so
// that order, defaults and escaping are right by construction. Regenerate
// the shipped files with PALIMPA_REGENERATE=1 ./lexer_tests
// --gtest_filter='Lexlib.*'.
//
// Rules are ordered for speed and correctness: the first rule whose match is
// non-empty wins, and rules are looked up by their possible first
// characters, so each rule starts with a narrow set of characters. Every
// expression is case-sensitive ((?-i) in front): C++ is, and matching
// without folding is faster.
#include "cpp_lexer_builder.h"
#include "tests/lexer/lexlib/lexer_builder.h"

namespace palimpa::testing {

namespace {

// Identifier units from U+0080 on, as set members (see the Identifier rule).
constexpr const char16_t* cIdentNonAscii =
    uR"(\x{C0}-\x{D6} \x{D8}-\x{F6} \x{F8}-\x{1FFF} \x{2070}-\x{2FFF} \x{3004}-\x{FEFE} \x{FF00}-\x{FFFF})";

// A directive's # is the first non-blank of a line that does not continue
// the line before it (a # there belongs to a macro body).
constexpr const char16_t* cDirectiveStart = uR"((?<= ^ [\x20\t]*) (?<! \\ \n [\x20\t]*) \#)";
// State bit of the lines of a directive.
constexpr int32_t cInDirective = 0x10000;

// Comments and preprocessor lines (shared by C and C++).
void AddCFamilyPreprocessor(TLexerBuilder& b) {
  // Doc comments before the others: /** and ///, and the /*! and //! forms.
  // A line comment goes on over a backslash at the end of its line. Runs of
  // ordinary characters are taken by one repeated item that ends the
  // expression (so it repeats without trying a rest after each character).
  b.Token("Doc comment", "Comment doc", uR"((?s) ( /\*\* (?! [\*/]) | /\*! ) .*? (\*/ | \Z))", cTypeComment);
  b.Token("Doc line comment", "Comment doc", uR"(( /// (?!/) | //! ) ( [^\\\n\r]+ | \\ \r? \n | \\ )*)", cTypeComment);
  b.Token("Block comment", "Comment", uR"((?s) /\* .*? (\*/ | \Z))", cTypeComment);
  b.Token("Line comment", "Comment", uR"(// ( [^\\\n\r]+ | \\ \r? \n | \\ )*)", cTypeComment);
  // A directive's arguments are ordinary tokens, except the free text of
  // #error and #warning (up to a comment), which may hold a lone apostrophe.
  // A # alone on its line is the null directive.
  // The directive's lines (up to a line end without a backslash before it)
  // are marked by a state, which the line end clears.
  b.Token("Directive", "Preprocessor",
          std::u16string(cDirectiveStart) +
              uR"( [\x20\t]* ( (error | warning) \b ( [^\\\n\r/]+ | \\ \r? \n | \\ | / (?![/\*]) )* |
                           [a-zA-Z_]+ | (?= ($ | // | /\*)) ))",
          cTypePreprocessor)
      ->SetStatesAdd(cInDirective);
  b.Token("Directive continuation", "Symbol", uR"(\\ \n)", cTypeSymbol)->SetStatesPresent(cInDirective);
  TvdTokenRule* end = b.Token("Directive end", "Preprocessor", uR"(\n)", cTypeUnknown);
  end->SetStatesPresent(cInDirective);
  end->SetStatesRemove(cInDirective);
  b.Token("Include file", "String", uR"((?<= \# [\x20\t]* (include (_next)? | import) [\x20\t]*) < [^>\n\r]* >?)",
          cTypeString);
}

// Names that a ( follows in statements and operators, not in a function's
// definition.
constexpr const char* cNotFunctionName =
    "if for while switch catch return sizeof alignof _Alignof alignas _Alignas decltype noexcept requires typeof "
    "typeof_unqual _Generic static_assert _Static_assert defined __attribute__";
// The code tree of the C family: functions, and for C++ classes, structs,
// unions and namespaces (each a brace block that begins at the header, so
// folding and the code tree agree on where it starts). The rules run from
// the { backwards.
void AddCFamilyCodeTree(TLexerBuilder& b, bool cpp) {
  // What may stand between a function's ) and its {.
  const char* qualifiers = "const noexcept override final volatile mutable & &&";
  // Name(parameters) {; the conditions end at the token before the name,
  // the range begins at the name.
  auto function = [&](const std::string& name, bool qualified) {
    TvdTagBlockCondition* rule = b.TreeBlock(name, "Block", qualified ? u"%S-1~S-3" : u"", -1);
    rule->SetBlockOffset(-1);
    TLexerBuilder::Condition(*rule, "{", tcEqual, Bit(cTypeSymbol));
    if (cpp) TLexerBuilder::Condition(*rule, qualifiers, tcSkip);
    TLexerBuilder::Condition(*rule, ")", tcEqual, Bit(cTypeSymbol));
    TLexerBuilder::Condition(*rule, "", tcSkip);
    TLexerBuilder::Condition(*rule, "(", tcEqual, Bit(cTypeSymbol));
    TLexerBuilder::Condition(*rule, AnyWordBut(cNotFunctionName), tcNotEqual);
    if (qualified) {
      TLexerBuilder::Condition(*rule, "::", tcEqual, Bit(cTypeSymbol));
      TLexerBuilder::Condition(*rule, "", tcEqual, Bit(cTypeId));
    }
    TLexerBuilder::Condition(*rule, cBeforeCallName, tcNotEqual);
  };
  // Class::Method first, shown whole.
  if (cpp) function("Method", true);
  function("Function", false);
  if (!cpp) return;
  // class Name {, class Name final {, class Name : public Base {; the
  // caption is the keyword and the name. These ranges begin at the { as a
  // plain block does.
  const char* kinds = "class struct union namespace";
  auto type = [&](const std::string& name, std::string_view between, const char16_t* nameFmt, int identIndex) {
    TvdTagBlockCondition* rule = b.TreeBlock(name, "Block", nameFmt, identIndex);
    rule->SetRefToCondEnd(false);
    TLexerBuilder::Condition(*rule, "{", tcEqual, Bit(cTypeSymbol));
    if (!between.empty()) TLexerBuilder::Condition(*rule, between, tcEqual);
    TLexerBuilder::Condition(*rule, "", tcEqual, Bit(cTypeId));
    TLexerBuilder::Condition(*rule, kinds, tcEqual, Bit(cTypeId));
  };
  type("Type", "", u"%S2 %S1", 1);
  type("Final type", "final", u"%S3 %S2", 2);
  // One base: { Base access : Name kind (backwards); the access word may be
  // left out, so the name lies at no fixed place: this range begins at the
  // keyword.
  TvdTagBlockCondition* derived = b.TreeBlock("Derived type", "Block", u"%S0 %S-1", -1);
  TLexerBuilder::Condition(*derived, "{", tcEqual, Bit(cTypeSymbol));
  TLexerBuilder::Condition(*derived, "", tcEqual, Bit(cTypeId));
  TLexerBuilder::Condition(*derived, "public protected private virtual", tcSkip);
  TLexerBuilder::Condition(*derived, ":", tcEqual, Bit(cTypeSymbol));
  TLexerBuilder::Condition(*derived, "", tcEqual, Bit(cTypeId));
  TLexerBuilder::Condition(*derived, kinds, tcEqual, Bit(cTypeId));
}

// Folding of braces, comments and conditional compilation.
void AddCFamilyConditionalFolding(TLexerBuilder& b, bool cpp) {
  AddCFamilyCodeTree(b, cpp);
  // Folding: braces, multi-line block comments and conditional compilation.
  // Braces of directive lines (macro bodies) are no code braces: their rule
  // gives them the preprocessor's type, which the brace folding ignores.
  // Brace ranges are passed over when a branch looks for its conditional,
  // so a branch closes even when a brace it opened stays open.
  TvdTagBlockCondition* block = b.FoldPair("Block", "{", "}", Bit(cTypeSymbol), true);
  block->SetIgnoreAsParent(true);
  // Code blocks get staples along their lines.
  block->SetDrawStaple(true);
  b.FoldMultiLine("Comment fold", "/\\*", Bit(cTypeComment), u"/* ... */");

  AddConditionalCompilationFolding(b);
}

// Strings, characters, numbers, names, braces and operators (C++ adds raw
// strings).
void AddCFamilyLiterals(TLexerBuilder& b, bool rawStrings) {
  if (rawStrings) {
    // Raw strings need the delimiter back reference, which never matches an
    // empty capture: the empty delimiter gets an alternative of its own. Each
    // alternative ends with its own closing group, since a lazy item in a group
    // stops where its own alternative ends. An unclosed one runs to the end of
    // the text, as a block comment does, so that it is scanned once. Prefixes
    // are case-sensitive.
    b.Token("Raw string", "String",
            uR"re((u8|u|U|L)? R " ( \( (?s).*? (\)" | \Z) |
                                 ([^\(\)\\\x20"\t\n\r]{1,16}) \( (?s).*? (\) \4 " | \Z) ))re",
            cTypeString);
  }
  // A backslash at the end of a line continues the string on the next.
  b.Token("String", "String", uR"((u8|u|U|L)? " ([^"\\\n\r]+ | \\ [^\r] | \\ \r \n)* "?)", cTypeString);
  b.Token("Char", "Char", uR"((u8|u|U|L)? ' (\\. | [^'\\\n\r])* '?)", cTypeString);
  // Digit separators and suffixes (user-defined literals included).
  b.Token("Number", "Number",
          uR"(( 0[xX] [0-9a-fA-F']* (\.[0-9a-fA-F']*)? ([pP][+\-]?[0-9]+)? [a-zA-Z_0-9]* |
                0[bB] [01']+ [a-zA-Z_0-9]* |
                ([0-9][0-9']* (\.[0-9']*)? | \.[0-9][0-9']*) ([eE][+\-]?[0-9']+)? [a-zA-Z_0-9]* ))",
          cTypeNumber);
  // Letters beyond ASCII and $ belong to identifiers; left out are the C1
  // controls, the Latin-1 signs and the blanks and punctuation blocks, so a
  // stray no-break space or typographic quote stays out of a name.
  b.Token("Identifier", "Id",
          std::u16string(u"[a-zA-Z_$") + cIdentNonAscii + u"] [a-zA-Z_0-9$" + cIdentNonAscii + u"]*", cTypeId);
  b.Token("Directive brace", "Symbol", uR"([\{\}])", cTypePreprocessor)->SetStatesPresent(cInDirective);
  b.Token("Brace", "Symbol", uR"([\{\}])", cTypeSymbol);
  // Operators of several characters first (longest alternative first), in
  // a rule of their own so that the common single characters ( ) ; , are
  // not tried against every alternative.
  b.Token("Operator", "Symbol",
          uR"(( <=> | <<= | >>= | ->\* | \.\.\. | \#\# | :: | -> | \+\+ | -- | << | >> | <= | >= | == |
                != | && | \|\| | \+= | -= | \*= | /= | %= | &= | \|= | \^= | \.\* ))",
          cTypeSymbol);
  b.Token("Punctuation", "Symbol", uR"([\(\)\[\];,\.\?:~!%\^&\*\+\-=<>\|/\#\\])", cTypeSymbol);
}

}  // namespace

void AddConditionalCompilationFolding(TLexerBuilder& b) {
  // #if ... #endif folds as a whole from the #if line; each #elif and #else
  // branch folds on its own up to the line before the next branch (so the
  // line that starts the next branch stays visible). A branch ends only the
  // branch that is the innermost range; the rules run in order, so closing
  // comes before opening.
  TvdTagBlockCondition* ifdef = b.Block("Conditional", btRangeStart);
  ifdef->SetDisplayInTree(false);
  TLexerBuilder::Condition(*ifdef, "\\#[\\x20\\t]*if", tcMask, Bit(cTypePreprocessor));
  TvdTagBlockCondition* branchEnd = b.Block("Conditional branch end", btRangeEnd);
  TLexerBuilder::Condition(*branchEnd, "\\#[\\x20\\t]*(el|endif)", tcMask, Bit(cTypePreprocessor));
  branchEnd->SetBlockOffset(1);
  branchEnd->SetStrictParent(true);
  TvdTagBlockCondition* branch = b.Block("Conditional branch", btRangeStart);
  branch->SetDisplayInTree(false);
  TLexerBuilder::Condition(*branch, "\\#[\\x20\\t]*el", tcMask, Bit(cTypePreprocessor));
  branchEnd->SetBlockEnd("Conditional branch");
  branchEnd->SetBlockName("Conditional branch");
  TvdTagBlockCondition* endif = b.Block("Conditional end", btRangeEnd);
  TLexerBuilder::Condition(*endif, "\\#[\\x20\\t]*endif", tcMask, Bit(cTypePreprocessor));
  endif->SetBlockEnd("Conditional");
}

std::string BuildCppLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "C++", "cpp cxx cc c++ hpp hxx hh h inl ino", u"//");
  b.Comments("/*", "*/", "/*", "*/");
  def.SetSampleText({"#include <vector>", "// Sums the items.", "int Sum(const std::vector<int>& items) {",
                     "  int total = 0;", "  for (int item : items) total += item * 2;", "  return total;", "}"});

  AddCFamilyPreprocessor(b);
  AddCFamilyLiterals(b, true);
  b.Words("Keywords", "Keyword",
          "alignas alignof and and_eq asm auto bitand bitor break case catch class compl concept const consteval "
          "constexpr constinit const_cast continue co_await co_return co_yield decltype default delete do "
          "dynamic_cast else enum explicit export extern false final for friend goto if import inline module "
          "mutable namespace new noexcept not not_eq nullptr operator or or_eq override private protected public "
          "register reinterpret_cast requires return sizeof static static_assert static_cast struct switch "
          "template this thread_local throw true try typedef typeid typename union using virtual volatile while "
          "xor xor_eq");
  b.Words("Types", "Type",
          "bool char char8_t char16_t char32_t double float int long short signed unsigned void wchar_t "
          "int8_t int16_t int32_t int64_t uint8_t uint16_t uint32_t uint64_t intptr_t uintptr_t size_t ptrdiff_t");
  AddCFamilyConditionalFolding(b, true);
  return b.MapFileText();
}

std::string BuildCLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "C", "c", u"//");
  b.Comments("/*", "*/", "/*", "*/");
  AddCFamilyPreprocessor(b);
  AddCFamilyLiterals(b, false);
  // C23 with its spellings of C11 (both are in use).
  b.Words("Keywords", "Keyword",
          "alignas alignof auto break case const constexpr continue default do else enum extern false for goto if "
          "inline nullptr register restrict return sizeof static static_assert struct switch thread_local true "
          "typedef typeof typeof_unqual union volatile while _Alignas _Alignof _Atomic _Generic _Noreturn "
          "_Static_assert _Thread_local");
  b.Words("Types", "Type",
          "bool char double float int long short signed unsigned void _BitInt _Bool _Complex _Decimal32 "
          "_Decimal64 _Decimal128 _Imaginary char8_t char16_t char32_t wchar_t size_t ptrdiff_t intptr_t uintptr_t "
          "int8_t int16_t int32_t int64_t uint8_t uint16_t uint32_t uint64_t");
  AddCFamilyConditionalFolding(b, false);
  return b.MapFileText();
}

}  // namespace palimpa::testing
