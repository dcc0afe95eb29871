/*
 * Keeps a tree of nodes in one vector of slots that refer to each other by index, with the
 * invisible root in slot 0. Handles are turned into slots by SlotOf or ParentSlotOf, and slots
 * back into handles by NodeOf. A change the listener hears of calls Changing before it touches a
 * slot, and reports itself only when no batch is open; inside a batch one reset stands for all.
 * Add takes slots from FFree before it grows the vector, and a new stamp tells a reused slot from
 * its former node.
 */
#include "platform/base/tree_nodes.h"

#include <algorithm>
#include <cstddef>

#include "platform/base/case_map.h"

namespace palimpa {

namespace {
// Text returns a reference, so the empty answer needs an object that outlives the call.
const std::u16string kNoText;
}  // namespace

TTreeNodes::TTreeNodes() : FSlots(1) { FSlots[0].Stamp = 1; }

uint32_t TTreeNodes::SlotOf(TTreeNode ANode) const {
  // The cast keeps the low 32 bits. The first node of a new tree has slot 1 and stamp 1, so its Id
  // 0x100000001 splits into 1 and 1.
  const uint32_t Slot = uint32_t(ANode.Id);
  const uint32_t Stamp = uint32_t(ANode.Id >> 32);
  // Stamp 0 is refused by itself, since a free slot holds 0 too and would match. The size check
  // catches handles kept across Clear, which shrinks the vector.
  if (Slot == 0 || Slot >= FSlots.size() || Stamp == 0 || FSlots[Slot].Stamp != Stamp) return 0;
  return Slot;
}

uint32_t TTreeNodes::ParentSlotOf(TTreeNode AParent) const {
  // SlotOf answers 0 for none and for stale alike, but 0 is a real parent here. Without this split
  // a stale parent would pass for the top level.
  if (!AParent) return 0;
  const uint32_t Slot = SlotOf(AParent);
  return Slot ? Slot : kNoSlot;
}

TTreeNode TTreeNodes::NodeOf(uint32_t ASlot) const {
  if (ASlot == 0 || ASlot == kNoSlot) return {};
  return {uint64_t(FSlots[ASlot].Stamp) << 32 | ASlot};
}

TTreeNode TTreeNodes::ChildOf(uint32_t ASlot, int AIndex) const {
  if (ASlot == kNoSlot) return {};
  const auto& C = FSlots[ASlot].Children;
  if (AIndex < 0 || size_t(AIndex) >= C.size()) return {};
  return NodeOf(C[size_t(AIndex)]);
}

// The reference points into FSlots: it holds until the text is changed, the node goes, or Add
// makes the vector grow.
const std::u16string& TTreeNodes::Text(TTreeNode ANode) const {
  const uint32_t S = SlotOf(ANode);
  return S ? FSlots[S].Text : kNoText;
}

int TTreeNodes::ImageIndex(TTreeNode ANode) const {
  const uint32_t S = SlotOf(ANode);
  return S ? FSlots[S].ImageIndex : -1;
}

int TTreeNodes::SelectedIndex(TTreeNode ANode) const {
  const uint32_t S = SlotOf(ANode);
  return S ? FSlots[S].SelectedIndex : -1;
}

intptr_t TTreeNodes::Data(TTreeNode ANode) const {
  const uint32_t S = SlotOf(ANode);
  return S ? FSlots[S].Data : 0;
}

bool TTreeNodes::Expanded(TTreeNode ANode) const {
  const uint32_t S = SlotOf(ANode);
  return S && FSlots[S].Expanded;
}

TTreeNode TTreeNodes::Parent(TTreeNode ANode) const {
  const uint32_t S = SlotOf(ANode);
  return S ? NodeOf(FSlots[S].Parent) : TTreeNode{};
}

int TTreeNodes::ChildCount(TTreeNode AParent) const {
  const uint32_t S = ParentSlotOf(AParent);
  return S == kNoSlot ? 0 : int(FSlots[S].Children.size());
}

TTreeNode TTreeNodes::Child(TTreeNode AParent, int AIndex) const { return ChildOf(ParentSlotOf(AParent), AIndex); }

int TTreeNodes::IndexOf(TTreeNode ANode) const {
  const uint32_t S = SlotOf(ANode);
  return S ? int(FSlots[S].Row) : -1;
}

int TTreeNodes::Level(TTreeNode ANode) const {
  uint32_t S = SlotOf(ANode);
  if (!S) return -1;
  // Counts the steps up to the root: a grandchild of a top-level node takes two, so its level is
  // 2.
  int L = 0;
  while ((S = FSlots[S].Parent) != 0) ++L;
  return L;
}

bool TTreeNodes::IsWithin(TTreeNode ANode, TTreeNode AAncestor) const {
  const uint32_t A = SlotOf(AAncestor);
  if (!A) return false;
  for (uint32_t S = SlotOf(ANode); S != 0; S = FSlots[S].Parent)
    if (S == A) return true;
  return false;
}

TTreeNode TTreeNodes::FindChild(TTreeNode AParent, std::u16string_view AText) const {
  const uint32_t P = ParentSlotOf(AParent);
  if (P == kNoSlot) return {};
  for (uint32_t C : FSlots[P].Children)
    if (FSlots[C].Text == AText) return NodeOf(C);
  return {};
}

TTreeNode TTreeNodes::NextSibling(TTreeNode ANode) const {
  const uint32_t S = SlotOf(ANode);
  // Past the last sibling, the range check in ChildOf gives none.
  return S ? ChildOf(FSlots[S].Parent, int(FSlots[S].Row) + 1) : TTreeNode{};
}

TTreeNode TTreeNodes::PrevSibling(TTreeNode ANode) const {
  const uint32_t S = SlotOf(ANode);
  return S ? ChildOf(FSlots[S].Parent, int(FSlots[S].Row) - 1) : TTreeNode{};
}

TTreeNode TTreeNodes::Next(TTreeNode ANode) const {
  const uint32_t S = SlotOf(ANode);
  if (!S) return {};
  if (!FSlots[S].Children.empty()) return NodeOf(FSlots[S].Children.front());
  // Without children, climb until a node on the way up has a next sibling. With A1 the only child
  // of A, and B after A, Next(A1) climbs to A and gives B.
  for (TTreeNode N = ANode; N; N = Parent(N))
    if (TTreeNode Sib = NextSibling(N)) return Sib;
  return {};
}

TTreeNode TTreeNodes::Prev(TTreeNode ANode) const {
  if (!Valid(ANode)) return {};
  TTreeNode P = PrevSibling(ANode);
  if (!P) return Parent(ANode);
  // The last node in tree order below the previous sibling.
  for (int n; (n = ChildCount(P)) > 0;) P = Child(P, n - 1);
  return P;
}

void TTreeNodes::Changing() {
  if (FUpdateDepth > 0 && !FResetStarted) {
    FResetStarted = true;
    if (FListener) FListener->NodesResetting();
  }
}

void TTreeNodes::EndUpdate() {
  if (FUpdateDepth == 0) return;  // an unlock without its lock changes nothing
  if (--FUpdateDepth > 0 || !FResetStarted) return;
  // Depth and flag are both back to rest before the call, so changes a listener makes from
  // NodesReset are reported one by one.
  FResetStarted = false;
  if (FListener) FListener->NodesReset();
}

void TTreeNodes::Renumber(uint32_t AParentSlot, size_t AFrom) {
  const auto& C = FSlots[AParentSlot].Children;
  // Rows before AFrom must be right already; callers pass the lowest index they disturbed.
  for (size_t i = AFrom; i < C.size(); ++i) FSlots[C[i]].Row = uint32_t(i);
}

TTreeNode TTreeNodes::Add(TTreeNode AParent, std::u16string AText, int AIndex) {
  const uint32_t P = ParentSlotOf(AParent);
  if (P == kNoSlot) return {};
  Changing();
  const size_t Siblings = FSlots[P].Children.size();
  // With three siblings, -1 and 7 both give row 3, while 1 stays 1.
  const size_t Row = AIndex < 0 || size_t(AIndex) > Siblings ? Siblings : size_t(AIndex);
  const bool Notify = FListener && FUpdateDepth == 0;
  if (Notify) FListener->NodesInserting(AParent, int(Row), int(Row));
  uint32_t S;
  if (!FFree.empty()) {
    S = FFree.back();
    FFree.pop_back();
  } else {
    S = uint32_t(FSlots.size());
    FSlots.emplace_back();
  }
  // Stamp 0 marks a free slot, so it is skipped when the count wraps.
  if (++FLastStamp == 0) FLastStamp = 1;
  // References into FSlots are taken only now, because emplace_back may move all the slots. A
  // reused slot was reset by FreeSubtree, so fields not set here hold their defaults.
  TSlot& N = FSlots[S];
  N.Text = std::move(AText);
  N.Stamp = FLastStamp;
  N.Parent = P;
  auto& C = FSlots[P].Children;
  C.insert(C.begin() + std::ptrdiff_t(Row), S);
  Renumber(P, Row);
  ++FCount;
  if (Notify) FListener->NodesInserted(AParent, int(Row), int(Row));
  return NodeOf(S);
}

void TTreeNodes::FreeSubtree(uint32_t ASlot) {
  // Iteratively: a deep chain of nodes must not run out of stack.
  std::vector<uint32_t> Pending{ASlot};
  while (!Pending.empty()) {
    const uint32_t S = Pending.back();
    Pending.pop_back();
    TSlot& N = FSlots[S];
    // The children are queued before the reset below, which discards their list. That reset also
    // sets Stamp to 0, which makes the node's handles stale.
    Pending.insert(Pending.end(), N.Children.begin(), N.Children.end());
    N = TSlot{};
    FFree.push_back(S);
    --FCount;
  }
}

bool TTreeNodes::Delete(TTreeNode ANode) {
  const uint32_t S = SlotOf(ANode);
  if (!S) return false;
  Changing();
  // Parent and row are read now, because FreeSubtree wipes the slot that holds them.
  const uint32_t P = FSlots[S].Parent;
  const uint32_t Row = FSlots[S].Row;
  const TTreeNode Parent = NodeOf(P);
  const bool Notify = FListener && FUpdateDepth == 0;
  if (Notify) FListener->NodesRemoving(Parent, int(Row), int(Row));
  FreeSubtree(S);
  auto& C = FSlots[P].Children;
  C.erase(C.begin() + Row);
  Renumber(P, Row);
  // Keeps the rule that only a node with children is expanded.
  if (C.empty()) FSlots[P].Expanded = false;
  if (Notify) FListener->NodesRemoved(Parent, int(Row), int(Row));
  return true;
}

void TTreeNodes::Clear() {
  Changing();
  const bool Notify = FListener && FUpdateDepth == 0;
  // Inside a batch Changing has already seen to the reset; outside one it does nothing, so Clear
  // reports its own.
  if (Notify) FListener->NodesResetting();
  // FLastStamp runs on, so that slots made again after this do not match handles from before.
  FSlots.resize(1);
  FSlots[0].Children.clear();
  FSlots[0].Children.shrink_to_fit();
  FFree.clear();
  FCount = 0;
  if (Notify) FListener->NodesReset();
}

bool TTreeNodes::SetText(TTreeNode ANode, std::u16string AText) {
  const uint32_t S = SlotOf(ANode);
  if (!S) return false;
  if (FSlots[S].Text == AText) return true;
  Changing();
  FSlots[S].Text = std::move(AText);
  if (FListener && FUpdateDepth == 0) FListener->NodeChanged(ANode);
  return true;
}

bool TTreeNodes::SetImages(TTreeNode ANode, int AImageIndex, int ASelectedIndex) {
  const uint32_t S = SlotOf(ANode);
  if (!S) return false;
  if (FSlots[S].ImageIndex == AImageIndex && FSlots[S].SelectedIndex == ASelectedIndex) return true;
  Changing();
  FSlots[S].ImageIndex = AImageIndex;
  FSlots[S].SelectedIndex = ASelectedIndex;
  if (FListener && FUpdateDepth == 0) FListener->NodeChanged(ANode);
  return true;
}

bool TTreeNodes::SetData(TTreeNode ANode, intptr_t AData) {
  const uint32_t S = SlotOf(ANode);
  if (!S) return false;
  FSlots[S].Data = AData;  // not shown: nobody needs to hear of it
  return true;
}

bool TTreeNodes::SetExpandedFlag(TTreeNode ANode, bool AExpanded) {
  const uint32_t S = SlotOf(ANode);
  // Only expanding needs children; collapsing a childless node succeeds.
  if (!S || (AExpanded && FSlots[S].Children.empty())) return false;
  FSlots[S].Expanded = AExpanded;
  return true;
}

bool TTreeNodes::Move(TTreeNode ANode, int AIndex) {
  const uint32_t S = SlotOf(ANode);
  if (!S) return false;
  const uint32_t P = FSlots[S].Parent;
  auto& C = FSlots[P].Children;
  const size_t From = FSlots[S].Row;
  // The list holds at least ANode itself, so size() - 1 cannot wrap below 0.
  const size_t To = AIndex < 0 ? 0 : std::min(size_t(AIndex), C.size() - 1);
  if (From == To) return true;
  Changing();
  const bool Notify = FListener && FUpdateDepth == 0;
  if (Notify) FListener->NodesReordering();
  // AIndex is the place after the move. In A B C D, moving B from 1 to 3 rotates B C D into C D B;
  // moving D from 3 to 1 rotates it into D B C.
  if (From < To)
    std::rotate(C.begin() + std::ptrdiff_t(From), C.begin() + std::ptrdiff_t(From) + 1,
                C.begin() + std::ptrdiff_t(To) + 1);
  else
    std::rotate(C.begin() + std::ptrdiff_t(To), C.begin() + std::ptrdiff_t(From), C.begin() + std::ptrdiff_t(From) + 1);
  Renumber(P, std::min(From, To));
  if (Notify) FListener->NodesReordered();
  return true;
}

void TTreeNodes::SortChildren(uint32_t ASlot, bool ARecursive, const TLess& ALess) {
  // Iteratively, for the same reason as FreeSubtree.
  std::vector<uint32_t> Pending{ASlot};
  while (!Pending.empty()) {
    const uint32_t S = Pending.back();
    Pending.pop_back();
    auto& C = FSlots[S].Children;
    if (ALess) {
      // ALess must be a strict ordering and must not add or delete nodes, since C refers into
      // FSlots while the sort runs.
      std::stable_sort(C.begin(), C.end(), [&](uint32_t A, uint32_t B) { return ALess(NodeOf(A), NodeOf(B)); });
    } else {
      // Each key is folded once, not once per comparison.
      std::vector<std::pair<std::u16string, uint32_t>> Keys;
      Keys.reserve(C.size());
      for (uint32_t K : C) Keys.emplace_back(ToLowerCase(FSlots[K].Text), K);
      std::stable_sort(Keys.begin(), Keys.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
      // Only the indexes change places; the slots stay where they are, so handles survive sorting.
      for (size_t i = 0; i < C.size(); ++i) C[i] = Keys[i].second;
    }
    Renumber(S, 0);
    if (ARecursive)
      for (uint32_t K : FSlots[S].Children)
        if (!FSlots[K].Children.empty()) Pending.push_back(K);
  }
}

void TTreeNodes::Sort(TTreeNode AParent, bool ARecursive, const TLess& ALess) {
  const uint32_t P = ParentSlotOf(AParent);
  if (P == kNoSlot) return;
  Changing();
  const bool Notify = FListener && FUpdateDepth == 0;
  // One pair of reports covers all the levels sorted, and comes even if the order turns out the
  // same.
  if (Notify) FListener->NodesReordering();
  SortChildren(P, ARecursive, ALess);
  if (Notify) FListener->NodesReordered();
}

}  // namespace palimpa
