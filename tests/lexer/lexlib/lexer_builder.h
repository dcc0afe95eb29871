// What the builders of the shipped lexers (data/lexlib) share: the style
// names every lexer uses with their default look and theme style, the token
// types, and a builder that fills a definition with short calls and writes
// the lexer's map file (comment strings, theme styles, sub-lexer links).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lexer/synt_analyzer.h"

namespace palimpa::testing {

// Token types: the default TokenTypeNames (a lexer may add its own after
// these). Block rules select tokens by these types.
enum : int {
  cTypeUnknown = 0,
  cTypeComment = 1,
  cTypeId = 2,
  cTypeSymbol = 3,
  cTypeString = 4,
  cTypeNumber = 5,
  cTypePreprocessor = 6,
};
constexpr uint32_t Bit(int type) { return 1u << type; }

// One shared style name: how it looks in a lexer without a theme and which
// style of the syntax theme it takes its colours from (data/lexlib/README.md
// says what each name is for).
struct TSharedStyle {
  const char* Name;
  TColor Color;  // font colour (0x00BBGGRR); TvdFont::cDefaultColor for the text colour
  TFontStyles FontStyle;
  TColor Background;  // cColorNone for none; a style with one paints only its background
  const char* ThemeStyle;
};
const std::vector<TSharedStyle>& SharedStyles();
const TSharedStyle* FindSharedStyle(std::string_view name);

// Writing expressions: a greedy item tries the rest of the expression after
// each of its counts and keeps the last count for which the rest matched,
// so an item followed by a long rest (a here document's label before its
// body) must be pinned to one count by what follows it ((?!\w) after a
// label), or every shorter count scans the rest of the text too.
class TLexerBuilder {
 public:
  // Names the lexer; its expressions are case-sensitive until IgnoreCase.
  TLexerBuilder(TvdSyntAnalyzer& definition, const std::string& name, const std::string& extensions,
                const std::u16string& lineComment);

  TvdSyntAnalyzer& Definition() { return fDef; }

  // Token expressions match letters ignoring their case (the engine's
  // default for lexer expressions). Without it every expression gets (?-i)
  // in front, which only holds up to the first top-level |, so such an
  // expression must put its alternatives in a group (Token refuses it).
  void IgnoreCase() { fIgnoreCase = true; }

  // The shared style of that name, added on first use (unknown names are
  // refused: every style must be one a theme can map).
  TvdSyntaxFormat* Style(const std::string& name);
  TvdTokenRule* Token(const std::string& rule, const std::string& style, std::u16string_view expression, int tokenType);
  // A tag-detect rule giving tokens of `types` whose text is in `words` the
  // style (the words are split at blanks).
  TvdTagBlockCondition* Words(const std::string& rule, const std::string& style, std::string_view words,
                              uint32_t types = Bit(cTypeId));
  TvdTagBlockCondition* Block(const std::string& rule, TvdTagBlockType type);
  static TvdSingleTagCondition* Condition(TvdTagBlockCondition& rule, std::string_view tags,
                                          TvdTagConditionType kind = tcEqual, uint32_t types = 0);

  // A folding range from a token of `types` whose text is in `open` to one
  // whose text is in `close` (the start rule is named `name`, the end rule
  // `name` + " end"); returns the start rule. With `current`, the range's
  // first and last tokens get the "Current block" background while a caret
  // is at one of them.
  TvdTagBlockCondition* FoldPair(const std::string& name, std::string_view open, std::string_view close, uint32_t types,
                                 bool current = false);
  // A brace block the code tree shows (a function, a class): it looks and
  // folds like the blocks of FoldPair (which must come later, since this
  // rule stops the rules after it) and is closed by its end rule. The
  // caller adds the conditions, from the { back to the token the range
  // begins at; the node's caption is `nameFmt`, or else the text of the
  // token `identIndex` places from that first token (negative: later).
  TvdTagBlockCondition* TreeBlock(const std::string& name, const std::string& foldName, const std::u16string& nameFmt,
                                  int identIndex);
  // Folds tokens of `types` that span lines and begin with `mask` (a lexer
  // expression such as /\*), hinting `hint` when folded.
  TvdTagBlockCondition* FoldMultiLine(const std::string& name, std::string_view mask, uint32_t types,
                                      const std::u16string& hint);

  // Another lexer takes over from a match of `start` to one of `end`; the
  // map file links the rule to the lexer named `lexer` (also the name in the
  // lexer file, which must then be a plain identifier).
  TvdSubAnalyzerRule* SubLexer(const std::string& rule, const std::string& start, const std::string& end,
                               const std::string& lexer);

  // Block comment strings of the map file: the pair that encloses a comment
  // anywhere and the pair used to comment out whole lines.
  void Comments(std::string open, std::string close, std::string lineOpen = {}, std::string lineClose = {});

  // The lexer map file: the comment strings and the names of the comment
  // and string styles, each style's theme style, the sub-lexer links.
  std::string MapFileText() const;

