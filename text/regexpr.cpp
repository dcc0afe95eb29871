// TKwRegExpr's settings, input and match slots.
#include "text/regexpr.h"

#include <bit>

namespace palimpa {

size_t TKwRegCharSet::Count() const {
  size_t n = 0;
  for (auto w : bits_) n += static_cast<size_t>(std::popcount(w));
  return n;
}

uint32_t TKwRegCharSet::NextMember(uint32_t c) const {
  while (c <= 0xFFFF) {
    uint64_t w = bits_[c >> 6] >> (c & 63);
    if (w) return c + static_cast<uint32_t>(std::countr_zero(w));
    c = (c | 63) + 1;
  }
  return 0x10000;
}

uint32_t TKwRegCharSet::NextNonMember(uint32_t c) const {
  while (c <= 0xFFFF) {
    uint64_t w = ~bits_[c >> 6] >> (c & 63);
    if (w) return c + static_cast<uint32_t>(std::countr_zero(w));
    c = (c | 63) + 1;
  }
  return 0x10000;
}

namespace {
constexpr int cModBits[7] = {0, cRegModI, cRegModR, cRegModS, cRegModG, cRegModM, cRegModX};
}

TKwRegExpr::TKwRegExpr()
    : SpaceCharSet(u" \t\n\r\f"),
      WordCharSet(u"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_"),
      LineSeparatorChars(u"\n") {
  SetModifier(1, false);
  SetModifier(2, true);
  SetModifier(3, true);
  SetModifier(4, true);
  SetModifier(5, false);
  RebuildCharSets();
  ClearSlots();
}

void TKwRegExpr::Fail(int code) {
  Error(code);
  // Error always raises; this keeps the engine sound when an override does not.
  throw EKwRegExpr(ErrorMsg(code), code, 0);
}

void TKwRegExpr::DropProgram() {
  Program.clear();
  LoopRegOf.clear();
  LoopExitOf.clear();
  Possessive.clear();
  Compiled = false;
}

void TKwRegExpr::RebuildCharSets() {
  SpaceSet.Clear();
  WordSet.Clear();
  LineSepSet.Clear();
  for (char16_t c : SpaceCharSet) SpaceSet.Add(c);
  for (char16_t c : WordCharSet) WordSet.Add(c);
  for (char16_t c : LineSeparatorChars) LineSepSet.Add(c);
  WordRanges.Build(WordSet);
  LineFeedOnly = LineSeparatorChars == u"\n" && !PairedSeparatorSet;
}

void TKwRegExpr::SetExpression(std::u16string_view text) {
  if (text == ExpressionText && Compiled) return;
  // An empty text also drops the old program, so a run reports the missing
  // expression instead of searching with the previous one.
  ExpressionText.assign(text);
  DropProgram();
}

void TKwRegExpr::SetModifier(int kind, bool on) {
  if (kind < 1 || kind > 6) Fail(cRegErrModifierKind);
  if (on)
    Modifiers |= cModBits[kind];
  else
    Modifiers &= ~cModBits[kind];
}

bool TKwRegExpr::GetModifier(int kind) const { return kind >= 1 && kind <= 6 && (Modifiers & cModBits[kind]) != 0; }

void TKwRegExpr::SetLinePairedSeparator(std::u16string_view text) {
  if (text.empty()) {
    if (PairedSeparatorSet) {
      PairedSeparatorSet = false;
      RebuildCharSets();
      DropProgram();
    }
    return;
  }
  if (text.size() != 2 || text[0] == text[1]) Fail(128);
  if (PairedSeparatorSet && PairedSeparatorHead == text[0] && PairedSeparatorTail == text[1]) return;
  PairedSeparatorSet = true;
  PairedSeparatorHead = text[0];
  PairedSeparatorTail = text[1];
  RebuildCharSets();
  DropProgram();
}

std::u16string TKwRegExpr::GetLinePairedSeparator() const {
  if (!PairedSeparatorSet) return {};
  return std::u16string{PairedSeparatorHead, PairedSeparatorTail};
}

void TKwRegExpr::SetSpaceCharSet(std::u16string_view s) {
  SpaceCharSet.assign(s);
  RebuildCharSets();
  DropProgram();
}

void TKwRegExpr::SetWordCharSet(std::u16string_view s) {
  WordCharSet.assign(s);
  RebuildCharSets();
  DropProgram();
}

void TKwRegExpr::SetLineSeparatorChars(std::u16string_view s) {
  LineSeparatorChars.assign(s);
  RebuildCharSets();
  DropProgram();
}

void TKwRegExpr::SetCaseInverter(TKwCaseInverter f) {
  CaseInverter = std::move(f);
  DropProgram();
}

char16_t TKwRegExpr::InvertCase(char16_t c) const {
  if (CaseInverter) return CaseInverter(c);
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  return c;
}

void TKwRegExpr::SetPointCaseInverter(TKwPointCaseInverter f) {
  PointCaseInverter = std::move(f);
  DropProgram();
}

std::u16string TKwRegExpr::InvertCaseOfText(std::u16string_view s) const {
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF;
    if (!pair) {
      out += InvertCase(c);
      continue;
    }
    const char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
    const char32_t inv = PointCaseInverter ? PointCaseInverter(cp) : cp;
    // A partner in another block would need both units to change together,
    // which a unit-by-unit compare cannot express: such a pair keeps its case.
    const bool sameBlock = inv >= 0x10000 && inv <= 0x10FFFF && ((inv - 0x10000) >> 10) == ((cp - 0x10000) >> 10);
    out += c;
    out += sameBlock ? static_cast<char16_t>(0xDC00 + ((inv - 0x10000) & 0x3FF)) : s[i + 1];
    ++i;
  }
  return out;
}

