// The editor's own regular-expression engine: TKwRegExpr compiles an
// expression into a program of 16-bit units and runs it with a backtracking
// matcher whose backtrack stack lives on the heap, so neither the length of
// the input nor of a match can exhaust the call stack. A search runs the
// matcher only at the starts that the program's search data leaves (found
// with vectorised scans), and one step budget per search stops runaway
// backtracking.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "text/flat_text_view.h"
#include "text/regexpr_scan.h"

namespace palimpa {

// Raised for every compile and run error; Position is the character offset in
// the expression for compile errors and 0 for run-time errors.
class EKwRegExpr : public std::runtime_error {
 public:
  EKwRegExpr(const std::string& message, int code, int position)
      : std::runtime_error(message), Code(code), Position(position) {}
  int Code;
  int Position;
};

// Modifier bits; kind numbers for SetModifier are 1 to 6 in this order.
enum TKwRegExprModifier : int {
  cRegModI = 0x01,  // case-insensitive
  cRegModR = 0x02,  // Cyrillic ranges include yo
  cRegModS = 0x04,  // "." matches line separators
  cRegModG = 0x08,  // greedy quantifiers (off: every quantifier is lazy)
  cRegModM = 0x10,  // "^" and "$" at line separators
  cRegModX = 0x20,  // extended syntax
};

// Opcodes of the program. A node is three units (opcode, 32-bit next offset
// relative to the node, 0 = none) followed by its operand.
enum TKwRegOpcode : uint16_t {
  cOpEnd = 0,
  cOpInputStart = 1,
  cOpInputEnd = 2,
  cOpAnyChar = 3,
  cOpAnyOf = 4,
  cOpAnyBut = 5,
  cOpBranch = 6,
  cOpBack = 7,
  cOpExact = 8,
  cOpNothing = 9,
  cOpStar = 10,
  cOpPlus = 11,
  cOpDigit = 12,
  cOpNotDigit = 13,
  cOpWordChar = 14,
  cOpNotWordChar = 15,
  cOpSpace = 16,
  cOpNotSpace = 17,
  cOpBraces = 18,
  cOpComment = 19,
  cOpExactCI = 20,
  cOpAnyOfCI = 21,
  cOpAnyButCI = 22,
  cOpLoopEntry = 23,
  cOpLoop = 24,
  cOpBackRef = 28,
  cOpBackRefCI = 29,
  cOpStarLazy = 30,
  cOpPlusLazy = 31,
  cOpBracesLazy = 32,
  cOpLoopLazy = 33,
  cOpLineStartML = 34,
  cOpLineEndML = 35,
  cOpAnyButEol = 36,
  cOpWordBound = 37,
  cOpNotWordBound = 38,
  cOpOpen = 39,   // + group number 1..14
  cOpClose = 54,  // + group number 1..14
};

// Error codes beyond those of ErrorMsg's main table: a modifier kind outside 1..6
// (reported as "Unknown error"), and the step budget.
inline constexpr int cRegErrModifierKind = 1013;
// A search took more matcher steps than its budget (see MaxMatchSteps).
inline constexpr int cRegErrTooComplex = 1016;

using TKwCaseInverter = std::function<char16_t(char16_t)>;
// The case partner of a code point beyond the BMP (itself when it has none).
using TKwPointCaseInverter = std::function<char32_t(char32_t)>;

// An entry of the matcher's backtrack stack (kind and argument in tag).
struct TKwRegFrame {
  uint32_t tag;
  int32_t val;
};

// A set of UTF-16 code units as a 65536-bit map.
class TKwRegCharSet {
 public:
  TKwRegCharSet() : bits_(1024, 0) {}
  void Add(char16_t c) { bits_[c >> 6] |= uint64_t{1} << (c & 63); }
  void Remove(char16_t c) { bits_[c >> 6] &= ~(uint64_t{1} << (c & 63)); }
  void AddRange(char16_t lo, char16_t hi) {
    if (lo > hi) return;
    const size_t first = lo >> 6, last = hi >> 6;
    const uint64_t loMask = ~uint64_t{0} << (lo & 63), hiMask = ~uint64_t{0} >> (63 - (hi & 63));
    if (first == last) {
      bits_[first] |= loMask & hiMask;
      return;
    }
    bits_[first] |= loMask;
    for (size_t w = first + 1; w < last; ++w) bits_[w] = ~uint64_t{0};
    bits_[last] |= hiMask;
  }
  void AddAll(const TKwRegCharSet& o) {
    for (size_t i = 0; i < bits_.size(); ++i) bits_[i] |= o.bits_[i];
  }
  void Invert() {
    for (auto& w : bits_) w = ~w;
  }
  void Clear() { std::fill(bits_.begin(), bits_.end(), 0); }
  bool Has(char16_t c) const { return (bits_[c >> 6] >> (c & 63)) & 1; }
  bool Disjoint(const TKwRegCharSet& o) const {
    for (size_t i = 0; i < bits_.size(); ++i)
      if (bits_[i] & o.bits_[i]) return false;
    return true;
  }
  bool Empty() const {
    for (auto w : bits_)
      if (w) return false;
    return true;
  }
  size_t Count() const;
  // The first member (non-member) from c on, 0x10000 when there is none.
  uint32_t NextMember(uint32_t c) const;
  uint32_t NextNonMember(uint32_t c) const;

