// The widget kit's speed on the offscreen Qt platform, each figure next to a
// reference measured in the same run:
// - a tab strip of 1,000 tabs: tab rectangles and one picture, and a hit
//   test; reference: QTabBar with the same tabs (render, tabAt);
// - a list box of 1,000,000 rows: one picture of a 40-row view, and a jump
//   to a random row with its picture; reference: QListView over a
//   QStringListModel of the same rows (render, scrollTo + render);
// - the editor groups with 60 tabs (each a real window): a switch between
//   two layouts that keep every group, and six groups folded into one;
//   reference: QSplitters holding 60 widgets, turned and refilled.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QSplitter>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTabBar>
#include <random>

#include "platform/base/manual_platform.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/qt_platform.h"
#include "widgets/groups.h"
#include "widgets/listbox.h"
#include "widgets/tabs.h"

namespace {

using namespace palimpa;

// The two strip benchmarks also use this as a bound: the last tab is kTabs - 1, so their random
// points span the strip from the first tab to tab 999.
constexpr int kTabs = 1000;
constexpr int kStripWidth = 1200;
constexpr int kRows = 1'000'000;
constexpr int kRowHeight = 20;
// With kRowHeight this fixes the list picture at 40 * 20 = 800 pixels high, the size given to the
// host, the image and the reference view alike.
constexpr int kViewRows = 40;
// Divides evenly by both layouts used below: 10 tabs in each of six groups, 15 in each of four.
constexpr int kGroupTabs = 60;

// Name("file", 3) gives u"file3". The list box calls this for each row it draws, so building the
// text is part of the timed painting there.
std::u16string Name(const char* APrefix, int N) {
  return QString::fromStdString(APrefix + std::to_string(N)).toStdU16String();
}

// Members are destroyed in reverse order, so the host goes before the strip it refers to, and both
// go before the platform. Keep the declarations in this order.
struct TStripBench {
  TManualPlatform Platform;
  TPlatformServices Services;
  std::unique_ptr<TKwTabs> Tabs;
  std::unique_ptr<TManualControlHost> Host;
  TStripBench() : Services(Platform.Services()) {
    // Set before the control is constructed, because the control is handed Services in the next
    // step.
    Services.Images = TQtImage::Factory();
    Tabs = std::make_unique<TKwTabs>(Services);
    Host = std::make_unique<TManualControlHost>(*Tabs, kStripWidth, 35);
    for (int i = 0; i < kTabs; ++i) Tabs->AddTab(-1, Name("file", i) + u".cpp");
    Tabs->SetTabIndex(3);
  }
};

void BM_TabStripLayoutAndPaint(benchmark::State& St) {
  TStripBench B;
  TQtImage Screen(kStripWidth, 35);
  for (auto _ : St) {
    B.Tabs->Paint(Screen.Canvas(), {0, 0, kStripWidth, 35});
    benchmark::DoNotOptimize(Screen.Image().constBits());
  }
}

void BM_ReferenceQTabBarRender(benchmark::State& St) {
  QTabBar Bar;
  // Scroll buttons let the 1,000 tabs run past the 1,200 pixels of the bar, and without expanding
  // no tab is stretched to fill it.
  Bar.setUsesScrollButtons(true);
  Bar.setExpanding(false);
  for (int i = 0; i < kTabs; ++i) Bar.addTab(QString::fromStdU16String(Name("file", i) + u".cpp"));
  Bar.setCurrentIndex(3);
  Bar.resize(kStripWidth, 35);
  QImage Img(kStripWidth, 35, QImage::Format_RGB32);
  for (auto _ : St) {
    Bar.render(&Img);
    benchmark::DoNotOptimize(Img.constBits());
  }
}

void BM_TabStripHitTest(benchmark::State& St) {
  TStripBench B;
  TQtImage Screen(kStripWidth, 35);
  B.Tabs->Paint(Screen.Canvas(), {0, 0, kStripWidth, 35});
  // A fixed seed repeats the same draws from run to run. The draw itself sits inside the timed
  // loop, here and in the reference, so both figures carry its cost.
  std::mt19937 Rng(1);
  // Points over all the tabs, most of them far past the visible ones.
  const int Far = B.Tabs->GetTabRect(kTabs - 1).Right;
  std::uniform_int_distribution<int> X(0, Far);
  int Sum = 0;
  for (auto _ : St) Sum += B.Tabs->GetTabAt(X(Rng), 15);
  benchmark::DoNotOptimize(Sum);
}

void BM_ReferenceQTabBarTabAt(benchmark::State& St) {
  QTabBar Bar;
  for (int i = 0; i < kTabs; ++i) Bar.addTab(QString::fromStdU16String(Name("file", i) + u".cpp"));
  Bar.resize(kStripWidth, 35);
  // QRect::right() is the last pixel inside the rectangle, and the distribution includes both its
  // ends, so the last tab can be hit too.
  const int Far = Bar.tabRect(kTabs - 1).right();
  std::mt19937 Rng(1);
  std::uniform_int_distribution<int> X(0, Far);
  int Sum = 0;
  for (auto _ : St) Sum += Bar.tabAt(QPoint(X(Rng), 15));
  benchmark::DoNotOptimize(Sum);
}

// The list is given only a row count and a drawing callback, never a million strings; a row's text
// is made when the row is drawn. The reference model holds all its strings instead.
struct TListBench {
  TManualPlatform Platform;
  TPlatformServices Services;
  std::unique_ptr<TKwListbox> List;
  std::unique_ptr<TManualControlHost> Host;
  TQtImage Screen{400, kViewRows* kRowHeight};
  TListBench() : Services(Platform.Services()) {
    Services.Images = TQtImage::Factory();
    List = std::make_unique<TKwListbox>(Services);
    Host = std::make_unique<TManualControlHost>(*List, 400, kViewRows * kRowHeight);
    List->SetItemHeight(kRowHeight);
    List->SetItemCount(kRows);
    List->OnDrawItem = [](TKwListbox* S, TCanvas& C, int I, const TRect& R) {
      // The fill comes first because the text is drawn over it; the clear brush then keeps the
      // row's colour behind the letters, which shows on the selected row.
      C.FillRect(R, I == S->ItemIndex() ? RGBToColor(60, 110, 200) : clWhite);
      C.SetBrush({clWhite, bsClear});
      C.TextOut(R.Left + 4, R.Top + 2, Name("row ", I));
    };
  }
  void Paint() {
    List->Paint(Screen.Canvas(), {0, 0, 400, kViewRows * kRowHeight});
    benchmark::DoNotOptimize(Screen.Image().constBits());
  }
};

void BM_ListboxPaint40Rows(benchmark::State& St) {
  TListBench B;
  // Starts from the middle, row 500,000, so the picture is not taken at the top of the list.
  B.List->SetItemTop(kRows / 2);
  for (auto _ : St) B.Paint();
}

void BM_ListboxJumpToRow(benchmark::State& St) {
  TListBench B;
  // The reference uses the same seed and the same range, so both lists visit the same rows in the
  // same order.
  std::mt19937 Rng(2);
  std::uniform_int_distribution<int> Row(0, kRows - 1);
  for (auto _ : St) {
    B.List->SetItemIndex(Row(Rng));
    B.Paint();
  }
}

// The million strings are built in the constructor, outside the timed loop. Google Benchmark may
// call a benchmark function several times to settle its iteration count, and this setup is then
// repeated each time.
struct TListViewBench {
  QStringListModel Model;
  QListView View;
  QImage Img{400, kViewRows* kRowHeight, QImage::Format_RGB32};
  TListViewBench() {
    QStringList Rows;
    Rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) Rows << QStringLiteral("row %1").arg(i);
    Model.setStringList(Rows);
    // Lets the view take one row's size for all rows instead of asking for a million of them; set
    // before the model arrives.
    View.setUniformItemSizes(true);
    View.setModel(&Model);
    View.resize(400, kViewRows * kRowHeight);
    View.scrollTo(Model.index(kRows / 2));
  }
  void Render() {
    View.render(&Img);
    benchmark::DoNotOptimize(Img.constBits());
  }
};

