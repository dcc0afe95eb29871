// TKwCodeTree: the code tree of a document (functions, classes, sections
// the lexer's rules mark for it) as a plain model that the lexer adapter
// fills and the application shows in its tree view. Nodes are by index;
// a fill replaces them all.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace palimpa {

class TvdTextRange;

struct TKwCodeTreeNode {
  std::string Text;  // UTF-8
  int Parent = -1;   // -1 at the top level
  // The image of the node, shown selected or not; -1 for none.
  int ImageIndex = -1;
  int SelectedIndex = -1;
  // The range the node stands for; nil for a group node. Owned by the
  // parse, valid until the text changes: hand it back to the adapter
  // (GetRangeBounds), which checks it, rather than reading it.
  const TvdTextRange* Range = nullptr;
  std::vector<int> Children;
};

class TKwCodeTree {
 public:
  void Clear();
  int Count() const { return static_cast<int>(FNodes.size()); }
  bool Empty() const { return FNodes.empty(); }
  const TKwCodeTreeNode& Node(int AIndex) const { return FNodes[static_cast<size_t>(AIndex)]; }
  // The top-level nodes in order.
  const std::vector<int>& TopLevel() const { return FTop; }
  // Children of AParent (-1: the top level) in order.
  const std::vector<int>& Children(int AParent) const {
    return AParent < 0 ? FTop : FNodes[static_cast<size_t>(AParent)].Children;
  }

  // A node appended under AParent (-1: top level); returns its index.
  int Add(int AParent, std::string AText, int AImageIndex, int ASelectedIndex, const TvdTextRange* ARange);
  // The first child of AParent (-1: top level) with exactly this text, -1.
  int FindChild(int AParent, std::string_view AText) const;
  // The node whose range is ARange, -1.
  int FindRangeNode(const TvdTextRange* ARange) const;
  // The path of parents from the top down to ANode, the node included.
  std::vector<int> PathTo(int ANode) const;

  // The node the adapter picked for the caret (SelectTreeNodeAtCaret); -1.
  int Selected = -1;
  // Raised after each fill, so that the view shows the new nodes.
  std::function<void(TKwCodeTree& ASender)> OnChanged;

 private:
  std::vector<TKwCodeTreeNode> FNodes;
  std::vector<int> FTop;
  // The first child of each text under each parent (the search of group
  // nodes runs once per range: no scan over the siblings). Made at the
  // first search and kept from then on: a tree without groups never pays
  // for it.
  void IndexChildren() const;
  mutable std::map<std::pair<int, std::string>, int, std::less<>> FChildByText;
  mutable bool FChildrenIndexed = false;
  std::unordered_map<const TvdTextRange*, int> FNodeOfRange;
};

}  // namespace palimpa