 private:
  std::vector<uint64_t> bits_;  // 1024 words of 64 bits
};

class TKwRegExpr {
 public:
  static constexpr int cSlotCount = 15;  // slot 0 = whole match, 1..14 groups
  static constexpr int cMaxGroups = 14;
  static constexpr int cLoopStackMax = 10;          // nested counted loops
  static constexpr int32_t cInfinite = 2147483646;  // open-ended {n,} and complex * +
  static constexpr uint16_t cMagic = 216;
  static constexpr int cPrefixPlaces = 4;  // places a search checks before trying a start
  // The step budget of one search (all the start positions one Exec, ExecPos
  // or ExecNext tries): MaxMatchSteps plus cStepsPerUnit for every unit the
  // search has reached. A step is a node the matcher runs or a unit a repeat
  // counts. An ordinary search takes a few steps per unit, so even a 100 MB
  // text stays well inside; exponential backtracking on a short text stops
  // after the fixed part, at some 5 ns a step about a quarter of a second:
  // the window must not freeze on a typo in the find bar.
  static constexpr int64_t cDefaultMaxMatchSteps = 50'000'000;
  static constexpr int64_t cStepsPerUnit = 64;

  TKwRegExpr();
  virtual ~TKwRegExpr() = default;
  TKwRegExpr(const TKwRegExpr&) = default;
  TKwRegExpr& operator=(const TKwRegExpr&) = default;

  // Expression and settings
  void SetExpression(std::u16string_view text);
  const std::u16string& Expression() const { return ExpressionText; }
  void SetModifier(int kind, bool on);
  bool GetModifier(int kind) const;
  int GetModifiers() const { return Modifiers; }
  void SetLinePairedSeparator(std::u16string_view text);
  std::u16string GetLinePairedSeparator() const;
  void SetSpaceCharSet(std::u16string_view s);
  void SetWordCharSet(std::u16string_view s);
  void SetLineSeparatorChars(std::u16string_view s);
  void SetCaseInverter(TKwCaseInverter f);  // empty = the default ASCII one
  const std::u16string& GetSpaceCharSet() const { return SpaceCharSet; }
  const std::u16string& GetWordCharSet() const { return WordCharSet; }
  const std::u16string& GetLineSeparatorChars() const { return LineSeparatorChars; }
  char16_t InvertCase(char16_t c) const;
  // Letters beyond the BMP (Deseret, Osage, Adlam...) match case-insensitively
  // by this mapping; empty = they match only in their own case.
  void SetPointCaseInverter(TKwPointCaseInverter f);
  // The case-inverted form of each unit of a literal: a surrogate pair by
  // its code point. Its partner always lies in the same 1024-code block, so
  // only the low unit differs and a unit-by-unit compare stays exact.
  std::u16string InvertCaseOfText(std::u16string_view s) const;

