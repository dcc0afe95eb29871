// The tree view's fill on the offscreen Qt platform, next to a reference
// measured in the same run. One fill: clear the tree, add groups of 19
// children (20 nodes per group) up to 10,000 or 100,000 nodes, open every
// tenth group, lay the rows out and paint the view once.
// - ours: TKwScrolledTreeView (our model over the tree's nodes), in a
//   batch; and the same without a batch, one notification per node;
// - reference: QTreeView over a QStandardItemModel, the groups built apart
//   and appended to the model at once.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QStandardItemModel>
#include <QTreeView>

#include "platform/ui/qt_platform.h"
#include "platform/ui/qt_tree_view.h"
#include "widgets/scrolled_tree_view.h"

namespace {

using namespace palimpa;

constexpr int kPerGroup = 20;  // a group and its children
constexpr int kWidth = 300;
constexpr int kHeight = 600;

std::u16string Name(const char* APrefix, int A, int B = -1) {
  std::string S = APrefix + std::to_string(A);
  if (B >= 0) S += "." + std::to_string(B);
  return std::u16string(S.begin(), S.end());
}

struct TOurTree {
  TQtPlatform Platform;
  TKwScrolledTreeView Tree{Platform.Services()};
  std::unique_ptr<TControlHost> Host = Platform.CreateHost(Tree);
  QImage Picture{kWidth, kHeight, QImage::Format_RGB32};
  TOurTree() {
    TQtPlatform::HostWidget(*Host)->resize(kWidth, kHeight);
    TQtPlatform::HostWidget(*Host)->show();
    QApplication::processEvents();
  }
  ~TOurTree() { Host.reset(); }
  QTreeView& View() { return *dynamic_cast<TQtTreeWindow&>(Tree.Window()).Widget(); }
  void Fill(int ANodes, bool ABatch) {
    if (ABatch) Tree.BeginUpdate();
    Tree.Clear();
    TTreeNodes& T = Tree.Items();
    for (int g = 0; g < ANodes / kPerGroup; ++g) {
      const TTreeNode G = T.Add({}, Name("group ", g));
      for (int c = 1; c < kPerGroup; ++c) T.Add(G, Name("child ", g, c));
      if (g % 10 == 0) Tree.SetExpanded(G, true);
    }
    if (ABatch) Tree.EndUpdate();
    benchmark::DoNotOptimize(Tree.MaxScrollTop());  // laid out
    View().render(&Picture);
    benchmark::DoNotOptimize(Picture.constBits());
  }
};

void BM_TreeFill(benchmark::State& St, bool ABatch) {
  TOurTree B;
  const int N = int(St.range(0));
  for (auto _ : St) B.Fill(N, ABatch);
  St.counters["nodes"] = double(B.Tree.Items().Count());
}

struct TReferenceTree {
  QStandardItemModel Model;
  QTreeView View;
  QImage Picture{kWidth, kHeight, QImage::Format_RGB32};
  TReferenceTree() {
    View.setHeaderHidden(true);
    View.setUniformRowHeights(true);
    View.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    View.setModel(&Model);
    View.resize(kWidth, kHeight);
    View.show();
    QApplication::processEvents();
  }
  void Fill(int ANodes) {
    Model.clear();
    QList<QStandardItem*> Groups;
    for (int g = 0; g < ANodes / kPerGroup; ++g) {
      auto* G = new QStandardItem(QString::fromStdU16String(Name("group ", g)));
      for (int c = 1; c < kPerGroup; ++c)
        G->appendRow(new QStandardItem(QString::fromStdU16String(Name("child ", g, c))));
      Groups.push_back(G);
    }
    Model.invisibleRootItem()->appendRows(Groups);
    for (int g = 0; g < Groups.size(); g += 10) View.expand(Model.index(g, 0));
    View.doItemsLayout();
    View.render(&Picture);
    benchmark::DoNotOptimize(Picture.constBits());
  }
};

void BM_ReferenceQStandardItemModelFill(benchmark::State& St) {
  TReferenceTree B;
  const int N = int(St.range(0));
  for (auto _ : St) B.Fill(N);
  St.counters["nodes"] = double(B.Model.rowCount() * kPerGroup);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int QtArgc = 1;
  QApplication App(QtArgc, argv);
  for (int N : {10'000, 100'000}) {
    benchmark::RegisterBenchmark("TreeView_Fill_Batch", BM_TreeFill, true)->Arg(N)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Reference_QStandardItemModel_Fill", BM_ReferenceQStandardItemModelFill)
        ->Arg(N)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TreeView_Fill_NodeByNode", BM_TreeFill, false)->Arg(N)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
