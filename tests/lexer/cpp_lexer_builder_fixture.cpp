// The source of data/lexlib/C++.lcf: the C++ lexer built in code and
// written through the engine's own writer, so that order, defaults and
// escaping are right by construction. Regenerate the file with
// PALIMPA_REGENERATE=1 ./lexer_tests --gtest_filter='LexlibCpp.*'.
//
// Rules are ordered for speed and correctness: the first rule whose match is
// non-empty wins, and rules are looked up by their possible first
// characters, so each rule starts with a narrow set of characters. Every
// expression switches case folding off ((?-i)): C++ is case-sensitive, and
// matching without folding is faster. The switch holds to the end of its
// alternative, so expressions with alternatives put them in a group.
#include "cpp_lexer_builder.h"
#include "lexer_dump_fixture.h"

namespace palimpa::testing {

namespace {

TvdSyntaxFormat* AddStyle(TvdSyntAnalyzer& def, const std::string& name, TColor color, TFontStyles fontStyle = 0) {
  TvdSyntaxFormat* style = def.Formats().Add();
  style->SetDisplayName(name);
  TvdFont font = style->Font();
  font.Color = color;
  font.Style = fontStyle;
  style->SetFont(font);
  return style;
}

TvdTokenRule* AddRule(TvdSyntAnalyzer& def, const std::string& name, const std::string& style,
                      const std::u16string& expression, int tokenType) {
  TvdTokenRule* rule = def.TokenRules().Add();
  rule->SetDisplayName(name);
  rule->SetStyleName(style);
  rule->SetExpression(expression);
  rule->SetTokenType(tokenType);
  return rule;
}

TvdTagBlockCondition* AddBlock(TvdSyntAnalyzer& def, const std::string& name, TvdTagBlockType type) {
  TvdTagBlockCondition* rule = def.BlockRules().Add();
  rule->SetDisplayName(name);
  rule->SetBlockType(type);
  return rule;
}

// Token types (indexes into the default TokenTypeNames).
constexpr int cTypeComment = 1, cTypeId = 2, cTypeSymbol = 3, cTypeString = 4, cTypeNumber = 5, cTypePreprocessor = 6;
constexpr uint32_t Bit(int type) { return 1u << type; }

// Identifier units from U+0080 on, as set members (see the Identifier rule).
constexpr const char16_t* cIdentNonAscii =
    u"\\x{C0}-\\x{D6} \\x{D8}-\\x{F6} \\x{F8}-\\x{1FFF} \\x{2070}-\\x{2FFF} \\x{3004}-\\x{FEFE} \\x{FF00}-\\x{FFFF}";

}  // namespace

void BuildCppLexer(TvdSyntAnalyzer& def) {
  def.SetLexerName("C++");
  def.SetExtentions("cpp cxx cc c++ hpp hxx hh h inl ino");
  def.SetLineComment(u"//");
  def.SetSampleText({"#include <vector>", "// Sums the items.", "int Sum(const std::vector<int>& items) {",
                     "  int total = 0;", "  for (int item : items) total += item * 2;", "  return total;", "}"});

  AddStyle(def, "Comment", 0x808080, fsItalic);
  AddStyle(def, "String", 0x000080);
  AddStyle(def, "Char", 0x000080);
  AddStyle(def, "Number", 0x800080);
  AddStyle(def, "Preprocessor", 0x008000);
  AddStyle(def, "Keyword", 0x800000, fsBold);
  AddStyle(def, "Type", 0x808000, fsBold);
  AddStyle(def, "Id", TvdFont::cDefaultColor);
  AddStyle(def, "Symbol", 0x000000);
  TvdSyntaxFormat* current = AddStyle(def, "Current block", TvdFont::cDefaultColor);
  current->SetFormatType(ftBackGround);
  current->SetBgColor(0xE0F0F0);
  def.SetDefaultStyleName("Id");

  // Comments first: "/" also starts operators. A line comment goes on over
  // a backslash at the end of its line. Runs of ordinary characters are
  // taken by one repeated item that ends the expression (so it repeats
  // without trying a rest after each character).
  AddRule(def, "Block comment", "Comment", u"(?-i)(?s) /\\* .*? (\\*/ | \\Z)", cTypeComment);
  AddRule(def, "Line comment", "Comment", u"(?-i) // ( [^\\\\\\n\\r]+ | \\\\ \\r? \\n | \\\\ )*", cTypeComment);
  // A directive starts at the first non-blank of a line (elsewhere # is the
  // stringizing operator); its arguments are ordinary tokens, except the
  // free text of #error and #warning (up to a comment), which may hold a
  // lone apostrophe.
  AddRule(def, "Directive", "Preprocessor",
          u"(?-i) (?<= ^ [\\x20\\t]*) \\# [\\x20\\t]* ("
          u" (error | warning) \\b ( [^\\\\\\n\\r/]+ | \\\\ \\r? \\n | \\\\ | / (?![/\\*]) )* |"
          u" [a-zA-Z_]+ )",
          cTypePreprocessor);
  AddRule(def, "Include file", "String", u"(?-i) (?<= \\# [\\x20\\t]* include [\\x20\\t]*) < [^>\\n\\r]* >?",
          cTypeString);
  // Raw strings need the delimiter back reference, which never matches an
  // empty capture: the empty delimiter gets an alternative of its own. Each
  // alternative ends with its own closing group, since a lazy item in a group
  // stops where its own alternative ends. An unclosed one runs to the end of
  // the text, as a block comment does, so that it is scanned once. Prefixes
  // are case-sensitive.
  AddRule(def, "Raw string", "String",
          u"(?-i) (u8|u|U|L)? R \" ( \\( (?s).*? (\\)\" | \\Z) |"
          u" ([^\\(\\)\\\\\\x20\"\\t\\n\\r]{1,16}) \\( (?s).*? (\\) \\4 \" | \\Z) )",
          cTypeString);
  // A backslash at the end of a line continues the string on the next.
  AddRule(def, "String", "String", u"(?-i) (u8|u|U|L)? \" ([^\"\\\\\\n\\r]+ | \\\\ [^\\r] | \\\\ \\r \\n)* \"?",
          cTypeString);
  AddRule(def, "Char", "Char", u"(?-i) (u8|u|U|L)? ' (\\\\. | [^'\\\\\\n\\r])* '?", cTypeString);
  // Digit separators and suffixes (user-defined literals included).
  AddRule(def, "Number", "Number",
          u"(?-i) ( 0[xX] [0-9a-fA-F']* (\\.[0-9a-fA-F']*)? ([pP][+\\-]?[0-9]+)? [a-zA-Z_0-9]* |"
          u" 0[bB] [01']+ [a-zA-Z_0-9]* |"
          u" ([0-9][0-9']* (\\.[0-9']*)? | \\.[0-9][0-9']*) ([eE][+\\-]?[0-9']+)? [a-zA-Z_0-9]* )",
          cTypeNumber);
  // Letters beyond ASCII and $ belong to identifiers; left out are the C1
  // controls, the Latin-1 signs and the blanks and punctuation blocks, so a
  // stray no-break space or typographic quote stays out of a name.
  AddRule(def, "Identifier", "Id",
          std::u16string(u"(?-i) [a-zA-Z_$") + cIdentNonAscii + u"] [a-zA-Z_0-9$" + cIdentNonAscii + u"]*", cTypeId);
  AddRule(def, "Brace", "Symbol", u"(?-i) [\\{\\}]", cTypeSymbol);
  // Operators of several characters first (longest alternative first), in
  // a rule of their own so that the common single characters ( ) ; , are
  // not tried against every alternative.
  AddRule(def, "Operator", "Symbol",
          u"(?-i) ( <=> | <<= | >>= | ->\\* | \\.\\.\\. | \\#\\# | :: | -> | \\+\\+ | -- | << | >> | <= | >= | == |"
          u" != | && | \\|\\| | \\+= | -= | \\*= | /= | %= | &= | \\|= | \\^= | \\.\\* )",
          cTypeSymbol);
  AddRule(def, "Punctuation", "Symbol", u"(?-i) [\\(\\)\\[\\];,\\.\\?:~!%\\^&\\*\\+\\-=<>\\|/\\#\\\\]", cTypeSymbol);

  TvdTagBlockCondition* keywords = AddBlock(def, "Keywords", btTagDetect);
  keywords->SetStyleName("Keyword");
  TvdSingleTagCondition* kw = keywords->ConditionList().Add();
  kw->SetTokenTypes(Bit(cTypeId));
  kw->SetTagListText(
      "alignas alignof and and_eq asm auto bitand bitor break case catch class compl concept const consteval "
      "constexpr constinit const_cast continue co_await co_return co_yield decltype default delete do "
      "dynamic_cast else enum explicit export extern false final for friend goto if import inline module "
      "mutable namespace new noexcept not not_eq nullptr operator or or_eq override private protected public "
      "register reinterpret_cast requires return sizeof static static_assert static_cast struct switch "
      "template this thread_local throw true try typedef typeid typename union using virtual volatile while "
      "xor xor_eq");
  TvdTagBlockCondition* types = AddBlock(def, "Types", btTagDetect);
  types->SetStyleName("Type");
  TvdSingleTagCondition* ty = types->ConditionList().Add();
  ty->SetTokenTypes(Bit(cTypeId));
  ty->SetTagListText(
      "bool char char8_t char16_t char32_t double float int long short signed unsigned void wchar_t "
      "int8_t int16_t int32_t int64_t uint8_t uint16_t uint32_t uint64_t intptr_t uintptr_t size_t ptrdiff_t");

  // Folding: braces, multi-line block comments and conditional compilation.
  TvdTagBlockCondition* open = AddBlock(def, "Block begin", btRangeStart);
  open->SetDisplayInTree(false);
  open->SetDynHighlight(dhBound);
  open->SetHighlightPos(cpBound);
  open->SetStyleName("Current block");
  TvdSingleTagCondition* brace = open->ConditionList().Add();
  brace->SetTokenTypes(Bit(cTypeSymbol));
  brace->SetTagListText("{");
  TvdTagBlockCondition* close = AddBlock(def, "Block end", btRangeEnd);
  TvdSingleTagCondition* closeBrace = close->ConditionList().Add();
  closeBrace->SetTokenTypes(Bit(cTypeSymbol));
  closeBrace->SetTagListText("}");
  close->SetBlockEnd("Block begin");
  close->SetHighlightPos(cpBound);

  TvdTagBlockCondition* comment = AddBlock(def, "Comment fold", btRangeStart);
  comment->SetDisplayInTree(false);
  comment->SetNoEndRule(true);
  comment->SetCollapseFmt(u"/* ... */");
  TvdSingleTagCondition* blockComment = comment->ConditionList().Add();
  blockComment->SetTokenTypes(Bit(cTypeComment));
  blockComment->SetCondType(tcMask);
  blockComment->SetTagListText("/\\*[^\\n]*\\n");  // multi-line ones only

  // Each branch of #if ... #elif ... #else ... #endif folds on its own:
  // #elif and #else first close the open branch at the token before them
  // (so the line that starts the next branch stays visible), then open the
  // next one. Block rules run in order, so the closing rule comes first.
  TvdTagBlockCondition* branch = AddBlock(def, "Conditional branch", btRangeEnd);
  TvdSingleTagCondition* branchCond = branch->ConditionList().Add();
  branchCond->SetTokenTypes(Bit(cTypePreprocessor));
  branchCond->SetCondType(tcMask);
  branchCond->SetTagListText("\\#[\\x20\\t]*el");
  branch->SetBlockOffset(1);
  TvdTagBlockCondition* ifdef = AddBlock(def, "Conditional begin", btRangeStart);
  ifdef->SetDisplayInTree(false);
  TvdSingleTagCondition* ifCond = ifdef->ConditionList().Add();
  ifCond->SetTokenTypes(Bit(cTypePreprocessor));
  ifCond->SetCondType(tcMask);
  ifCond->SetTagListText("\\#[\\x20\\t]*(if|el)");
  branch->SetBlockEnd("Conditional begin");
  TvdTagBlockCondition* endif = AddBlock(def, "Conditional end", btRangeEnd);
  TvdSingleTagCondition* endCond = endif->ConditionList().Add();
  endCond->SetTokenTypes(Bit(cTypePreprocessor));
  endCond->SetCondType(tcMask);
  endCond->SetTagListText("\\#[\\x20\\t]*endif");
  endif->SetBlockEnd("Conditional begin");
}

}  // namespace palimpa::testing
