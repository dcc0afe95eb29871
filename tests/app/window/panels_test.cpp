// The side and bottom panels in the offscreen window: the plug-ins' panel
// tables, the Output list's lines opening their files, and the code tree
// filled from a C++ document, folded by level and jumped from.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "app/settings/string_helpers.h"
#include "app/widget_queries.h"
#include "app/window/code_tree_panel.h"
#include "app/window/panel_area.h"
#include "app/window/panel_tables.h"
#include "app/window/plugin_hook.h"
#include "app/window/window_panels.h"
#include "lexer/adapter/adapter_vandor.h"
#include "lexer/client_analyzer.h"
#include "platform/base/clipboard.h"
#include "platform/ui/qt_tree_view.h"
#include "tests/app/window/main_window_fixture.h"

namespace palimpa::test {
namespace {

// Remembers the plug-in events the window raises.
class TRecordingHook final : public TWindowPluginHook {
 public:
  std::vector<std::string> Events;
  std::string DoPyEvent(TKwSynEdit*, TAppPyEvent AEvent, const std::vector<std::string>& AParams) override {
    std::string s = std::to_string(int(AEvent));
    for (const std::string& p : AParams) s += " " + p;
    Events.push_back(s);
    return {};
  }
};

// Nodes of a tree, two blanks a level; "+" before an expanded node.
std::string Dump(const TTreeView& T, TTreeNode AParent = {}, int ADepth = 0) {
  std::string s;
  const TTreeNodes& items = T.Items();
  for (int i = 0; i < items.ChildCount(AParent); ++i) {
    const TTreeNode n = items.Child(AParent, i);
    s += std::string(size_t(2 * ADepth), ' ') + (items.Expanded(n) ? "+" : "") +
         QString::fromStdU16String(items.Text(n)).toStdString() + "\n";
    s += Dump(T, n, ADepth + 1);
  }
  return s;
}

class Panels : public MainWindow {
 protected:
  void SetUp() override {
    MainWindow::SetUp();
    // The shipped C++ lexer with its blocks shown in the tree.
    std::ifstream in(std::string(PALIMPA_SOURCE_DIR) + "/data/lexlib/C++.lcf", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string lexer = text.str();
    const std::string hidden = "      DisplayInTree = False\r\n      DynHighlight = dhBound\r\n";
    const size_t at = lexer.find(hidden);
    ASSERT_NE(at, std::string::npos);
    lexer.replace(at, hidden.size(), "      DynHighlight = dhBound\r\n");
    Dir.Write("data/lexlib/C++.lcf", lexer);
    std::filesystem::copy_file(std::string(PALIMPA_SOURCE_DIR) + "/data/lexlib/C++.plim-lexmap",
                               Dir.Path("data/lexlib/C++.plim-lexmap"));
    BeforeShow = [this](TfmMain& W) { W.SetPluginHook(&Hook); };
  }
  TWindowPanels& P() { return Form->Panels(); }
  TCodeTreePanel& Tree() { return P().CodeTree(); }
  TRecordingHook Hook;
};

TEST_F(Panels, TablesAddRemoveFindAndActivate) {
  Open();
  TPanelTables& T = P().Tables();
  EXPECT_EQ(T.SidePanelIndexOf("Tree"), 0);
  EXPECT_EQ(T.SidePanelGetControl("Tree"), &Tree().Tree);
  EXPECT_EQ(T.PanelMenu(true, "Tree"), &Tree().PopupTree);
  // The code tree's caption is taken; kinds other than tree and listbox add nothing.
  EXPECT_FALSE(T.SidePanelAdd("Tree", "tree", -1));
  EXPECT_FALSE(T.SidePanelAdd("B", "memo", -1));
  EXPECT_EQ(T.SidePanelIndexOf("B"), -1);

  ASSERT_TRUE(T.SidePanelAdd("A", "tree", -1));
  EXPECT_EQ(T.SidePanelIndexOf("A"), 1);
  auto* tree = dynamic_cast<TTreeView*>(T.SidePanelGetControl("A"));
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(Dump(*tree), "panel A\n");
  EXPECT_FALSE(T.SidePanelAdd("A", "listbox", -1));
  ASSERT_TRUE(T.SidePanelAdd("L", "listbox", 0));  // before the code tree's tab
  EXPECT_EQ(P().Side().Captions(), (std::vector<std::string>{"L", "Tree", "A"}));
  EXPECT_NE(dynamic_cast<TKwListbox*>(T.SidePanelGetControl("L")), nullptr);
  // The code tree is the window's: it stays.
  EXPECT_FALSE(T.SidePanelRemove("Tree"));
  EXPECT_EQ(P().Side().Captions(), (std::vector<std::string>{"L", "Tree", "A"}));

  // A removed panel keeps its entry as "?"; its caption may come back in a new entry.
  EXPECT_TRUE(T.SidePanelActivate("A"));
  EXPECT_EQ(P().Side().TabIndex(), 2);
  EXPECT_TRUE(T.SidePanelRemove("A"));
  EXPECT_EQ(P().Side().TabIndex(), 1);  // the tab before it
  EXPECT_EQ(T.SidePanelIndexOf("A"), -1);
  EXPECT_EQ(AppPanels[1].Caption, "?");
  EXPECT_FALSE(T.SidePanelRemove("A"));
  EXPECT_FALSE(T.SidePanelActivate("A"));
  ASSERT_TRUE(T.SidePanelAdd("A", "tree", -1));
  EXPECT_EQ(T.SidePanelIndexOf("A"), 3);

  // A full table refuses, and the panels there stay.
  int added = 0;
  for (int i = 0; i < cAppSidePanelCount + 2; ++i) added += T.SidePanelAdd("P" + std::to_string(i), "listbox", -1);
  EXPECT_EQ(added, cAppSidePanelCount - 4);
  EXPECT_EQ(T.SidePanelIndexOf("A"), 3);
  EXPECT_EQ(T.SidePanelGetControl("Nothing"), nullptr);
}

TEST_F(Panels, BottomTabsShowOnePanelAndKeepTheirOwnTabs) {
  Open();
  TPanelTables& T = P().Tables();
  ASSERT_TRUE(T.BottomPanelAdd("Results", "listbox", -1));
  EXPECT_EQ(T.BottomPanelIndexOf("Results"), 0);  // the window's own tabs are not in the table
  EXPECT_EQ(P().Bottom().Captions(), (std::vector<std::string>{"Console", "Output", "Validate", "Results"}));
  P().SetShowBottom(true);
  ASSERT_TRUE(T.BottomPanelActivate("Results"));
  Pump();
  QWidget* results = P().Bottom().Page(3);
  EXPECT_TRUE(results->isVisible());
  // The Output tab hides the plug-in's panel.
  ASSERT_TRUE(T.BottomPanelActivate("Output"));
  Pump();
  EXPECT_FALSE(results->isVisible());
  EXPECT_TRUE(P().Bottom().Page(TWindowPanels::cTabOutput)->isVisible());
  // The window's own tabs stay; the plug-in's goes.
  for (const char* own : {"Console", "Output", "Validate"}) EXPECT_FALSE(T.BottomPanelRemove(own)) << own;
  EXPECT_TRUE(T.BottomPanelRemove("Results"));
  EXPECT_EQ(P().Bottom().Captions(), (std::vector<std::string>{"Console", "Output", "Validate"}));
  EXPECT_EQ(AppBottomPanels[0].Caption, "?");
}

TEST_F(Panels, OutputListKeysCopyAndClear) {
  Open();
  TKwListbox& L = P().ListboxOut;
  L.Items = {{u"one"}, {u"two"}, {u"three"}};
  L.SetItemCount(3);
  L.SetItemIndex(1);
  struct TCase {
    uint16_t Key;
    TShiftState Shift;
    std::u16string Clipboard;
  };
  for (const TCase& c : {TCase{'C', ssCtrl, u"one\ntwo\nthree"}, TCase{'D', ssCtrl, u"two"}}) {
    Form->Clipboard()->SetText(u"");
    uint16_t key = c.Key;
    L.OnKeyDown(&L, key, c.Shift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Form->Clipboard()->AsText(), c.Clipboard);
  }
  // Delete fits the rows to the lines; Ctrl+Delete empties the list.
  L.Items.pop_back();
  L.SetItemIndex(2);
  uint16_t key = VK_DELETE;
  L.OnKeyDown(&L, key, 0);
  EXPECT_EQ(L.ItemCount(), 2);
  EXPECT_EQ(L.ItemIndex(), 1);
  key = VK_DELETE;
  L.OnKeyDown(&L, key, ssCtrl);
  EXPECT_TRUE(L.Items.empty());
  EXPECT_EQ(L.ItemCount(), 0);
  EXPECT_EQ(L.ItemIndex(), -1);
  // Nothing selected: nothing copied.
  Form->Clipboard()->SetText(u"kept");
  key = 'C';
  L.OnKeyDown(&L, key, ssCtrl);
  EXPECT_EQ(Form->Clipboard()->AsText(), u"kept");
}

TEST_F(Panels, OutputListsTakeTheOutputFont) {
  Open();
  // From the start, and again when the font changes.
  EXPECT_EQ(P().ListboxOut.ItemHeight(),
            GetItemHeightForFont(AppUiOps.ui_font_output_name, AppUiOps.ui_font_output_size));
  AppUiOps.ui_font_output_name = "DejaVu Sans Mono";
  AppUiOps.ui_font_output_size = 16;
  Form->ApplyFontOutput();
  for (TKwListbox* L : {&P().ListboxOut, &P().ListboxVal}) {
    EXPECT_EQ(L->Font.Name, u"DejaVu Sans Mono");
    EXPECT_EQ(L->Font.Size, 16);
    EXPECT_EQ(L->ItemHeight(), GetItemHeightForFont("DejaVu Sans Mono", 16));
  }
  EXPECT_GT(GetItemHeightForFont("DejaVu Sans Mono", 16), GetItemHeightForFont("DejaVu Sans Mono", 9));
}

TEST_F(Panels, OutputLineOpensItsFileAtItsPosition) {
  Dir.Write("src/a.cpp", "int a;\nint bb;\nint ccc;\n");
  Dir.Write("src/empty.cpp", "");
  Open();
  TKwListbox& L = P().ListboxOut;
  TAppPanelProps& props = P().Out.Props;
  props.Regex = R"(([^:]+):(\d+):(\d+))";
  props.FileGroup = 1;
  props.LineGroup = 2;
  props.ColGroup = 3;
  const std::string a = Dir.Path("src/a.cpp"), empty = Dir.Path("src/empty.cpp");
  struct TCase {
    std::string Line;
    bool ZeroBased;
    std::string File;
    TPoint Caret;
    std::string Status;
  };
  const TCase cases[] = {
      {a + ":2:3: warning", false, a, {2, 1}, "File \"" + a + "\", Line 2 Col 3"},
      {a + ":2:3: warning", true, a, {3, 2}, "File \"" + a + "\", Line 3 Col 4"},
      // Past the text: the last line, at its end.
      {a + ":90:90", false, a, {8, 2}, "File \"" + a + "\", Line 90 Col 90"},
      // An empty document: its start.
      {empty + ":5:5", false, empty, {0, 0}, "File \"" + empty + "\", Line 5 Col 5"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line + (c.ZeroBased ? " zero-based" : ""));
    props.ZeroBased = c.ZeroBased;
    L.Items = {{u"first"}, {QString::fromStdString(c.Line).toStdU16String()}};
    L.SetItemCount(2);
    L.SetItemIndex(1);
    L.OnDblClick(&L);
    ASSERT_NE(Form->CurrentFrame(), nullptr);
    EXPECT_EQ(Form->CurrentFrame()->FileName, c.File);
    const TPoint caret = Form->CurrentEditor()->Carets.GetCaretPosByEdge(0);
    EXPECT_EQ(caret, c.Caret);
    EXPECT_EQ(Form->StatusText(TfmMain::cStatusMessageCell), c.Status);
  }
  // A line that names no file goes to the plug-ins with its number.
  Hook.Events.clear();
  L.Items = {{u"Build \"done\"", 42}};
  L.SetItemCount(1);
  L.SetItemIndex(0);
  L.OnDblClick(&L);
  EXPECT_EQ(Form->StatusText(TfmMain::cStatusMessageCell), "Clicking log line");
  ASSERT_EQ(Hook.Events.size(), 1u);
  EXPECT_EQ(Hook.Events[0],
            std::to_string(int(cEventOnOutputNav)) + " " + StrToPythonLiteral("Build \"done\"") + " 42");
  // A named file that does not exist opens nothing.
  const size_t frames = Form->Frames().size();
  L.Items = {{u"/no/such/file.cpp:1:1"}};
  L.OnDblClick(&L);
  EXPECT_EQ(Form->Frames().size(), frames);
}

class CodeTree : public Panels {
 protected:
  // A C++ file with nested blocks; the side panel shown.
  TfmMain& OpenCpp() {
    Dir.Write("a.cpp",
              "namespace n {\n"
              "struct s {\n"
              "  void f() {\n"
              "    if (x) {\n"
              "    }\n"
              "  }\n"
              "};\n"
              "}\n"
              "int g() {\n"
              "  return 0;\n"
              "}\n");
    TfmMain& W = Open({Dir.Path("a.cpp")});
    W.DoCommand(cmd_UiShowSidePanelSyntaxTree);
    Pump();
    return W;
  }
};

TEST_F(CodeTree, FilledFromTheParseAndFoldedByLevel) {
  TfmMain& W = OpenCpp();
  W.UpdateTree(true, true, false);
  TTreeView& T = Tree().Tree;
  ASSERT_EQ(T.Items().ChildCount({}), 2) << Dump(T);
  EXPECT_EQ(T.Items().Count(), 5) << Dump(T);
  // Shown through the model over the tree's own nodes, not item widgets.
  auto* window = dynamic_cast<TQtTreeWindow*>(&T.Window());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Widget()->model(), &window->Model());
  EXPECT_EQ(window->Model().rowCount(), 2);
  // The fold menu: "Fold level" 2 keeps the top level open, the rest closed.
  TPopupMenu& M = Tree().PopupTree;
  ASSERT_EQ(M.Items.size(), 3u);
  EXPECT_EQ(M.Items[0].Caption, u"Fold all");
  EXPECT_EQ(M.Items[1].Caption, u"Unfold all");
  EXPECT_EQ(M.Items[2].Caption, u"Fold level");
  ASSERT_EQ(M.Items[2].SubItems.size(), 8u);
  const auto click = [&](const TMenuItem& AItem) { AItem.OnClick(M, AItem); };
  click(M.Items[1]);
  const std::string all = Dump(T);
  click(M.Items[2].SubItems[0]);  // level 2
  const TTreeNode first = T.Items().Child({}, 0);
  const TTreeNode second = T.Items().Child(first, 0);
  EXPECT_TRUE(T.Expanded(first)) << Dump(T);
  EXPECT_FALSE(T.Expanded(second)) << Dump(T);
  EXPECT_FALSE(T.Expanded(T.Items().Child(second, 0))) << Dump(T);
  click(M.Items[2].SubItems[1]);  // level 3
  EXPECT_TRUE(T.Expanded(second)) << Dump(T);
  EXPECT_FALSE(T.Expanded(T.Items().Child(second, 0))) << Dump(T);
  click(M.Items[0]);
  EXPECT_FALSE(T.Expanded(first));
  click(M.Items[1]);
  EXPECT_EQ(Dump(T), all);
}

TEST_F(CodeTree, RefillAfterAnEditKeepsWhatTheUserOpened) {
  TfmMain& W = OpenCpp();
  AppUiOps.ui_tree_auto_sync = false;  // only the user opens nodes here
  W.UpdateTree(true, true, false);
  TTreeView& T = Tree().Tree;
  const auto top = [&](int AIndex) { return T.Items().Child({}, AIndex); };
  T.SetExpanded(top(0), true);
  T.SetExpanded(T.Items().Child(top(0), 0), true);
  const std::string opened = Dump(T);
  // A line added above everything: the same blocks, parsed anew.
  W.CurrentEditor()->DoCaretSingle(0, 0);
  Type(*W.CurrentFrame(), u"// note\n");
  W.UpdateTree(true, true, false);
  EXPECT_EQ(Dump(T), opened);
  // Another document starts closed.
  Dir.Write("b.cpp", "int h() {\n  if (y) {\n  }\n}\n");
  ASSERT_NE(W.DoFileOpen(Dir.Path("b.cpp")), nullptr);
  W.UpdateTree(true, true, false);
  EXPECT_EQ(Dump(T), "h\n  {\n");
}

TEST_F(CodeTree, DoubleClickJumpsAndTheTreeFollowsTheCaret) {
  TfmMain& W = OpenCpp();
  W.UpdateTree(true, true, false);
  TTreeView& T = Tree().Tree;
  const TTreeNode g = T.Items().Child({}, 1);
  T.SetSelected(g);
  T.OnDblClick(&T);
  // A function's node begins at its name.
  EXPECT_EQ(W.CurrentEditor()->Carets.GetCaretPosByEdge(0), (TPoint{4, 8}));
  // The caret on the closing brace of the "if": the innermost block's node
  // is selected.
  W.CurrentEditor()->DoCaretSingle(4, 4);
  W.UpdateTree(false, true, false);
  ASSERT_TRUE(T.Selected());
  EXPECT_EQ(T.Items().Level(T.Selected()), 3) << Dump(T);
}

TEST_F(CodeTree, TreeCommandFillsWhileHiddenAndTimersOnlyWhenShown) {
  TfmMain& W = OpenCpp();
  W.DoCommand(cmd_UiHideSidePanel);
  Tree().Tree.Clear();
  W.UpdateTree(true, true, false);
  EXPECT_EQ(Tree().Tree.Items().Count(), 0);
  W.DoCommand(cmd_TreeUpdateTreePanel);
  EXPECT_EQ(Tree().Tree.Items().Count(), 5);
  // Parsing anew is no edit.
  EXPECT_FALSE(W.CurrentFrame()->Modified);
  EXPECT_TRUE(W.CurrentFrame()->Adapter->Parser()->Finished());
  // Showing the panel refills it.
  Tree().Tree.Clear();
  W.DoCommand(cmd_UiShowSidePanel);
  EXPECT_EQ(Tree().Tree.Items().Count(), 5);
}

TEST_F(CodeTree, TimersFollowParsesAndCaretsButNotAJumpFromTheTree) {
  TfmMain& W = OpenCpp();
  TCodeTreePanel& T = Tree();
  TEditorFrame& F = *W.CurrentFrame();
  T.TimerTreeFill().stop();
  F.Adapter->ParseUpToLine(0, true);
  EXPECT_TRUE(T.TimerTreeFill().isActive());
  T.TimerTreeFocus().stop();
  F.Editor().DoEventCarets();
  EXPECT_TRUE(T.TimerTreeFocus().isActive());
  // A jump from the tree keeps the clicked node: no caret timer.
  W.UpdateTree(true, true, false);
  T.TimerTreeFocus().stop();
  T.Tree.SetSelected(T.Tree.Items().Child({}, 1));
  W.TreeClick();
  EXPECT_FALSE(T.TimerTreeFocus().isActive());
  // The fill timer fills only a shown tree.
  W.DoCommand(cmd_UiHideSidePanel);
  T.Tree.Clear();
  T.OnTimerTreeFill();
  EXPECT_EQ(T.Tree.Items().Count(), 0);
  W.DoCommand(cmd_UiShowSidePanel);
  T.Tree.Clear();
  T.OnTimerTreeFill();
  EXPECT_EQ(T.Tree.Items().Count(), 5);
}

TEST_F(CodeTree, APictureTabLeavesNoNodesOfAnotherDocument) {
  TfmMain& W = OpenCpp();
  W.UpdateTree(true, true, false);
  ASSERT_EQ(Tree().Tree.Items().Count(), 5);
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString(Dir.Path("p.png"))));
  TEditorFrame* F = W.DoFileOpen(Dir.Path("p.png"));
  ASSERT_TRUE(F && !F->IsText());
  W.UpdateTree(true, true, false);
  EXPECT_EQ(Tree().Tree.Items().Count(), 0);
  EXPECT_FALSE(Tree().RangeOf(Tree().Tree.Items().First()));
}

