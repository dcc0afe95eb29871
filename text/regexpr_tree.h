// The parse tree between TKwRegExpr's parser and its program emitter and
// analyser (internal).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace palimpa {
class TKwRegExpr;
}

namespace palimpa::regex_detail {

// Parse flags: never matches empty, matches exactly one character (so the
// counting loop can repeat it), starts with a repeat.
constexpr int cFlagHasWidth = 1;
constexpr int cFlagSimple = 2;
constexpr int cFlagStartsWithRepeat = 4;

struct TreeNode {
  enum Kind { kAlt, kSeq, kGroup, kLiteral, kClass, kSimple, kAssert, kBackRef, kComment, kNothing, kRepeat };
  Kind kind = kNothing;
  uint16_t op = 0;                                    // opcode for literal, class, simple, assert, back-ref
  std::u16string text;                                // literal characters
  std::vector<std::pair<char16_t, char16_t>> ranges;  // class members (folded for CI), sorted
  int group = 0;                                      // group number or back-reference
  char quant = 0;                                     // repeat: '*', '+', '?', '{'
  int32_t min = 0, max = 0;
  bool lazy = false;
  bool simpleAtom = false;
  std::vector<TreeNode> kids;  // alt: branches (seq); seq: pieces; group: one alt; repeat: atom
};

// Fills the search data of re from the tree of its freshly emitted program.
void AnalyseRegExprTree(TKwRegExpr& re, const TreeNode& top);

}  // namespace palimpa::regex_detail
