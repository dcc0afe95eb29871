// What the lexer adapter tests share: a clock that runs timers in the order
// a message loop would (without waiting), a small lexer built in code whose
// styles have colours of their own, and a headless editor with an adapter.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/syn_edit.h"
#include "lexer/adapter/adapter_vandor.h"
#include "lexer/synt_analyzer.h"
#include "platform/base/manual_platform.h"
#include "platform/base/timer.h"

namespace palimpa::adapter_test {

// Timers on a clock of its own: an enabled timer is due its interval after
// it was enabled or last fired; RunNext fires the timer due first and moves
// the clock there. Timers may outlive nothing: the clock goes last.
class TTestClock {
 public:
  TTestClock() = default;
  TTestClock(const TTestClock&) = delete;
  TTestClock& operator=(const TTestClock&) = delete;
  ~TTestClock();

  TTimerFactory Factory();
  // Fires the timer due first; false when none is enabled.
  bool RunNext();
  // Fires timers until none is enabled (or AMaxTicks fired); the number fired.
  int RunUntilIdle(int AMaxTicks = 1000000);
  // Fires the timers due up to AMs from now.
  int RunFor(int AMs);
  int64_t Now() const { return FNow; }
  int Fired() const { return FFired; }
  int EnabledCount() const;

  class TClockTimer;

 private:
  friend class TClockTimer;
  TClockTimer* NextDue() const;
  std::vector<TClockTimer*> FTimers;
  int64_t FNow = 0;
  int64_t FSequence = 0;  // orders timers due at the same time
  int FFired = 0;
};

// Colours of the test lexer's styles.
inline constexpr TColor cIdFont = 0x101010;
inline constexpr TColor cKeywordFont = 0x800000;
inline constexpr TColor cNumberFont = 0x0000C0;
inline constexpr TColor cSymbolFont = 0x606060;
inline constexpr TColor cStringFont = 0x000080;
inline constexpr TColor cCommentFont = 0x008000;
inline constexpr TColor cCommentBg = 0xE0E0E0;  // block comments only
inline constexpr TColor cBoundBg = 0xC0FFC0;    // braces of the block at the caret
inline constexpr TColor cParenBg = 0xFFE0E0;    // everything inside ( )
inline constexpr TColor cTextFont = 0x202020;   // the editor's text colour

// Token types: 1 comment, 2 identifier, 3 symbol, 4 string, 5 number.
//  - "/* ... */" (block comment, grey background) and "// ..." comments;
//  - keywords "if else while return int" by a tag-detect rule;
//  - { } blocks: fold ranges with staples and the hint "{...}", the braces
//    highlighted while a caret is on one of them (only the innermost);
//  - ( ) ranges: their whole text on cParenBg, never folded;
//  - "sec NAME ... end" ranges for the code tree, grouped under "A\B", and
//    "top NAME ... stop" ones grouped "\Top" (top level from anywhere);
//  - a line separator below each "return" line.
std::unique_ptr<TvdSyntAnalyzer> MakeTestLexer();

// The parts of a row as "offset+len:font/bg" (colours in hex, "-" for
// none, a B, I or S after them for bold, italic and strike-out), joined by
// blanks, then " | eol:colour" when the colour after the end is set.
std::string DumpParts(const TKwLineParts& AParts, TColor AColorAfterEol);

// Fold ranges as "X,Y-Y2" with s for a staple, ^ and the index of the
// parent range, then the hint in quotes; joined by blanks.
std::string DumpFolds(const TKwSynRanges& ARanges);

struct TAdapterRig {
  TTestClock Clock;
  TManualPlatform Platform;
  TKwSynEdit Edit;  // on the manual platform's services
  TManualControlHost Host;
  std::unique_ptr<TvdSyntAnalyzer> Lexer = MakeTestLexer();
  TKwAdapterVandor Adapter{Clock.Factory()};

  explicit TAdapterRig(int AColumns = 80, int ARows = 20);
  ~TAdapterRig();

  // Replaces the text as a load does, then the adapter hears of it.
  void SetText(std::u16string_view AText);
  // Attaches the editor and assigns the test lexer (or another).
  void Assign(TvdSyntAnalyzer* ALexer = nullptr);
  // SetText, Assign and FinishParse: a file opened and parsed.
  void Load(std::u16string_view AText) {
    SetText(AText);
    Assign();
    FinishParse();
  }
  // Runs the adapter's and the parser's timers until the parse is done.
  void FinishParse() { Clock.RunUntilIdle(); }
  // A command at the first caret, put at (AX, AY) first.
  void CommandAt(int AX, int AY, int ACommand, std::u16string_view AText = {});
  void CaretAt(int AX, int AY);
  // CalcLineColors for a row (ALen -1: the rest of the line).
  std::string Row(int ALine, int ACharIndex = 1, int ALen = -1);
  // Text of the document with LF between lines.
  std::u16string DocText() const;
};

}  // namespace palimpa::adapter_test