void BM_ReferenceQListViewPaint40Rows(benchmark::State& St) {
  TListViewBench B;
  for (auto _ : St) B.Render();
}

void BM_ReferenceQListViewJumpToRow(benchmark::State& St) {
  TListViewBench B;
  std::mt19937 Rng(2);
  std::uniform_int_distribution<int> Row(0, kRows - 1);
  for (auto _ : St) {
    const QModelIndex I = B.Model.index(Row(Rng));
    B.View.setCurrentIndex(I);
    B.View.scrollTo(I);
    B.Render();
  }
}

// Unlike the strip and list benches this one uses real Qt windows. Docs owns the panels and the
// groups get plain pointers, so a panel outlives its tab and can be added again in the next round.
struct TGroupsBench {
  TQtPlatform Platform;
  TKwGroups Groups{Platform.Services()};
  std::unique_ptr<TControlHost> Host = Platform.CreateHost(Groups);
  std::vector<std::unique_ptr<TPanel>> Docs;
  TGroupsBench() {
    TQtPlatform::HostWidget(*Host)->resize(1200, 800);
    TQtPlatform::HostWidget(*Host)->show();
    Groups.SetMode(gm6grid);
    for (int i = 0; i < kGroupTabs; ++i) Docs.push_back(std::make_unique<TPanel>(Platform.Services()));
    // Handles the events of showing and resizing now, so they do not fall into the first timed
    // round.
    QApplication::processEvents();
  }
  // Ten tabs in each of the six groups.
  void Spread() {
    for (int i = 0; i < kGroupTabs; ++i) {
      // Groups count from 1 and are dealt in turn: tabs 0 to 5 go to groups 1 to 6, tab 6 to group
      // 1 again.
      TKwPages& P = Groups.Pages(1 + i % 6);
      P.AddTab(Docs[size_t(i)].get(), Name("doc", i), TTabModified(false), TTabColor(clNone));
    }
  }
  void Clear() {
    // Deleting at index 0 until the count is zero empties a group of any size, so it does not
    // matter where a fold has left the tabs.
    for (int g = 1; g <= 6; ++g)
      while (Groups.Pages(g).Tabs.TabCount() > 0) Groups.Pages(g).Tabs.DeleteTab(0, false, false);
  }
};

