// listbox_proc, tree_proc and canvas_proc from Python in the main window, on
// a list box, a tree and a gap's picture entered in the window's handle
// registry, and on the window's test panel.
#include <gmock/gmock.h>

#include <QImage>
#include <QMainWindow>

#include "editor/syn_edit.h"
#include "platform/base/image_list.h"
#include "platform/base/tree_view.h"
#include "platform/ui/qt_canvas.h"
#include "tests/plugins/window/dialogs_window.h"
#include "text/line_store.h"
#include "widgets/listbox.h"

namespace palimpa::test {
namespace {

using ::testing::EndsWith;

class ControlsApi : public DialogsWindow {
 protected:
  void SetUp() override {
    DialogsWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ListToken = Plugins->Handles().Register(THandleKind::Listbox, &List);
    Tree.SetImages(&Images);
    TreeToken = Plugins->Handles().Register(THandleKind::Tree, &Tree);
  }

  std::string Api(const std::string& ACall) { return Eval("__import__('palimpa_api')." + ACall); }
  std::string Canvas(int64_t AHandle, const std::string& AArgs) {
    return Api("canvas_proc(" + std::to_string(AHandle) + ", " + AArgs + ")");
  }

  TKwListbox List;
  TImageList Images{16, 16};
  TTreeView Tree;
  THandleToken ListToken, TreeToken;
};

TEST_F(ControlsApi, ListboxAndTreeCasesRunFromPython) {
  const std::string png = Dir / "icon.png", jpg = Dir / "photo.jpg";
  QImage picture(16, 16, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString(png)) && picture.save(QString::fromStdString(jpg)));
  // A handle whose list box is gone.
  int64_t stale = 0;
  {
    TKwListbox gone;
    THandleToken token = Plugins->Handles().Register(THandleKind::Listbox, &gone);
    stale = token.Id();
  }
  const std::string globals = "{'LB': " + std::to_string(ListToken.Id()) +
                              ", 'TREE': " + std::to_string(TreeToken.Id()) + ", 'STALE': " + std::to_string(stale) +
                              ", 'PNG': r'" + png + "', 'JPG': r'" + jpg + "'}";
  ASSERT_TRUE(WindowProcess().Engine->ExecStatements(
      "import runpy\n_ctl = runpy.run_path(r'" PALIMPA_TEST_DATA "/controls_cases.py', " + globals + ")"));
  const std::string report = Eval("_ctl['run']()");
  EXPECT_THAT(report, EndsWith(" 0 failed")) << report;
  EXPECT_EQ(report.find("0 passed"), std::string::npos) << report;
  // The list box was told of its lines after every change.
  EXPECT_EQ(List.ItemCount(), static_cast<int>(List.Items.size()));
}

TEST_F(ControlsApi, TreeFoldsLocksAndRootLines) {
  TTreeNodes& nodes = Tree.Items();
  const TTreeNode a = nodes.Add({}, u"a"), b = nodes.Add(a, u"b"), c = nodes.Add(b, u"c");
  nodes.Add(c, u"d");
  const TTreeNode e = nodes.Add({}, u"e");
  nodes.Add(e, u"f");
  auto proc = [&](int AAction, TTreeNode AItem, const std::string& AText = "") {
    return Api("tree_proc(" + std::to_string(TreeToken.Id()) + ", " + std::to_string(AAction) + ", " +
               std::to_string(static_cast<int64_t>(AItem.Id)) + ", 0, '" + AText + "', 0)");
  };
  auto expanded = [&] {
    std::string r;
    for (TTreeNode n : {a, b, c, e}) r += Tree.Expanded(n) ? '+' : '-';
    return r;
  };
  proc(10, a);  // a and everything below it
  EXPECT_EQ(expanded(), "+++-");
  proc(7, a);  // only a
  EXPECT_EQ(expanded(), "-++-");
  proc(9, a);
  EXPECT_EQ(expanded(), "+++-");
  proc(8, b);  // b and below
  EXPECT_EQ(expanded(), "+---");
  proc(10, {});  // every node
  EXPECT_EQ(expanded(), "++++");
  proc(8, {});  // every top-level node with its descendants
  EXPECT_EQ(expanded(), "----");
  // Selecting a deep node opens its parents.
  proc(6, c);
  EXPECT_EQ(Tree.Selected(), c);
  EXPECT_TRUE(Tree.Expanded(a) && Tree.Expanded(b));

  proc(31, {});
  proc(31, {});
  EXPECT_TRUE(Tree.Updating());
  proc(32, {});
  EXPECT_TRUE(Tree.Updating());  // nested: the last unlock ends the batch
  proc(32, {});
  EXPECT_FALSE(Tree.Updating());

  proc(30, {}, "0");
  EXPECT_FALSE(Tree.Look().ShowRoot);
  proc(30, {}, "no");
  EXPECT_TRUE(Tree.Look().ShowRoot);
}

// The colour at a pixel of a picture, as an API colour number.
TColor PixelOf(const TQtImage& AImage, int X, int Y) { return FromQColor(AImage.Image().pixelColor(X, Y)); }

TEST_F(ControlsApi, CanvasDrawsIntoAGapPicture) {
  TKwSynEdit& ed = *Form->CurrentEditor();
  auto image = std::make_unique<TQtImage>(60, 40);
  TQtImage& picture = *image;
  picture.Canvas().FillRect({0, 0, 60, 40}, clWhite);
  ASSERT_TRUE(ed.GetStrings().Gaps().Add(0, 42, std::move(image), 0));
  THandleToken canvas = Plugins->Handles().Register(THandleKind::Canvas, &picture.Canvas());
  const int64_t h = canvas.Id();
  // (id, text, color, size, x, y, x2, y2, style, p1, p2)
  Canvas(h, "3, '', 0x0000FF, 0, 0, 0, 0, 0, 0, 0, 0");    // brush red, solid
  Canvas(h, "32, '', -1, 0, 2, 2, 12, 12, -1, 0, 0");      // fill (2,2)-(12,12)
  Canvas(h, "24, '', 0x00FF00, 0, 30, 5, 0, 0, 0, 0, 0");  // one green pixel
  Canvas(h, "2, '', 0xFF0000, 1, 0, 0, 0, 0, 0, -1, -1");  // pen blue, solid
  Canvas(h, "21, '', -1, 0, 20, 30, 50, 30, -1, 0, 0");    // a line along y 30
  Canvas(h, "3, '', -1, 0, 0, 0, 0, 0, 1, 0, 0");          // brush clear
  Canvas(h, "30, '', -1, 0, 40, 2, 56, 18, -1, 0, 0");     // outline only
  EXPECT_EQ(PixelOf(picture, 2, 2), clRed);
  EXPECT_EQ(PixelOf(picture, 11, 11), clRed);
  EXPECT_EQ(PixelOf(picture, 12, 12), clWhite);  // the right and bottom edges are not filled
  EXPECT_EQ(PixelOf(picture, 30, 5), TColor(0x00FF00));
  EXPECT_EQ(PixelOf(picture, 20, 30), TColor(0xFF0000));
  EXPECT_EQ(PixelOf(picture, 49, 30), TColor(0xFF0000));
  EXPECT_EQ(PixelOf(picture, 50, 30), clWhite);  // a line's end is not drawn
  EXPECT_EQ(PixelOf(picture, 40, 2), TColor(0xFF0000));
  EXPECT_EQ(PixelOf(picture, 48, 10), clWhite);  // a clear brush leaves the inside
  // A rounded rectangle leaves its corners; its sides are drawn.
  Canvas(h, "3, '', 0x0000FF, 0, 0, 0, 0, 0, 0, 0, 0");
  Canvas(h, "33, '', -1, 0, 2, 20, 22, 38, 6, 0, 0");
  EXPECT_EQ(PixelOf(picture, 2, 20), clWhite);
  EXPECT_EQ(PixelOf(picture, 12, 29), clRed);
  EXPECT_EQ(PixelOf(picture, 2, 29), TColor(0xFF0000));

  EXPECT_EQ(Canvas(h, "15, 'Wy', -1, 0, 0, 0, 0, 0, 0, 0, 0"),
            "(" + std::to_string(picture.Canvas().TextExtent(u"Wy").cx) + ", " +
                std::to_string(picture.Canvas().TextExtent(u"Wy").cy) + ")");
  EXPECT_EQ(Canvas(h, "22, r'" + (Dir / "missing.png") + "', -1, 0, 0, 0, 10, 10, 0, 0, 0"), "False");
  EXPECT_EQ(Canvas(h, "99, '', -1, 0, 0, 0, 0, 0, 0, 0, 0"), "None");
  // A canvas that is gone, or a handle of another kind, draws nothing.
  const int64_t gone = canvas.Id();
  canvas.Reset();
  EXPECT_EQ(Canvas(gone, "24, '', 0, 0, 30, 6, 0, 0, 0, 0, 0"), "None");
  EXPECT_EQ(PixelOf(picture, 30, 6), clWhite);
  EXPECT_EQ(Canvas(ListToken.Id(), "15, 'W', -1, 0, 0, 0, 0, 0, 0, 0, 0"), "None");
}

TEST_F(ControlsApi, TestPanelShowsAndSizes) {
  TWindowTestPanel& panel = *Plugins->DialogsApi->TestPanel;
  const std::string width = std::to_string(Form->width());
  EXPECT_EQ(Canvas(0, "9, '', 0, 1000, 0, 0, 0, 0, 0, 0, 0"), "(" + width + ", 300)");
  EXPECT_TRUE(panel.Widget()->isVisible());
  EXPECT_EQ(Canvas(0, "9, '', 0, 19, 0, 0, 0, 0, 0, 0, 0"), "(" + width + ", 0)");
  EXPECT_FALSE(panel.Widget()->isVisible());
  // Whatever the handle, action 9 is the panel's.
  EXPECT_EQ(Canvas(ListToken.Id(), "9, '', 0, 40, 0, 0, 0, 0, 0, 0, 0"), "(" + width + ", 40)");
  Canvas(0, "9, '', 0, 19, 0, 0, 0, 0, 0, 0, 0");
  // Drawing on handle 0 shows the panel first.
  Canvas(0, "24, '', 0x123456, 0, 3, 4, 0, 0, 0, 0, 0");
  EXPECT_TRUE(panel.Widget()->isVisible());
  EXPECT_EQ(PixelOf(panel.Picture(), 3, 4), TColor(0x123456));
}

}  // namespace
}  // namespace palimpa::test
