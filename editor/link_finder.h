// Finding links (addresses) in the visible lines: the editor compiles the
// user's link expression once through a factory and asks the result for the
// matches of each line.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace palimpa {

struct TKwLinkMatch {
  int Start = 0;  // 0-based column
  int Length = 0;
};

class TKwLinkFinder {
 public:
  virtual ~TKwLinkFinder() = default;
  virtual void FindAll(std::u16string_view ALine, std::vector<TKwLinkMatch>& AMatches) = 0;
};

// Compiles an expression (case-insensitive, multi-line, dot not matching
// line ends); throws for a malformed one.
using TKwLinkFinderFactory = std::function<std::unique_ptr<TKwLinkFinder>(std::u16string_view AExpression)>;

// The factory new editors start with: regular expressions of the text
// storage.
TKwLinkFinderFactory DefaultLinkFinderFactory();

}  // namespace palimpa
