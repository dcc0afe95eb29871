// The lexer adapter tests' clock, lexer and editor.
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "lexer/block_rule.h"
#include "lexer/syntax_format.h"
#include "lexer/token_rule.h"
#include "tests/lexer/adapter/adapter_rig.h"
#include "tests/lexer/test_lexer_rules.h"

namespace palimpa::adapter_test {

// ---- The clock ----

class TTestClock::TClockTimer final : public TTimer {
 public:
  // The timer puts its own address in the clock's list and its destructor takes it out again, so
  // the clock has to outlive its timers.
  explicit TClockTimer(TTestClock& AClock) : FClock(AClock) { FClock.FTimers.push_back(this); }
  ~TClockTimer() override {
    auto& v = FClock.FTimers;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  // A running timer starts its wait afresh from the current time. A negative interval counts as 0,
  // which makes the timer due at once.
  void SetInterval(int AMs) override {
    FInterval = std::max(AMs, 0);
    if (FEnabled) Arm();
  }
  int Interval() const override { return FInterval; }
  // Enabling a timer that already runs leaves its due time alone. Disabling keeps the old due
  // time, which NextDue ignores.
  void SetEnabled(bool AOn) override {
    if (AOn && !FEnabled) {
      FEnabled = true;
      Arm();
    } else if (!AOn) {
      FEnabled = false;
    }
  }
  bool Enabled() const override { return FEnabled; }

  // The fresh sequence number breaks ties: of two timers due at the same millisecond, the one
  // armed earlier fires first.
  void Arm() {
    FDue = FClock.FNow + FInterval;
    FSeq = ++FClock.FSequence;
  }

  int64_t FDue = 0;
  int64_t FSeq = 0;

 private:
  TTestClock& FClock;
  int FInterval = 1000;
  bool FEnabled = false;
};

TTestClock::~TTestClock() {
  if (!FTimers.empty()) std::fprintf(stderr, "adapter tests: %zu timers outlive their clock\n", FTimers.size());
}

// The factory captures the clock by address and must not be called once the clock is gone.
TTimerFactory TTestClock::Factory() {
  return [this] { return std::make_unique<TClockTimer>(*this); };
}

TTestClock::TClockTimer* TTestClock::NextDue() const {
  TClockTimer* best = nullptr;
  for (TClockTimer* t : FTimers)
    if (t->Enabled() && (!best || t->FDue < best->FDue || (t->FDue == best->FDue && t->FSeq < best->FSeq))) best = t;
  return best;
}

bool TTestClock::RunNext() {
  TClockTimer* t = NextDue();
  if (!t) return false;
  // Time jumps straight to the due time without any real waiting, and max keeps it from running
  // backwards.
  FNow = std::max(FNow, t->FDue);
  // Arming comes before the handler so that a handler which disables the timer or changes its
  // interval has the last word, and because the timer may be gone afterwards.
  t->Arm();  // due again one interval on, as a repeating timer is
  ++FFired;
  if (t->OnTimer) {
    auto handler = t->OnTimer;  // the handler may replace it or destroy the timer
    handler();
  }
  return true;
}

// An enabled timer rearms itself on each tick, so the clock falls idle when handlers switch their
// timers off; AMaxTicks bounds the loop if they don't. A result equal to AMaxTicks can therefore
// mean that timers are still running.
int TTestClock::RunUntilIdle(int AMaxTicks) {
  int n = 0;
  while (n < AMaxTicks && RunNext()) ++n;
  return n;
}

// With one timer of 30 ms armed at time 0, RunFor(100) fires at 30, 60 and 90, returns 3 and
// leaves the clock at 100 with the next tick due at 120. A timer left enabled at interval 0 would
// keep this loop from ending.
int TTestClock::RunFor(int AMs) {
  const int64_t until = FNow + AMs;
  int n = 0;
  // The next timer is looked up again after each tick, since a handler may start, stop or destroy
  // timers.
  for (TClockTimer* t = NextDue(); t && t->FDue <= until; t = NextDue()) {
    RunNext();
    ++n;
  }
  FNow = std::max(FNow, until);
  return n;
}

int TTestClock::EnabledCount() const {
  return static_cast<int>(std::count_if(FTimers.begin(), FTimers.end(), [](auto* t) { return t->Enabled(); }));
}

// ---- The lexer ----

namespace {

TvdSyntaxFormat* AddStyle(TvdSyntAnalyzer& L, const std::string& AName, TColor AFont, TColor ABg = clNone,
                          TFontStyles AStyle = 0) {
  TvdSyntaxFormat* f = L.Formats().Add();
  f->SetDisplayName(AName);
  TvdFont font;
  font.Color = AFont;
  font.Style = AStyle;
  f->SetFont(font);
  f->SetBgColor(ABg);
  return f;
}

using test::AddBlockRule;
using test::AddTokenRule;

// A block from a word to AEndWord, named by the identifier after its
// opener, shown in the code tree under AGroup.
void AddTreeBlock(TvdSyntAnalyzer& L, const std::string& AWord, const std::string& AEndWord,
                  const std::u16string& AGroup) {
  // The mask 1u << 2 is the bit of token type 2, which MakeTestLexer gives to its Id rule; the
  // brace and paren rules use bit 3, for Symbol.
  TvdTagBlockCondition* open = AddBlockRule(L, AWord + " block", btRangeStart, AWord, 1u << 2);
  open->SetDisplayInTree(true);
  open->SetNameFmt(u"%s-1");
  open->SetGroupFmt(AGroup);
  open->SetTreeItemImage(AWord == "sec" ? 3 : 4);
  open->SetTreeGroupImage(1);
  open->SetNotCollapsed(true);
  AddBlockRule(L, AWord + " end", btRangeEnd, AEndWord, 1u << 2);
  // The opener finds its end rule by name, so this string must match the name given to the rule
  // above.
  open->SetBlockEnd(AWord + " end");
}

}  // namespace

std::unique_ptr<TvdSyntAnalyzer> MakeTestLexer() {
  auto L = std::make_unique<TvdSyntAnalyzer>();
  L->SetLexerName("Test");
  AddStyle(*L, "Comment", cCommentFont, clNone, fsItalic);
  AddStyle(*L, "Block comment", cCommentFont, cCommentBg, fsItalic);
  AddStyle(*L, "String", cStringFont);
  AddStyle(*L, "Id", cIdFont);
  AddStyle(*L, "Number", cNumberFont);
  AddStyle(*L, "Symbol", cSymbolFont);
  AddStyle(*L, "Keyword", cKeywordFont, clNone, fsBold);
  AddStyle(*L, "Bound", cKeywordFont, cBoundBg, fsBold);
  TvdSyntaxFormat* paren = AddStyle(*L, "Paren", clNone, cParenBg);
  paren->SetFormatType(ftBackGround);
  AddTokenRule(*L, "Line comment", u"//.*", 1, "Comment");
  // (?s) lets the comment span lines, and \Z lets an unclosed one run to the end of the text.
  AddTokenRule(*L, "Block comment", u"(?s)/\\*.*?(\\*/|\\Z)", 1, "Block comment");
  // A backslash takes the next character with it, so an escaped quote doesn't end the string. The
  // closing quote is optional: an unclosed string stops at its line end.
  AddTokenRule(*L, "String", u"\"(\\\\.|[^\"\\\\\\n])*\"?", 4, "String");
  AddTokenRule(*L, "Id", u"[a-z_]\\w*", 2, "Id");
  AddTokenRule(*L, "Number", u"\\d+", 5, "Number");
  AddTokenRule(*L, "Symbol", u"[{}();=,<>]", 3, "Symbol");

  TvdTagBlockCondition* kw = AddBlockRule(*L, "Keywords", btTagDetect, "if else while return int", 1u << 2);
  kw->SetStyleName("Keyword");
  TvdTagBlockCondition* open = AddBlockRule(*L, "Block", btRangeStart, "{", 1u << 3);
  // An adapter text test finds this rule by its collapse text, and others expect it as the fold
  // hint.
  open->SetCollapseFmt(u"{...}");
  open->SetDrawStaple(true);
  open->SetStyleName("Bound");
  open->SetDynHighlight(dhBound);
  open->SetHighlightPos(cpBound);
  open->SetDynSelectMin(true);
  open->SetDisplayInTree(false);
  AddBlockRule(*L, "Block end", btRangeEnd, "}", 1u << 3);
  open->SetBlockEnd("Block end");
  TvdTagBlockCondition* po = AddBlockRule(*L, "Parens", btRangeStart, "(", 1u << 3);
  po->SetNotCollapsed(true);
  po->SetDisplayInTree(false);
  po->SetStyleName("Paren");
  po->SetDynHighlight(dhRange);
  po->SetHighlightPos(cpAny);
  AddBlockRule(*L, "Parens end", btRangeEnd, ")", 1u << 3);
  po->SetBlockEnd("Parens end");
  AddTreeBlock(*L, "sec", "end", u"A\\B");
  AddTreeBlock(*L, "top", "stop", u"\\Top");
  TvdTagBlockCondition* sep = AddBlockRule(*L, "Separator", btLineBreak, "return", 1u << 2);
  sep->SetLinePos(lbBottom);
  return L;
}

// ---- Row dumps ----

namespace {

std::string Hex(TColor C) {
  if (C == clNone) return "-";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(C));
  return buf;
}

}  // namespace

// A part of length 0 ends the list. "0+2:101010/-B" reads as offset 0, length 2, font 101010, no
// background, bold.
std::string DumpParts(const TKwLineParts& AParts, TColor AColorAfterEol) {
  std::string s;
  for (int i = 0; i < TKwLineParts::cMaxParts && AParts[i].Len > 0; ++i) {
    const TKwLinePart& p = AParts[i];
    if (!s.empty()) s += ' ';
    s += std::to_string(p.Offset) + "+" + std::to_string(p.Len) + ":" + Hex(p.ColorFont) + "/" + Hex(p.ColorBG);
    if (p.FontBold) s += 'B';
    if (p.FontItalic) s += 'I';
    if (p.FontStrikeOut) s += 'S';
  }
  if (AColorAfterEol != clNone) s += " | eol:" + Hex(AColorAfterEol);
  return s;
}

std::string DumpFolds(const TKwSynRanges& ARanges) {
  std::string s;
  for (int i = 0; i < ARanges.Count(); ++i) {
    const TKwSynRange& r = ARanges.Items(i);
    if (!s.empty()) s += ' ';
    s += std::to_string(r.X) + "," + std::to_string(r.Y) + "-" + std::to_string(r.Y2) + (r.WithStaple ? "s" : "") +
         "^" + std::to_string(ARanges.Parent(i)) + "'" + std::string(ARanges.Hint(i)) + "'";
  }
  return s;
}

// ---- The editor ----

TAdapterRig::TAdapterRig(int AColumns, int ARows) : Edit(Platform.Services()), Host(Edit, AColumns * 8, ARows * 16) {
  // Gutter, ruler and extra line spacing would take room from the text, while the host is sized
  // for bare cells of 8 by 16 pixels.
  Edit.OptGutterVisible = false;
  Edit.OptRulerVisible = false;
  Edit.SetOptCharSpacingY(0);
  Edit.Colors.TextFont = cTextFont;
}

// Detaching first means the adapter lets go of the editor while both still exist, whatever order
// the members are destroyed in.
TAdapterRig::~TAdapterRig() { Adapter.AttachEditor(nullptr); }

// The adapter is told of the new text if it is attached; otherwise it meets the text in Assign.
void TAdapterRig::SetText(std::u16string_view AText) {
  Edit.SetText(AText);
  if (Edit.AdapterHilite) Adapter.EditorTextChanged(Edit);
}

// Null stands for the rig's own lexer, so a test that wants no lexer calls the adapter's
// AssignLexer itself.
void TAdapterRig::Assign(TvdSyntAnalyzer* ALexer) {
  Adapter.AttachEditor(&Edit);
  Adapter.AssignLexer(ALexer ? ALexer : Lexer.get());
}

void TAdapterRig::CaretAt(int AX, int AY) {
  Edit.DoCaretSingle(AX, AY);
  Edit.DoEventCarets();
}

// The background parse isn't run here; tests call FinishParse before they compare results.
void TAdapterRig::CommandAt(int AX, int AY, int ACommand, std::u16string_view AText) {
  Edit.DoCaretSingle(AX, AY);
  Edit.DoCommand(ACommand, AText);
}

std::string TAdapterRig::Row(int ALine, int ACharIndex, int ALen) {
  TKwLineParts parts;
  TColor eol = clNone;
  // ACharIndex counts from 1, and a negative ALen means the rest of the line: from index 4 in a
  // line of 10 characters, 10 - 3 = 7 are left.
  const int len = ALen >= 0 ? ALen : Edit.GetStrings().GetLineLength(ALine) - (ACharIndex - 1);
  Adapter.CalcLineColors(Edit, parts, ALine, ACharIndex, len, eol);
  return DumpParts(parts, eol);
}

std::u16string TAdapterRig::DocText() const { return Edit.GetStrings().GetTextString(); }

}  // namespace palimpa::adapter_test