  void Compile();
  bool IsCompiled() const { return Compiled; }
  const std::vector<uint16_t>& GetProgram() const { return Program; }
  char16_t GetFirstChar() const { return FirstChar; }
  bool GetAnchored() const { return Anchored; }
  const std::u16string& GetMustText() const { return MustText; }

  // Matching; positions are 1-based, lengths in UTF-16 units.
  // SetInputString keeps a copy of the text; SetInputView reads the text
  // where it is, without a copy: it must stay as it is (not edited, not
  // moved) until another input is set. A view whose text is split by a gap
  // is read across the gap as one text.
  void SetInputString(std::u16string_view text);
  void SetInputView(const TKwFlatTextView& text);
  std::u16string GetInputString() const { return Input().Copy(0, Input().Length()); }
  bool Exec(std::u16string_view text);
  bool ExecPos(int offset);
  bool ExecNext();
  int GetMatchPos(int n) const;
  int GetMatchLen(int n) const;
  std::u16string GetMatch(int n) const;

  std::u16string Substitute(std::u16string_view templ);
  std::u16string Replace(std::u16string_view input, std::u16string_view replacement, bool useSubstitution);
  // The pieces of the input between matches, and the rest after the last.
  std::vector<std::u16string> Split(std::u16string_view input);

  virtual void Error(int code);
  virtual std::string ErrorMsg(int code);
  int GetLastError() const { return LastError; }

  // The fixed part of a search's step budget (see cDefaultMaxMatchSteps).
  int64_t MaxMatchSteps = cDefaultMaxMatchSteps;

 private:
  friend class TKwRegCompiler;
  friend class TKwRegAnalyser;
  template <class>
  friend class TKwRegMatcher;
  template <class>
  friend class TKwRegSearch;

  [[noreturn]] void Fail(int code);
  void DropProgram();
  bool PrepareRun();  // compiles when needed; false when there is no program
  void ClearSlots();
  bool SearchFrom(int32_t start);
  int32_t FindMust(int32_t from);  // the next occurrence of MustScan's literal, the input length when none
  int32_t LastMust();              // its last occurrence, -1 when none
  void ReleaseBigStack();
  void RebuildCharSets();

  // The matcher's backtrack stack and loop registers, kept between runs to
  // spare allocations.
  std::vector<TKwRegFrame> Backtrack;
  std::vector<int32_t> LoopRegs;

  // Match slots as 0-based indexes into the input, -1 = unset.
  std::array<int32_t, cSlotCount> MatchStarts{};
  std::array<int32_t, cSlotCount> MatchEnds{};

