// The code tree model.
#include "lexer/adapter/code_tree.h"

#include <algorithm>

namespace palimpa {

void TKwCodeTree::Clear() {
  FNodes.clear();
  FTop.clear();
  FChildByText.clear();
  FChildrenIndexed = false;
  // The child index goes back to being made on demand: nodes added after this skip it until the
  // next FindChild.
  FNodeOfRange.clear();
  Selected = -1;
}

int TKwCodeTree::Add(int AParent, std::string AText, int AImageIndex, int ASelectedIndex, const TvdTextRange* ARange) {
  // A parent index that is not in the tree yet puts the node at the top level, so a parent's index
  // is lower than its child's.
  if (AParent >= Count()) AParent = -1;
  const int index = Count();
  // Must come before AText is moved into the node, since the key copies the text.
  if (FChildrenIndexed) FChildByText.emplace(std::make_pair(AParent, AText), index);  // keeps the first of a text
  if (ARange) FNodeOfRange.emplace(ARange, index);
  TKwCodeTreeNode node;
  node.Text = std::move(AText);
  node.Parent = AParent;
  node.ImageIndex = AImageIndex;
  node.SelectedIndex = ASelectedIndex;
  node.Range = ARange;
  // The node is stored before its parent's child list is touched, because growing FNodes may move
  // the parent.
  FNodes.push_back(std::move(node));
  if (AParent < 0)
    FTop.push_back(index);
  else
    FNodes[static_cast<size_t>(AParent)].Children.push_back(index);
  return index;
}

// Goes by ascending index and emplace ignores a key already present, so of two equal texts under
// one parent, at 2 and 5, node 2 is found, just as when Add keeps the index up.
void TKwCodeTree::IndexChildren() const {
  for (int i = 0; i < Count(); ++i) {
    const TKwCodeTreeNode& n = FNodes[static_cast<size_t>(i)];
    FChildByText.emplace(std::make_pair(n.Parent, n.Text), i);
  }
  FChildrenIndexed = true;
}

int TKwCodeTree::FindChild(int AParent, std::string_view AText) const {
  if (!FChildrenIndexed) IndexChildren();
  const auto it = FChildByText.find(std::make_pair(AParent, std::string(AText)));
  return it == FChildByText.end() ? -1 : it->second;
}

int TKwCodeTree::FindRangeNode(const TvdTextRange* ARange) const {
  const auto it = FNodeOfRange.find(ARange);
  return it == FNodeOfRange.end() ? -1 : it->second;
}

std::vector<int> TKwCodeTree::PathTo(int ANode) const {
  std::vector<int> path;
  // Ends because parents have lower indexes than their children; an index out of range gives an
  // empty path.
  for (int n = ANode; n >= 0 && n < Count(); n = FNodes[static_cast<size_t>(n)].Parent) path.push_back(n);
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace palimpa