void TKwRegExpr::ClearSlots() {
  MatchStarts.fill(-1);
  MatchEnds.fill(-1);
}

void TKwRegExpr::SetInputString(std::u16string_view text) {
  ClearSlots();
  // Copied in pieces of 128 KB: measured on x86-64, the C library copies a
  // block of several megabytes here at half the speed it copies the same
  // bytes in pieces below its large-block threshold (about the size of the
  // second-level cache); elsewhere the pieces cost nothing.
  constexpr size_t cCopyPiece = 64 * 1024;
  std::u16string& owned = InputText.Owned;
  owned.clear();
  owned.reserve(text.size());
  for (size_t at = 0; at < text.size(); at += cCopyPiece) owned.append(text.substr(at, cCopyPiece));
  InputText.View = TKwFlatTextView(owned);
  InputText.IsOwned = true;
  HasInput = true;
  MustFrom = MustAt = -1;
  MustLast = -2;
}

void TKwRegExpr::SetInputView(const TKwFlatTextView& text) {
  ClearSlots();
  // A copy kept from an earlier input is given back: the view is all we read.
  std::u16string().swap(InputText.Owned);
  InputText.View = text;
  InputText.IsOwned = false;
  HasInput = true;
  MustFrom = MustAt = -1;
  MustLast = -2;
}

bool TKwRegExpr::Exec(std::u16string_view text) {
  SetInputString(text);
  return ExecPos(1);
}

bool TKwRegExpr::PrepareRun() {
  if (Modifiers != ProgramModifiers) DropProgram();
  if (Program.empty()) Compile();
  if (Program.empty()) return false;
  if (Program[0] != cMagic) Fail(1004);
  return true;
}

bool TKwRegExpr::ExecPos(int offset) {
  ClearSlots();
  if (!PrepareRun()) return false;
  if (!HasInput) Fail(1005);
  if (offset < 1) Fail(1006);
  if (offset > Input().Length() + 1) return false;
  bool found = SearchFrom(offset - 1);
  ReleaseBigStack();
  return found;
}

bool TKwRegExpr::ExecNext() {
  if (!HasInput || MatchEnds[0] < 0) Fail(1007);
  int32_t end = MatchEnds[0];
  int32_t next = end + 1;
  if (end == MatchStarts[0]) {
    ++next;
    // After an empty match before a surrogate pair, step over the whole pair so
    // that no match (and no replacement) lands between its halves.
    if (end + 1 < Input().Length() && Input()[end] >= 0xD800 && Input()[end] <= 0xDBFF && Input()[end + 1] >= 0xDC00 &&
        Input()[end + 1] <= 0xDFFF)
      ++next;
  }
  return ExecPos(next);
}

int TKwRegExpr::GetMatchPos(int n) const {
  if (n < 0 || n >= cSlotCount || !HasInput || MatchStarts[n] < 0 || MatchEnds[n] < 0) return -1;
  return MatchStarts[n] + 1;
}

int TKwRegExpr::GetMatchLen(int n) const {
  if (n < 0 || n >= cSlotCount || !HasInput || MatchStarts[n] < 0 || MatchEnds[n] < 0) return -1;
  return MatchEnds[n] - MatchStarts[n];
}

std::u16string TKwRegExpr::GetMatch(int n) const {
  if (n < 0 || n >= cSlotCount || !HasInput || MatchStarts[n] < 0 || MatchEnds[n] < 0 || MatchStarts[n] >= MatchEnds[n])
    return {};
  return Input().Copy(MatchStarts[n], MatchEnds[n] - MatchStarts[n]);
}

}  // namespace palimpa