  // Optimisation data of the compiled program. Each item only rules out
  // starts where no match can begin.
  char16_t FirstChar = 0;
  bool Anchored = false;
  bool LineAnchored = false;  // every match starts at a line start (m mode)
  // A literal every match contains (empty = none), as written; MustScan
  // finds it, with the case-inverted forms of case-insensitive places.
  std::u16string MustText;
  regex_detail::TKwRegLiteralScan MustScan;
  // Where the input holds MustScan's literal: its last occurrence (-1 =
  // none, -2 = not looked for yet), and the last forward search, which from
  // MustFrom found MustAt (the input length when there is none).
  int32_t MustLast = -2;
  int32_t MustFrom = -1;
  int32_t MustAt = -1;
  // The literal every match starts with; PureLiteral: it is the whole
  // expression, so a search needs no matcher.
  regex_detail::TKwRegLiteralScan PrefixScan;
  bool PureLiteral = false;
  // When the prefix is the program's first node (after the word boundary
  // test PrefixBound, cOpWordBound or cOpNotWordBound, 0 = none), the node
  // after it, where a try can start once the search has found the prefix
  // and made that test (0 = none).
  int32_t PrefixNext = 0;
  uint16_t PrefixBound = 0;
  bool HasFirstSet = false;  // FirstSet holds every possible first character
  TKwRegCharSet FirstSet;
  bool FirstLow[256] = {};                    // FirstSet below U+0100
  regex_detail::TKwRegRangeScan FirstRanges;  // FirstSet when it is a few ranges
  int32_t MaxMatchLength = -1;                // the longest possible match, -1 = unbounded
  // Every match is at least PrefixPlaces long (counted up to cPrefixPlaces),
  // and bit k of PrefixTable[c] tells whether character c may stand at place
  // k of a match (PrefixHigh: any character from U+0100 up).
  int PrefixPlaces = 0;
  uint8_t PrefixTable[256] = {};
  uint8_t PrefixHigh = 0;
  int32_t LeadRepeat = -1;  // node of a leading simple repeat whose failed tries may be skipped
  // The literal right after LeadRepeat (empty = none), and whether the
  // repeat's atom takes its first unit.
  regex_detail::TKwRegLiteralScan LeadScan;
  bool LeadNextInAtom = false;
  // A leading group of one possessive run whose text a back-reference
  // repeats, as in (\w+)\s+\1: its open node (-1 = none), the run's atom,
  // the nodes between the group's close and the back-reference, and whether
  // that compares case-insensitively.
  int32_t EchoOpen = -1;
  int32_t EchoAtom = -1;
  std::vector<int32_t> EchoChain;
  bool EchoCaseless = false;
  // Per program unit, at a greedy simple repeat that only one run length can
  // satisfy (so no other is ever tried): 1 when it is the longest run,
  // because what follows must start with a character the repeated atom never
  // takes; k + 1 when it is the longest run less k, because what follows is
  // a literal of k characters the atom takes, then something that cannot
  // come before a character of the atom (as in \w*ing\b).
  std::vector<uint8_t> Possessive;

  // Compile state
  int32_t ParsePos = 0;
  bool Compiling = false;
  bool Compiled = false;
  int GroupCount = 1;
  std::vector<uint16_t> Program;
  // Zero-progress guards of greedy complex loops: the loop register of a
  // loop's head and back node (by node offset, -1 = none), and per register
  // the node that leaves the loop.
  std::vector<int16_t> LoopRegOf;
  std::vector<int32_t> LoopExitOf;

  std::u16string ExpressionText;
  // What a search reads (View): the copy SetInputString keeps (Owned), or
  // the caller's text (SetInputView). A copy of the expression reads its
  // own copy of an owned input, the same text of a view.
  struct TInput {
    std::u16string Owned;
    TKwFlatTextView View;
    bool IsOwned = false;
    TInput() = default;
    TInput(const TInput& o) : Owned(o.Owned), View(o.IsOwned ? TKwFlatTextView(Owned) : o.View), IsOwned(o.IsOwned) {}
    TInput& operator=(const TInput& o) {
      if (this != &o) {
        Owned = o.Owned;
        IsOwned = o.IsOwned;
        View = IsOwned ? TKwFlatTextView(Owned) : o.View;
      }
      return *this;
    }
  };
  TInput InputText;
  const TKwFlatTextView& Input() const { return InputText.View; }
  bool HasInput = false;
  int LastError = 0;
  int Modifiers = 0;
  int CompileModifiers = 0;
  int ProgramModifiers = 0;

  std::u16string SpaceCharSet;
  std::u16string WordCharSet;
  std::u16string LineSeparatorChars;
  TKwRegCharSet SpaceSet, WordSet, LineSepSet;
  // WordSet when it is a few ranges (unusable otherwise): a run of word
  // characters is counted eight units at a time.
  regex_detail::TKwRegRangeScan WordRanges;
  bool LineFeedOnly = true;                // LF is the only line separator (no other, no pair)
  TKwCaseInverter CaseInverter;            // empty = default
  TKwPointCaseInverter PointCaseInverter;  // empty = none
  bool PairedSeparatorSet = false;
  char16_t PairedSeparatorHead = 0;
  char16_t PairedSeparatorTail = 0;
};

}  // namespace palimpa