TEST_F(CodeTree, WaitingForTheParseRunsNoOtherEvent) {
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "void f" + std::to_string(i) + "() {\n}\n";
  Dir.Write("big.cpp", big);
  TfmMain& W = Open({Dir.Path("big.cpp")});
  W.DoCommand(cmd_UiShowSidePanelSyntaxTree);
  TEditorFrame* F = W.CurrentFrame();
  ASSERT_NE(F, nullptr);
  ASSERT_TRUE(F->Adapter && F->Adapter->Parser());
  ASSERT_FALSE(F->Adapter->Parser()->Finished()) << "the fixture must leave the parse unfinished";
  // An event waiting in the queue (a close of the tab, say) does not run
  // inside the fill.
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  W.UpdateTree(true, true, false);
  EXPECT_FALSE(ran);
  EXPECT_EQ(Tree().Tree.Items().Count(), 20000);
  Pump();
  EXPECT_TRUE(ran);
}

TEST_F(CodeTree, PointerOverTheTreeRepaintsEditorsOnceNotPerMove) {
  TfmMain& W = OpenCpp();
  W.UpdateTree(true, true, false);
  int paints = 0;
  W.CurrentEditor()->OnDrawEditor = [&](TKwSynEdit&, TCanvas&, const TRect&) { ++paints; };
  W.CurrentEditor()->Invalidate();
  Pump();
  paints = 0;
  TTreeView& T = Tree().Tree;
  for (int i = 0; i < 10; ++i) {
    T.MouseMove(0, 10 + i, 10);
    Pump();
  }
  EXPECT_LE(paints, 1);
}

}  // namespace
}  // namespace palimpa::test