 private:
  std::u16string Expression(std::u16string_view expression) const;

  TvdSyntAnalyzer& fDef;
  bool fIgnoreCase = false;
  std::string fCommentOpen, fCommentClose, fLineCommentOpen, fLineCommentClose;
  std::vector<std::string> fSubLexerTargets;
  std::vector<std::pair<TvdTagBlockCondition*, std::string>> fTreeBlocks;  // with the fold they close like
};

}  // namespace palimpa::testing

namespace palimpa::testing {

// Identifier units from U+0080 on, as set members: letters of most scripts,
// without the C1 controls, the Latin-1 signs and the blank and punctuation
// blocks (so a stray no-break space or typographic quote is no name).
inline constexpr const char16_t* cIdentNonAscii =
    uR"(\x{C0}-\x{D6} \x{D8}-\x{F6} \x{F8}-\x{1FFF} \x{2070}-\x{2FFF} \x{3004}-\x{FEFE} \x{FF00}-\x{FFFF})";
// An identifier of ASCII letters, digits, _, the letters above and the
// extra characters `extra` (set members such as $).
std::u16string IdentifierExpression(std::u16string_view extra = u"");

// Rules many languages share.
// Comments of the C family: /** and /*! doc comments (with `docLines` also
// /// and //! doc lines), block comments, // line comments.
void AddSlashComments(TLexerBuilder& builder, bool docLines);
// A string between `quote` characters, with backslash escapes, ending at
// the line end when it is not closed (`multiLine`: going on over lines).
void AddQuotedString(TLexerBuilder& builder, const std::string& rule, const std::string& style, char16_t quote,
                     bool multiLine);
// Numbers with _ digit separators: 0x, 0o and 0b forms, decimals with a
// fraction and an exponent, each with letter suffixes. A point followed by
// another is no fraction (1..2 is a range).
void AddNumber(TLexerBuilder& builder);
// The operators of `operators` (blank-separated, longest first) and single
// punctuation characters (set members, escaped).
void AddOperators(TLexerBuilder& builder, std::u16string_view operators, std::u16string_view punctuation);
// Braces as their own tokens (for folding), then AddOperators.
void AddBracesAndOperators(TLexerBuilder& builder, std::u16string_view operators, std::u16string_view punctuation);

// Functions and methods for the code tree (before the brace folding
// `foldName`), found from their { back over `qualifiers` (words that may
// follow the parameters), the ) and ( of the parameters, to the name: an
// token that is none of `NotName` (AnyWordBut; empty: any identifier), after a token that `before`
// accepts (with kind tcNotEqual: any but these). Each form is a rule:
// `result` words after the parameters (: T, -> T; "" for none) and, with
// `results`, a parenthesized list of results. The range begins at the name.
struct TFunctionShape {
  std::string_view Qualifiers = {};
  std::string NotName = {};
  std::string Before = {};
  TvdTagConditionType BeforeKind = tcNotEqual;
  std::string_view ResultMark = {};  // the token before a one-word result; "" for none
  bool ParenthesizedResults = false;
  bool AnyResult = false;  // a one-word result with no mark before it
};
// The words of a not-equal condition that accepts the name of a function:
// any token but the blank-separated `words` and the symbols.
std::string AnyWordBut(std::string_view words);
// Tokens that come before a call's name but never before the name of a
// function being defined: a call in a condition (while (f(x)) {) and the
// members of an initializer list or a base call.
inline constexpr std::string_view cBeforeCallName = "( ! && || = , . -> + - ? : return";
void AddFunctionTree(TLexerBuilder& builder, const std::string& foldName, const TFunctionShape& shape);
// Types and the like for the code tree: `keyword Name {` and, for each of
// `bases`, `keyword Name <base> Base {` (<base> a word such as extends or a
// symbol such as :); the caption is the keyword and the name.
void AddTypeTree(TLexerBuilder& builder, const std::string& foldName, std::string_view keywords,
                 std::string_view bases);

}  // namespace palimpa::testing

namespace palimpa::testing {

// Folding by indentation. A lexer that uses it has three more token types:
// the blanks that indent a line, a first word at the line start, and the
// colon (or other mark) that ends a line opening a block. A block folds from
// the line start before that mark down to the last line before the next
// line start that is not indented deeper; the engine finds that line start
// by its type name beginning with "1". Line starts inside brackets must not
// get these types (their rules test the lexer's bracket states).
enum : int { cTypeIndent = 7, cTypeLineStart = 8, cTypeBlockMark = 9 };
inline constexpr uint32_t cLineStartTypes = Bit(cTypeIndent) | Bit(cTypeLineStart);
// Adds the type names and turns SkipSpaces off (blanks that indent are
// tokens; the others are passed over one by one).
void UseIndentationTypes(TLexerBuilder& builder);
// The range rule: opened by a token of type cTypeBlockMark.
TvdTagBlockCondition* AddIndentationFold(TLexerBuilder& builder, const std::string& name);

}  // namespace palimpa::testing
