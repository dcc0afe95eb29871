// The default link finder: the text storage's regular expressions.
#include "editor/link_finder.h"

#include "text/regexpr.h"

namespace palimpa {

namespace {

class TRegexLinkFinder final : public TKwLinkFinder {
 public:
  explicit TRegexLinkFinder(std::u16string_view AExpression) {
    FRegex.SetExpression(AExpression);
    FRegex.SetModifier(1, true);   // i
    FRegex.SetModifier(3, false);  // s
    FRegex.SetModifier(5, true);   // m
    FRegex.Compile();              // throws EKwRegExpr for a malformed expression
  }

  void FindAll(std::u16string_view ALine, std::vector<TKwLinkMatch>& AMatches) override {
    if (ALine.empty()) return;
    try {
      bool found = FRegex.Exec(ALine);
      while (found) {
        const int len = FRegex.GetMatchLen(0);
        AMatches.push_back({FRegex.GetMatchPos(0) - 1, len});
        if (len <= 0) break;  // an empty match would not move on
        found = FRegex.ExecNext();
      }
    } catch (const EKwRegExpr&) {
      // A line that exhausts the matcher's budget just shows no more links.
    }
  }

 private:
  TKwRegExpr FRegex;
};

}  // namespace

TKwLinkFinderFactory DefaultLinkFinderFactory() {
  return [](std::u16string_view AExpression) -> std::unique_ptr<TKwLinkFinder> {
    return std::make_unique<TRegexLinkFinder>(AExpression);
  };
}

}  // namespace palimpa
