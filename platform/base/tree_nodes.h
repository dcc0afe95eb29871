// The nodes of a tree view, without the view: each node has a text, two
// image indexes, a value its owner attaches, an expanded flag and its
// children in order. Owners hold nodes by handle; a handle stays the same
// while its node lives and goes stale when the node is deleted, so a handle
// kept by a plug-in can never reach another node. A listener (the view)
// hears every change before and after it is made, or, inside a batch, one
// reset for the whole batch.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace palimpa {

// A node, or none (Id 0). The low 32 bits name the node's slot, the high 32
// bits the stamp it was made with; a slot made again gets a new stamp.
struct TTreeNode {
  uint64_t Id = 0;
  explicit operator bool() const { return Id != 0; }
  friend bool operator==(TTreeNode, TTreeNode) = default;
};

// Told of changes to the nodes. AParent none means the top level. Between
// NodesResetting and NodesReset anything may have changed.
class TTreeNodesListener {
 public:
  virtual ~TTreeNodesListener() = default;
  virtual void NodesInserting(TTreeNode /*AParent*/, int /*AFirst*/, int /*ALast*/) {}
  virtual void NodesInserted(TTreeNode /*AParent*/, int /*AFirst*/, int /*ALast*/) {}
  virtual void NodesRemoving(TTreeNode /*AParent*/, int /*AFirst*/, int /*ALast*/) {}
  virtual void NodesRemoved(TTreeNode /*AParent*/, int /*AFirst*/, int /*ALast*/) {}
  // Text, image or data of ANode.
  virtual void NodeChanged(TTreeNode /*ANode*/) {}
  // Siblings change places (moves, sorting); no node comes or goes.
  virtual void NodesReordering() {}
  virtual void NodesReordered() {}
  virtual void NodesResetting() {}
  virtual void NodesReset() {}
};

class TTreeNodes {
 public:
  // Orders siblings: true when A goes before B.
  using TLess = std::function<bool(TTreeNode A, TTreeNode B)>;

  TTreeNodes();
  TTreeNodes(const TTreeNodes&) = delete;
  TTreeNodes& operator=(const TTreeNodes&) = delete;

  void SetListener(TTreeNodesListener* AListener) { FListener = AListener; }

  // --- Reading: none and stale handles give the empty answer ---
  // Live nodes, the invisible root not counted.
  int Count() const { return FCount; }
  bool Valid(TTreeNode ANode) const { return SlotOf(ANode) != 0; }
  const std::u16string& Text(TTreeNode ANode) const;
  int ImageIndex(TTreeNode ANode) const;     // -1 for none
  int SelectedIndex(TTreeNode ANode) const;  // the image while selected; -1 for none
  intptr_t Data(TTreeNode ANode) const;      // 0 for none
  // Only a node with children is ever expanded.
  bool Expanded(TTreeNode ANode) const;
  // None for a top-level node.
  TTreeNode Parent(TTreeNode ANode) const;
  // AParent none: the top level.
  int ChildCount(TTreeNode AParent) const;
  TTreeNode Child(TTreeNode AParent, int AIndex) const;
  bool HasChildren(TTreeNode ANode) const { return ANode && ChildCount(ANode) > 0; }
  // Position among its siblings; -1 for none.
  int IndexOf(TTreeNode ANode) const;
  // 0 for top-level nodes; -1 for none.
  int Level(TTreeNode ANode) const;
  // Whether ANode is AAncestor or lies below it.
  bool IsWithin(TTreeNode ANode, TTreeNode AAncestor) const;
  // The first child of AParent with exactly this text.
  TTreeNode FindChild(TTreeNode AParent, std::u16string_view AText) const;
  TTreeNode NextSibling(TTreeNode ANode) const;
  TTreeNode PrevSibling(TTreeNode ANode) const;
  // Tree order: a node, then its children, then its next sibling.
  TTreeNode Next(TTreeNode ANode) const;
  TTreeNode Prev(TTreeNode ANode) const;
  // First node in tree order; none when empty.
  TTreeNode First() const { return Child({}, 0); }

  // --- Changing ---
  // A node under AParent (none: top level) at AIndex among its siblings;
  // -1 or an index past the end appends. A stale parent adds nothing.
  TTreeNode Add(TTreeNode AParent, std::u16string AText, int AIndex = -1);
  // Deletes the node with everything below it.
  bool Delete(TTreeNode ANode);
  void Clear();
  bool SetText(TTreeNode ANode, std::u16string AText);
  // Both image indexes at once (normal and selected).
  bool SetImages(TTreeNode ANode, int AImageIndex, int ASelectedIndex);
  bool SetData(TTreeNode ANode, intptr_t AData);
  // Moves a node among its siblings (clamped to the last place).
  bool Move(TTreeNode ANode, int AIndex);
  // Sorts the children of AParent (none: the top level), and with
  // ARecursive every level below; by text ignoring case without ALess.
  // Equal nodes keep their order.
  void Sort(TTreeNode AParent, bool ARecursive, const TLess& ALess = {});
  // The expanded flag as the view keeps it; refused (false) for a node
  // without children. Not a change the listener hears of.
  bool SetExpandedFlag(TTreeNode ANode, bool AExpanded);

  // A batch: nested; the listener hears one reset for all the changes made
  // before the last EndUpdate (and nothing when none were made).
  void BeginUpdate() { ++FUpdateDepth; }
  void EndUpdate();
  bool Updating() const { return FUpdateDepth > 0; }

 private:
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  struct TSlot {
    std::u16string Text;
    intptr_t Data = 0;
    int ImageIndex = -1;
    int SelectedIndex = -1;
    uint32_t Parent = kNoSlot;
    uint32_t Row = 0;    // index in the parent's Children
    uint32_t Stamp = 0;  // 0 while the slot is free
    bool Expanded = false;
    std::vector<uint32_t> Children;
  };

  // The slot of a live node; 0 (the root's slot) for none and stale handles.
  uint32_t SlotOf(TTreeNode ANode) const;
  // The slot of AParent as a parent: the root for none, kNoSlot when stale.
  uint32_t ParentSlotOf(TTreeNode AParent) const;
  TTreeNode NodeOf(uint32_t ASlot) const;
  TTreeNode ChildOf(uint32_t ASlot, int AIndex) const;
  // Called before a change: inside a batch, the first one starts the reset.
  void Changing();
  void FreeSubtree(uint32_t ASlot);
  void Renumber(uint32_t AParentSlot, size_t AFrom);
  void SortChildren(uint32_t ASlot, bool ARecursive, const TLess& ALess);

  // Slot 0 is the invisible root; its children are the top-level nodes.
  std::vector<TSlot> FSlots;
  std::vector<uint32_t> FFree;
  uint32_t FLastStamp = 0;
  int FCount = 0;
  int FUpdateDepth = 0;
  bool FResetStarted = false;
  TTreeNodesListener* FListener = nullptr;
};

}  // namespace palimpa
