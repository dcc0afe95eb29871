// TKwRegExpr reading its input in place (SetInputView): a contiguous text
// and a text split by a gap, as the flat text buffer keeps it after an
// edit, must give every match a copy of the same text gives, also matches
// that run across the gap, look behind it or end right at it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "text/flat_text_view.h"
#include "text/regexpr.h"

namespace palimpa {
namespace {

// The text's units [0, split) and [split, n) with a gap of filler between,
// as a gap array lays them out.
struct TGappedText {
  std::u16string Storage;
  TKwFlatTextView View;
  TGappedText(std::u16string_view AText, int32_t ASplit, int32_t AGap) {
    Storage.assign(AText.substr(0, ASplit));
    Storage.append(static_cast<size_t>(AGap), u'\xFFFF');
    Storage.append(AText.substr(ASplit));
    View = TKwFlatTextView(Storage.data(), Storage.data() + AGap, ASplit, static_cast<int32_t>(AText.size()));
  }
};

std::string Ascii(std::u16string_view AText) { return std::string(AText.begin(), AText.end()); }

// An expression with "^" and "$" at line breaks, as the finder runs it.
TKwRegExpr LineExpression(const char16_t* APattern) {
  TKwRegExpr re;
  re.SetModifier(5, true);
  re.SetExpression(APattern);
  return re;
}

// Every match from the start (position, length, group 1 position, length).
std::vector<std::vector<int>> AllMatches(TKwRegExpr& re) {
  std::vector<std::vector<int>> out;
  if (!re.ExecPos(1)) return out;
  do out.push_back({re.GetMatchPos(0), re.GetMatchLen(0), re.GetMatchPos(1), re.GetMatchLen(1)});
  while (re.ExecNext());
  return out;
}

TEST(RegExprView, InPlaceInputFindsWhatACopyFinds) {
  const std::u16string text = u"ab abc\nabd cab\n\nxx yy xx\nend";
  const char16_t* const patterns[] = {
      u"\\bab\\w*", u"b$", u"^\\w", u"(\\w+) \\1", u"c\\nab", u"[^\\n]+", u"\\Bb", u"x*", u"end", u"\\w+\\b",
  };
  for (const char16_t* pattern : patterns) {
    TKwRegExpr reference = LineExpression(pattern);
    reference.SetInputString(text);
    const auto expected = AllMatches(reference);
    // Contiguous, then split at every place (a gap at each end is none).
    for (int32_t split = -1; split <= static_cast<int32_t>(text.size()); ++split) {
      TKwRegExpr re = LineExpression(pattern);
      TGappedText gapped(text, std::max(split, 0), 5);
      if (split < 0)
        re.SetInputView(text);
      else
        re.SetInputView(gapped.View);
      EXPECT_EQ(expected, AllMatches(re)) << "pattern " << Ascii(pattern) << " split " << split;
      EXPECT_TRUE(re.GetInputString() == text);
    }
  }
}

TEST(RegExprView, LongTextSplitAnywhereFindsWhatACopyFinds) {
  // Long enough for the vectorised scans (blocks of 8 and 16 units, the
  // range scan from 128 units on) to run on each side of the gap.
  std::u16string text;
  for (int i = 0; i < 120; ++i) text += i % 7 ? u"value index; " : u"buffer_line\n    count = result;\n";
  const char16_t* const patterns[] = {u"buffer_line", u"\\bc\\w+t\\b", u"e\\n +c", u"[xy]\\w*", u"\\w+;"};
  for (const char16_t* pattern : patterns) {
    TKwRegExpr reference = LineExpression(pattern);
    reference.SetInputString(text);
    const auto expected = AllMatches(reference);
    ASSERT_FALSE(expected.empty()) << Ascii(pattern);
    for (int32_t split = 1; split < static_cast<int32_t>(text.size()); split += 37) {
      TKwRegExpr re = LineExpression(pattern);
      TGappedText gapped(text, split, 64);
      re.SetInputView(gapped.View);
      EXPECT_EQ(expected, AllMatches(re)) << "pattern " << Ascii(pattern) << " split " << split;
    }
  }
}

TEST(RegExprView, CopiesOfTheExpressionKeepReadingTheirInput) {
  // A copy of an expression with its own copy of the input reads that copy,
  // not the original's, which may go away.
  std::u16string text = u"one two";
  auto original = std::make_unique<TKwRegExpr>();
  original->SetExpression(u"t\\w+");
  original->SetInputString(text);
  TKwRegExpr copy(*original);
  original.reset();
  ASSERT_TRUE(copy.ExecPos(1));
  EXPECT_EQ(u"two", copy.GetMatch(0));
  // A view is shared: the copy reads the same text.
  TKwRegExpr viewer;
  viewer.SetExpression(u"o\\w*");
  viewer.SetInputView(text);
  TKwRegExpr second = viewer;
  ASSERT_TRUE(second.ExecPos(2));
  EXPECT_EQ(7, second.GetMatchPos(0));
}

}  // namespace
}  // namespace palimpa
