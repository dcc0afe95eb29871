// TvdRegExpr: the lexer engine's own regular expressions. An expression
// compiles into a tree of nodes and matches by recursive backtracking,
// anchored at one 1-based position of a UTF-16 text (forward or backward);
// it never searches ahead. Its dialect and matching quirks are those the lexer
// files are written against (see lexer_regexpr_nodes.h and the parser).
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/flat_text_view.h"

namespace palimpa {

// Raised by compilation; lexer callers swallow it (no match, IsInvalid).
class EvdRegExprError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Modifier bits, in the order of the letters "irsgmx".
enum : uint16_t {
  cReModI = 0x01,  // ignore case
  cReModR = 0x02,  // wide \w \d \l classes
  cReModS = 0x04,  // . matches line breaks too
  cReModG = 0x08,  // greedy quantifiers
  cReModM = 0x10,  // ^ and $ at line starts and ends
  cReModX = 0x20,  // blanks ignored, # comments
};
inline constexpr uint16_t cReModNew = 0x3B;    // i r g m x
inline constexpr uint16_t cReModLexer = 0x39;  // i g m x

// The characters that can begin a non-empty match: a bit per ASCII unit plus
// one flag for every unit from U+0080 on.
struct TReFirstChars {
  std::bitset<128> Ascii;
  bool NonAscii = false;
  bool Any() const { return NonAscii && Ascii.all(); }
  bool CanStart(char16_t C) const { return C < 128 ? Ascii.test(C) : NonAscii; }
};

namespace lexer_re {
class TreRootNode;
}

class TvdRegExpr {
 public:
  TvdRegExpr();
  ~TvdRegExpr();
  TvdRegExpr(const TvdRegExpr&) = delete;
  TvdRegExpr& operator=(const TvdRegExpr&) = delete;

  const std::u16string& Expression() const { return FExpression; }
  // Stores the text with comments removed and drops the compiled program.
  void SetExpression(std::u16string_view AValue);

  uint16_t ModifierFlags() const { return FModifierFlags; }
  void SetModifierFlags(uint16_t AValue);
  uint16_t ModifiersStatic() const { return FModifiersStatic; }
  void SetModifiersStatic(uint16_t AValue) { FModifiersStatic = AValue; }
  // "(?" set letters, "-" clear letters, ")"; e.g. "(?igmx-rs)".
  std::string ModifierStr() const;
  void SetModifierStr(std::string_view AValue);
  void SetModifier(uint16_t ABit, bool AOn);

  // Copies Expression and ModifierFlags.
  void Assign(const TvdRegExpr& ASource);

  // Compiles now, raising EvdRegExprError with the compiler's message.
  void Compile();
  // True when compiling fails or gives an empty program.
  bool IsInvalid();

  // Matches at exactly APos (1-based; raised to 1 when below). On success APos
  // is the match end (forward) or start (backward). Compile errors give false.
  // The text may be a buffer's view with its gap anywhere: reads before the
  // split cost a little more, so callers place the gap before where they read.
  bool MatchAt(const TKwFlatTextView& AText, int& APos, bool ABackward = false);
  // Length of the match at APos, 0 when none.
  int MatchLength(const TKwFlatTextView& AText, int APos, bool ABackward = false);

  // Characters a non-empty forward match can begin with (everything when the
  // expression does not compile); lets callers skip attempts that must fail.
  const TReFirstChars& FirstChars();

  bool LastResult() const { return FLastResult; }

  // Matching steps after which an attempt gives up as "no match": a guard
  // against expressions that backtrack without end on the program thread.
  void SetStepLimit(int64_t ALimit) { FStepLimit = ALimit; }

  // Captured group AIndex of the last match as 1-based [start, end), -1 unset;
  // after a failed match the bounds are unspecified.
  std::pair<int, int> GroupBounds(int AIndex) const;

 private:
  bool EnsureCompiled() { return FCompiled ? FProgram != nullptr : CompileOnDemand(); }
  bool CompileOnDemand();
  void DropProgram();

  std::unique_ptr<lexer_re::TreRootNode> FProgram;
  uint16_t FModifierFlags = cReModNew;
  bool FLastResult = false;
  std::u16string FExpression;
  bool FCompiled = false;
  uint16_t FModifiersStatic = 0;
  TReFirstChars FFirst;
  int64_t FStepLimit;
};

// Gives an expression owned by a lexer rule the lexer modifiers (0x39).
void SetLexerModifiers(TvdRegExpr& AExpr);

// Removes #-comments as writing an expression does: each line is cut at its
// first # that is at the line start or not after a backslash; lines are joined
// with blanks and the result trimmed.
std::u16string RemoveRegExprComments(std::u16string_view AText);

}  // namespace palimpa
