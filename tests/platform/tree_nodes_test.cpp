// The nodes of a tree: handles that go stale with their node and never
// reach a node made later, positions among siblings kept through inserts,
// deletes, moves and sorts, tree order, what a listener hears, and batches.
#include "platform/base/tree_nodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace palimpa {
namespace {

// Narrows each UTF-16 unit to one char, which is right only for ASCII, the only texts these tests
// use.
std::string Utf8(const std::u16string& S) { return std::string(S.begin(), S.end()); }

// "a(b c) d": texts in order, children in parentheses, "+" after an
// expanded node.
std::string Dump(const TTreeNodes& T, TTreeNode AParent = {}) {
  // An empty AParent starts at the top level; otherwise only what is below AParent is written, not
  // its own text. Recurses once per level, so keep it to shallow trees.
  std::string R;
  for (int i = 0; i < T.ChildCount(AParent); ++i) {
    const TTreeNode N = T.Child(AParent, i);
    if (i > 0) R += ' ';
    R += Utf8(T.Text(N));
    if (T.Expanded(N)) R += '+';
    if (T.HasChildren(N)) R += "(" + Dump(T, N) + ")";
  }
  return R;
}

// Adds "a(b c(d)) e" and returns the nodes by letter.
struct TSample {
  TTreeNodes T;
  TTreeNode A, B, C, D, E;
  TSample() {
    A = T.Add({}, u"a");
    B = T.Add(A, u"b");
    C = T.Add(A, u"c");
    D = T.Add(C, u"d");
    E = T.Add({}, u"e");
  }
};

// T has to point at the tree before the first event arrives, because Name looks the texts up
// there.
struct TLog : TTreeNodesListener {
  std::vector<std::string> Lines;
  const TTreeNodes* T = nullptr;
  // The text is read while the event is delivered, so a changed event shows the new text. The
  // empty parent handle reads as "top".
  std::string Name(TTreeNode N) { return N ? Utf8(T->Text(N)) : "top"; }
  void NodesInserting(TTreeNode P, int F, int L) override { Add("inserting", P, F, L); }
  void NodesInserted(TTreeNode P, int F, int L) override { Add("inserted", P, F, L); }
  void NodesRemoving(TTreeNode P, int F, int L) override { Add("removing", P, F, L); }
  void NodesRemoved(TTreeNode P, int F, int L) override { Add("removed", P, F, L); }
  void NodeChanged(TTreeNode N) override { Lines.push_back("changed " + Name(N)); }
  void NodesReordering() override { Lines.push_back("reordering"); }
  void NodesReordered() override { Lines.push_back("reordered"); }
  void NodesResetting() override { Lines.push_back("resetting"); }
  void NodesReset() override { Lines.push_back("reset"); }
  void Add(const char* What, TTreeNode P, int F, int L) {
    Lines.push_back(std::string(What) + " " + Name(P) + " " + std::to_string(F) + ".." + std::to_string(L));
  }
  // Empties the log as it returns it, so each check sees only the events since the previous one.
  std::vector<std::string> Take() { return std::exchange(Lines, {}); }
};

TEST(TreeNodes, StaleHandlesReachNothing) {
  TSample S;
  EXPECT_EQ(S.T.Count(), 5);
  // Takes d along with c, so the count drops from 5 to 3 and both handles go stale.
  ASSERT_TRUE(S.T.Delete(S.C));
  EXPECT_EQ(Dump(S.T), "a(b) e");
  EXPECT_EQ(S.T.Count(), 3);
  // The new node takes a freed slot, under a new handle.
  const TTreeNode F = S.T.Add({}, u"f");
  for (TTreeNode Gone : {S.C, S.D}) {
    EXPECT_FALSE(S.T.Valid(Gone));
    EXPECT_NE(Gone, F);
    EXPECT_EQ(S.T.Text(Gone), u"");
    EXPECT_FALSE(S.T.SetText(Gone, u"x"));
    // A stale parent must not be taken for the empty handle, which would put the node at the top
    // level; the dump below would then show an extra x.
    EXPECT_FALSE(S.T.Add(Gone, u"x"));  // no node under a stale parent
    EXPECT_FALSE(S.T.Delete(Gone));
    EXPECT_EQ(S.T.IndexOf(Gone), -1);
    EXPECT_EQ(S.T.Level(Gone), -1);
    EXPECT_EQ(S.T.ChildCount(Gone), 0);
  }
  // Made-up handles: slot numbers past the end, a zero stamp.
  EXPECT_FALSE(S.T.Valid(TTreeNode{0xFFFFFFFFull << 32 | 12345}));
  // Keeps the slot half of a live handle and clears the stamp half. A lookup that compared the
  // slot alone would accept it.
  EXPECT_FALSE(S.T.Valid(TTreeNode{S.A.Id & 0xFFFFFFFFull}));
  EXPECT_EQ(Dump(S.T), "a(b) e f");
  // Clearing must not start the handles over: the first node added afterwards still has to differ
  // from each one handed out before.
  S.T.Clear();
  EXPECT_EQ(S.T.Count(), 0);
  const TTreeNode G = S.T.Add({}, u"g");
  for (TTreeNode Old : {S.A, S.B, S.E, F}) {
    EXPECT_FALSE(S.T.Valid(Old));
    EXPECT_NE(Old, G);
  }
}

TEST(TreeNodes, PositionsFollowInsertsDeletesAndMoves) {
  TTreeNodes T;
  const TTreeNode P = T.Add({}, u"p");
  // Each row starts from the result of the row before, so the order matters. Index -1 and an index
  // past the end both mean last place: 99 appends x, and 9 moves 0 behind 2. The del row does not
  // use its index.
  struct {
    const char* Step;
    int Index;
    std::string After;
  } Cases[] = {
      {"add 1", -1, "1"},        {"add 2", -1, "1 2"},    {"add 0", 0, "0 1 2"},    {"add x", 99, "0 1 2 x"},
      {"add m", 2, "0 1 m 2 x"}, {"del 1", 0, "0 m 2 x"}, {"move x", 0, "x 0 m 2"}, {"move 0", 9, "x m 2 0"},
  };
  auto Find = [&](char C) { return T.FindChild(P, std::u16string(1, char16_t(C))); };
  for (const auto& C : Cases) {
    const std::string Step = C.Step;
    // Node texts are single characters, so the last character of the step is both the text to add
    // and the key to find.
    const char Name = Step.back();
    if (Step.starts_with("add"))
      T.Add(P, std::u16string(1, char16_t(Name)), C.Index);
    else if (Step.starts_with("del"))
      T.Delete(Find(Name));
    else
      T.Move(Find(Name), C.Index);
    EXPECT_EQ(Dump(T, P), C.After) << Step;
    // IndexOf and Child must agree for each sibling after each step, not just for the node that
    // moved.
    for (int i = 0; i < T.ChildCount(P); ++i) EXPECT_EQ(T.IndexOf(T.Child(P, i)), i) << Step;
  }
}

TEST(TreeNodes, TreeOrderAndRelatives) {
  TSample S;
  std::string Forward, Backward;
  for (TTreeNode N = S.T.First(); N; N = S.T.Next(N)) Forward += Utf8(S.T.Text(N));
  // Going back from e has to land on d, the deepest last descendant of a, and not on a itself.
  for (TTreeNode N = S.E; N; N = S.T.Prev(N)) Backward += Utf8(S.T.Text(N));
  EXPECT_EQ(Forward, "abcde");
  EXPECT_EQ(Backward, "edcba");
  EXPECT_EQ(S.T.Level(S.D), 2);
  EXPECT_EQ(S.T.Parent(S.D), S.C);
  EXPECT_FALSE(S.T.Parent(S.A));
  EXPECT_EQ(S.T.NextSibling(S.B), S.C);
  // c is the last child of a; e follows it in tree order but is no sibling.
  EXPECT_FALSE(S.T.NextSibling(S.C));
  EXPECT_EQ(S.T.PrevSibling(S.E), S.A);
  EXPECT_TRUE(S.T.IsWithin(S.D, S.A));
  EXPECT_TRUE(S.T.IsWithin(S.A, S.A));
  EXPECT_FALSE(S.T.IsWithin(S.E, S.A));
  EXPECT_EQ(S.T.FindChild({}, u"e"), S.E);
  EXPECT_FALSE(S.T.FindChild(S.A, u"d"));  // children only, not deeper
}

TEST(TreeNodes, SortIgnoresCaseKeepsEqualsInOrderAndCanRecurse) {
  TTreeNodes T;
  // Alpha and alpha are equal without case, so their order after sorting shows that the sort is
  // stable.
  for (const char16_t* Name : {u"beta", u"Alpha", u"alpha", u"Gamma", u"beta"}) T.Add({}, Name);
  const TTreeNode G = T.FindChild({}, u"Gamma");
  for (const char16_t* Name : {u"z", u"Y", u"x"}) T.Add(G, Name);
  // Without recursion the children of Gamma keep their insertion order z Y x.
  T.Sort({}, false);
  EXPECT_EQ(Dump(T), "Alpha alpha beta beta Gamma(z Y x)");
  T.Sort({}, true);
  EXPECT_EQ(Dump(T), "Alpha alpha beta beta Gamma(x Y z)");
  // An order of the owner's: reverse code-unit order.
  T.Sort(G, false, [&](TTreeNode A, TTreeNode B) { return T.Text(A) > T.Text(B); });
  EXPECT_EQ(Dump(T, G), "z x Y");
  for (int i = 0; i < T.ChildCount({}); ++i) EXPECT_EQ(T.IndexOf(T.Child({}, i)), i);
}

TEST(TreeNodes, OnlyNodesWithChildrenAreExpanded) {
  TSample S;
  EXPECT_FALSE(S.T.SetExpandedFlag(S.B, true));
  EXPECT_TRUE(S.T.SetExpandedFlag(S.C, true));
  EXPECT_TRUE(S.T.SetExpandedFlag(S.A, true));
  EXPECT_EQ(Dump(S.T), "a+(b c+(d)) e");
  // Losing the last child also clears the flag, so the child added next finds c collapsed instead
  // of reopened.
  S.T.Delete(S.D);  // c has no children left
  EXPECT_EQ(Dump(S.T), "a+(b c) e");
  S.T.Add(S.C, u"d2");
  EXPECT_FALSE(S.T.Expanded(S.C));
}

TEST(TreeNodes, ListenerHearsEachChangeOrOneResetPerBatch) {
  TTreeNodes T;
  TLog L;
  L.T = &T;
  T.SetListener(&L);
  const TTreeNode A = T.Add({}, u"a");
  const TTreeNode B = T.Add(A, u"b", 0);
  T.SetText(B, u"b2");
  T.SetText(B, u"b2");  // no change, no word
  T.SetImages(B, 1, 2);
  // Raises no event: the two "changed b2" lines come from the first SetText and from SetImages.
  T.SetData(B, 42);
  T.Add({}, u"c");
  // Puts c before a, so a is at index 1 when it is deleted next. Its child b goes without an event
  // of its own.
  T.Sort({}, false, [&](TTreeNode X, TTreeNode Y) { return T.Text(X) > T.Text(Y); });
  T.Delete(A);
  EXPECT_EQ(L.Take(),
            (std::vector<std::string>{"inserting top 0..0", "inserted top 0..0", "inserting a 0..0", "inserted a 0..0",
                                      "changed b2", "changed b2", "inserting top 1..1", "inserted top 1..1",
                                      "reordering", "reordered", "removing top 1..1", "removed top 1..1"}));
  EXPECT_EQ(T.Data(B), 0);  // went with its node
  // A batch, nested: one reset at the end; none when nothing changed.
  T.BeginUpdate();
  T.BeginUpdate();
  T.EndUpdate();
  T.EndUpdate();
  // The extra call must not push the nesting count below zero, or the nested batch that follows
  // would end at the wrong call.
  T.EndUpdate();  // unbalanced: ignored
  EXPECT_TRUE(L.Take().empty());
  T.BeginUpdate();
  T.BeginUpdate();
  T.Add({}, u"d");
  T.Clear();
  T.Add({}, u"e");
  T.EndUpdate();
  // The first change in a batch announces the reset at once; the closing word waits for the
  // outermost EndUpdate.
  EXPECT_EQ(L.Take(), (std::vector<std::string>{"resetting"}));
  T.EndUpdate();
  EXPECT_EQ(L.Take(), (std::vector<std::string>{"reset"}));
  EXPECT_EQ(Dump(T), "e");
  // Outside a batch, clearing is also reported as a reset and not as removed nodes.
  T.Clear();
  EXPECT_EQ(L.Take(), (std::vector<std::string>{"resetting", "reset"}));
}

TEST(TreeNodes, DeepChainsAreDeletedAndSortedWithoutRecursion) {
  // Deep enough that one stack frame per level would overflow the stack.
  constexpr int kDepth = 300'000;
  TTreeNodes T;
  TTreeNode N = T.Add({}, u"0");
  const TTreeNode Root = N;
  // Each node becomes the parent of the next, so the last one sits at level 299999.
  for (int i = 1; i < kDepth; ++i) N = T.Add(N, u"n");
  EXPECT_EQ(T.Count(), kDepth);
  T.Sort({}, true);
  EXPECT_EQ(T.Level(N), kDepth - 1);
  EXPECT_TRUE(T.Delete(Root));
  EXPECT_EQ(T.Count(), 0);
  EXPECT_FALSE(T.Valid(N));
}

}  // namespace
}  // namespace palimpa