void BM_GroupsSwitchLayout60Tabs(benchmark::State& St) {
  // Four groups of 15 tabs in turn side by side, stacked and in a grid:
  // every switch rearranges, no tab moves.
  TGroupsBench B;
  B.Groups.SetMode(gm4v);
  for (int i = 0; i < kGroupTabs; ++i)
    B.Groups.Pages(1 + i % 4).AddTab(B.Docs[size_t(i)].get(), Name("doc", i), TTabModified(false), TTabColor(clNone));
  // The start mode gm4v stands last, so the first switch goes to gm4h and the wrap from gm4v goes
  // to gm4h again: no step sets the mode already in force.
  const TKwGroupsMode Modes[] = {gm4h, gm4grid, gm4v};
  size_t i = 0;
  for (auto _ : St) B.Groups.SetMode(Modes[i++ % 3]);
}

void BM_GroupsFoldSixIntoOne60Tabs(benchmark::State& St) {
  TGroupsBench B;
  for (auto _ : St) {
    St.PauseTiming();
    // The last round left a single group, so the six are restored first. Clear must come before
    // Spread, or the panels would be added while their old tabs remain. Only the fold to gmOne is
    // timed.
    B.Groups.SetMode(gm6grid);
    B.Clear();
    B.Spread();
    St.ResumeTiming();
    B.Groups.SetMode(gmOne);
  }
}

