// The code tree's fill on the offscreen Qt platform, next to a reference
// measured in the same run. A fill replaces the side panel's tree by the
// nodes of a code tree model shaped like a big source file: top-level
// ranges (classes) of 9 nested ranges each (methods), 10,000 or 100,000
// nodes, then lays the rows out and paints the view once.
// - ours: TCodeTreePanel::FillFromModel from a model the adapter would have
//   filled (texts, images and ranges converted per node); the model built
//   as the adapter builds it, alone and followed by that fill;
// - reference: the same number of plain nodes (texts only) added straight
//   to the same tree in one batch.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <string>

#include "app/window/code_tree_panel.h"
#include "bench/qt_bench_main.h"
#include "platform/ui/qt_platform.h"
#include "platform/ui/qt_tree_view.h"

namespace {

using namespace palimpa;

constexpr int kPerClass = 10;  // a class range and its methods
constexpr int kWidth = 300;
constexpr int kHeight = 600;

void BuildModel(TKwCodeTree& AModel, int ANodes) {
  AModel.Clear();
  // Stand-ins for the parse's ranges: the fill only stores them.
  static const char kRange = 0;
  const auto* range = reinterpret_cast<const TvdTextRange*>(&kRange);
  for (int c = 0; c < ANodes / kPerClass; ++c) {
    const int cls = AModel.Add(-1, "class Class" + std::to_string(c), 2, 2, range);
    for (int m = 1; m < kPerClass; ++m) AModel.Add(cls, "method" + std::to_string(m) + "(int a, int b)", 3, 3, range);
  }
}

struct TRig {
  TQtPlatform Platform;
  TCodeTreePanel Panel{Platform};
  QImage Picture{kWidth, kHeight, QImage::Format_RGB32};
  TRig() {
    Panel.Page()->resize(kWidth, kHeight);
    Panel.Page()->show();
    QApplication::processEvents();
  }
  QTreeView& View() { return *dynamic_cast<TQtTreeWindow&>(Panel.Tree.Window()).Widget(); }
  void Show() {
    benchmark::DoNotOptimize(Panel.Tree.MaxScrollTop());  // laid out
    View().render(&Picture);
    benchmark::DoNotOptimize(Picture.constBits());
  }
};

void BM_CodeTreeFill(benchmark::State& St) {
  TRig R;
  BuildModel(R.Panel.Model, int(St.range(0)));
  for (auto _ : St) {
    R.Panel.FillFromModel();
    R.Show();
  }
  St.counters["nodes"] = double(R.Panel.Tree.Items().Count());
}

void BM_CodeTreeModelAndFill(benchmark::State& St) {
  TRig R;
  for (auto _ : St) {
    BuildModel(R.Panel.Model, int(St.range(0)));
    R.Panel.FillFromModel();
    R.Show();
  }
  St.counters["nodes"] = double(R.Panel.Tree.Items().Count());
}

// The model alone: what the adapter's part of the fill costs.
void BM_CodeTreeModelOnly(benchmark::State& St) {
  TKwCodeTree model;
  for (auto _ : St) BuildModel(model, int(St.range(0)));
  St.counters["nodes"] = double(model.Count());
}

void BM_ReferencePlainNodes(benchmark::State& St) {
  TRig R;
  const int n = int(St.range(0));
  TTreeView& T = R.Panel.Tree;
  for (auto _ : St) {
    T.BeginUpdate();
    T.Clear();
    for (int c = 0; c < n / kPerClass; ++c) {
      const TTreeNode cls = T.Items().Add({}, u"class");
      for (int m = 1; m < kPerClass; ++m) T.Items().Add(cls, u"method");
    }
    T.EndUpdate();
    R.Show();
  }
  St.counters["nodes"] = double(T.Items().Count());
}

}  // namespace

int main(int argc, char** argv) {
  return palimpa::bench::RunQtBenchmarks(argc, argv, [] {
    for (int N : {10'000, 100'000}) {
      benchmark::RegisterBenchmark("CodeTree_FillFromModel", BM_CodeTreeFill)->Arg(N)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("CodeTree_ModelAndFill", BM_CodeTreeModelAndFill)
          ->Arg(N)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("CodeTree_ModelOnly", BM_CodeTreeModelOnly)->Arg(N)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("Reference_PlainNodes", BM_ReferencePlainNodes)
          ->Arg(N)
          ->Unit(benchmark::kMillisecond);
    }
  });
}
