// Output lines to file positions.
#include "app/window/output_line.h"

#include <charconv>

#include "text/utf_convert.h"

namespace palimpa {

namespace {

bool IsGroup(int AGroup) { return AGroup >= 1 && AGroup <= TOutputLineParser::cMaxGroups; }

// A decimal number with an optional sign, nothing else; ADefault otherwise
// (also beyond the range of int).
int NumberOr(std::u16string_view AText, int ADefault) {
  std::string ascii;
  for (char16_t c : AText) {
    if (c > 0x7F) return ADefault;
    ascii += static_cast<char>(c);
  }
  const char* first = ascii.data();
  const char* last = first + ascii.size();
  if (first != last && *first == '+') ++first;
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (first == last || error != std::errc() || end != last) return ADefault;
  return value;
}

}  // namespace

bool TOutputLineParser::Prepare(const std::string& AExpr) {
  if (FPrepared && AExpr == FExpr) return FValid;
  FExpr = AExpr;
  FPrepared = true;
  ++FCompilations;
  try {
    FRegex = TKwRegExpr();
    FRegex.SetModifier(1, false);  // i: case-sensitive
    FRegex.SetModifier(3, false);  // s: "." stops at line breaks
    FRegex.SetExpression(Utf8ToUtf16(AExpr));
    FRegex.Compile();
    FValid = true;
  } catch (const EKwRegExpr&) {
    FValid = false;
  }
  return FValid;
}

TOutputPosition TOutputLineParser::Parse(const TAppPanelProps& AProps, std::u16string_view ALine) {
  TOutputPosition r;
  r.File = AProps.DefaultFile;
  if (AProps.Regex.empty() || !IsGroup(AProps.LineGroup) || ALine.empty()) return r;
  if (!Prepare(AProps.Regex)) return r;
  bool matched = false;
  try {
    // The leftmost match is found first: a line names a position only when
    // that match starts the line.
    matched = FRegex.Exec(ALine) && FRegex.GetMatchPos(0) == 1;
  } catch (const EKwRegExpr&) {
    matched = false;  // the step budget of a pathological expression
  }
  if (!matched) return r;
  if (IsGroup(AProps.FileGroup)) {
    const std::u16string file = FRegex.GetMatch(AProps.FileGroup);
    if (!file.empty()) r.File = Utf16ToUtf8(file);
  }
  r.Line = NumberOr(FRegex.GetMatch(AProps.LineGroup), -1);
  if (IsGroup(AProps.ColGroup)) r.Col = NumberOr(FRegex.GetMatch(AProps.ColGroup), 0);
  if (!AProps.ZeroBased) {
    if (r.Line > 0) --r.Line;
    if (r.Col > 0) --r.Col;
  }
  return r;
}

void ParseOutputLine(const TAppPanelProps& AProps, std::u16string_view ALine, std::string& AFile, int& ALineIndex,
                     int& ACol) {
  TOutputLineParser parser;
  TOutputPosition p = parser.Parse(AProps, ALine);
  AFile = std::move(p.File);
  ALineIndex = p.Line;
  ACol = p.Col;
}

}  // namespace palimpa