// Reference: six panes of stacked pages in nested splitters; the 60 pages
// are moved into the first pane and the splitters turned and shown again.
void BM_ReferenceQSplitterFoldSixIntoOne(benchmark::State& St) {
  QWidget Window;
  Window.resize(1200, 800);
  QSplitter Outer(Qt::Vertical, &Window);
  Outer.resize(1200, 800);
  // A widget created with a QSplitter as its parent is inserted into it, so neither the rows nor
  // the panes need an addWidget call.
  QSplitter* Rows[2] = {new QSplitter(Qt::Horizontal, &Outer), new QSplitter(Qt::Horizontal, &Outer)};
  std::vector<QStackedWidget*> Panes;
  // i / 3 puts panes 0 to 2 in the upper row and 3 to 5 in the lower.
  for (int i = 0; i < 6; ++i) Panes.push_back(new QStackedWidget(Rows[i / 3]));
  std::vector<QWidget*> Pages;
  for (int i = 0; i < kGroupTabs; ++i) Pages.push_back(new QWidget);
  Window.show();
  QApplication::processEvents();
  for (auto _ : St) {
    St.PauseTiming();
    // addWidget takes a page out of the stack that held it, so this undoes the last fold. In the
    // first round it also gives the pages their parent, which then deletes them.
    for (int i = 0; i < kGroupTabs; ++i) Panes[size_t(i % 6)]->addWidget(Pages[size_t(i)]);
    for (QStackedWidget* P : Panes) P->show();
    Rows[1]->show();
    St.ResumeTiming();
    // Holds back painting while 60 pages move. The repaint due when updates are turned on again is
    // posted as an event, and this loop processes none, so it is not in the figure.
    Window.setUpdatesEnabled(false);
    for (int i = 0; i < kGroupTabs; ++i) Panes[0]->addWidget(Pages[size_t(i)]);
    for (size_t p = 1; p < Panes.size(); ++p) Panes[p]->hide();
    // Hiding panes 3 to 5 alone would leave their row in the outer splitter; hiding the row gives
    // the upper one the whole height.
    Rows[1]->hide();
    Panes[0]->setCurrentIndex(kGroupTabs - 1);
    Window.setUpdatesEnabled(true);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The platform plugin is chosen when QApplication is constructed, so this must come before it. A
  // value already in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt sees only the program name, and the benchmark flags stay untouched for Initialize below.
  // QApplication keeps a reference to this count, so it must live as long as App.
  int QtArgc = 1;
  QApplication App(QtArgc, argv);
  benchmark::RegisterBenchmark("TabStrip_LayoutAndPaint/1000_tabs", BM_TabStripLayoutAndPaint)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Reference_QTabBar_Render/1000_tabs", BM_ReferenceQTabBarRender)
      ->Unit(benchmark::kMicrosecond);
  // The two hit tests set no unit and are reported in the default nanoseconds; the paintings use
  // microseconds and the group layouts milliseconds.
  benchmark::RegisterBenchmark("TabStrip_HitTest/1000_tabs", BM_TabStripHitTest);
  benchmark::RegisterBenchmark("Reference_QTabBar_TabAt/1000_tabs", BM_ReferenceQTabBarTabAt);
  benchmark::RegisterBenchmark("Listbox_Paint/40_of_1M_rows", BM_ListboxPaint40Rows)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Reference_QListView_Render/40_of_1M_rows", BM_ReferenceQListViewPaint40Rows)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Listbox_JumpAndPaint/1M_rows", BM_ListboxJumpToRow)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Reference_QListView_ScrollToAndRender/1M_rows", BM_ReferenceQListViewJumpToRow)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Groups_SwitchLayout/60_tabs", BM_GroupsSwitchLayout60Tabs)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Groups_FoldSixIntoOne/60_tabs", BM_GroupsFoldSixIntoOne60Tabs)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Reference_QSplitter_FoldSixIntoOne/60_pages", BM_ReferenceQSplitterFoldSixIntoOne)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
