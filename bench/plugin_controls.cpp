// What a plug-in pays to fill a tree and a list box through the API, in the
// main window (offscreen): 10,000 nodes added with tree_proc one call each
// (groups of 20, as a code tree is filled), inside a lock and without one,
// shown by the Qt tree view; 10,000 lines added with listbox_proc. Beside
// them, in the same run: the same tree built in a QTreeWidget with one batch
// insert (what the toolkit does at best), and the same number of calls of a
// trivial Python built-in (what a call costs at least). Timed in Python and
// C++ with one clock.
#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/window/main_window.h"
#include "bench/plugin_bench_settings.h"
#include "bench/plugin_window_rig.h"
#include "platform/ui/qt_platform.h"
#include "plugins/engine/handle_registry.h"
#include "plugins/engine/py_engine.h"
#include "plugins/host/window_plugins.h"
#include "widgets/listbox.h"
#include "widgets/scrolled_tree_view.h"

namespace palimpa {
namespace {

constexpr int kNodes = 10000;
constexpr int kPerGroup = 20;

std::string Script(int64_t ATree, int64_t AList) {
  const std::string tree = std::to_string(ATree), list = std::to_string(AList);
  return "import time, palimpa_api as _a\n"
         "def _t(f):\n"
         "    s = time.perf_counter(); f(); return (time.perf_counter() - s) * 1000\n"
         "def _fill(lock):\n"
         "    p = _a.tree_proc\n"
         "    if lock: p(" +
         tree +
         ", 31, 0, 0, '', 0)\n"
         "    p(" +
         tree +
         ", 3, 0, 0, '', 0)\n"
         "    for g in range(" +
         std::to_string(kNodes / kPerGroup) +
         "):\n"
         "        h = p(" +
         tree +
         ", 2, 0, -1, 'group %d' % g, 0)\n"
         "        for c in range(1, " +
         std::to_string(kPerGroup) + "): p(" + tree +
         ", 2, h, -1, 'child %d' % c, 1)\n"
         "    if lock: p(" +
         tree +
         ", 32, 0, 0, '', 0)\n"
         "def _lines():\n"
         "    p = _a.listbox_proc\n"
         "    for i in range(" +
         std::to_string(kNodes) + "): p(" + list +
         ", 1, -1, 'line %d' % i, i)\n"
         "def _calls():\n"
         "    f = abs\n"
         "    for i in range(" +
         std::to_string(kNodes) +
         "): f(i)\n"
         "_r = {}\n"
         "_r['calls'] = _t(_calls)\n"
         "_r['locked'] = _t(lambda: _fill(True))\n"
         "_r['unlocked'] = _t(lambda: _fill(False))\n"
         "_r['lines'] = _t(_lines)\n"
         "_r['count'] = len(_a.tree_proc(" +
         tree + ", 1, 0, 0, '', 0))\n";
}

// The reference: the same tree built apart and inserted into a QTreeWidget at once.
double QtBatchMs() {
  QTreeWidget widget;
  widget.resize(300, 600);
  widget.show();
  QApplication::processEvents();
  QElapsedTimer timer;
  timer.start();
  QList<QTreeWidgetItem*> groups;
  for (int g = 0; g < kNodes / kPerGroup; ++g) {
    auto* group = new QTreeWidgetItem(QStringList(QString("group %1").arg(g)));
    for (int c = 1; c < kPerGroup; ++c) group->addChild(new QTreeWidgetItem(QStringList(QString("child %1").arg(c))));
    groups << group;
  }
  widget.addTopLevelItems(groups);
  QApplication::processEvents();
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

int Run(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const bench::TPluginBenchSettings settings;
  const std::string& base = settings.Base();
  if (base.empty()) return 1;
  int rc = 0;
  {
    bench::TPluginWindowRig rig(base + "/py");
    TQtPlatform& platform = rig.Platform;
    TPythonEngine& engine = rig.Engine;
    std::unique_ptr<TWindowPlugins>& plugins = rig.Plugins;
    TKwScrolledTreeView tree(platform.Services());
    std::unique_ptr<TControlHost> host = platform.CreateHost(tree);
    TQtPlatform::HostWidget(*host)->resize(300, 600);
    TQtPlatform::HostWidget(*host)->show();
    TKwListbox list;
    const THandleToken treeToken = plugins->Handles().Register(THandleKind::Tree, &tree);
    const THandleToken listToken = plugins->Handles().Register(THandleKind::Listbox, &list);
    QApplication::processEvents();
    std::string r;
    if (!rig.PythonRuns()) {
      // counts as done
    } else if (!engine.ExecStatements(Script(treeToken.Id(), listToken.Id())) ||
               !engine.EvalToText("'%(calls).2f %(locked).2f %(unlocked).2f %(lines).2f %(count)d' % _r", r)) {
      std::printf("the timing script failed\n");
      rc = 1;
    } else {
      double calls = 0, locked = 0, unlocked = 0, lines = 0;
      int count = 0;
      std::sscanf(r.c_str(), "%lf %lf %lf %lf %d", &calls, &locked, &unlocked, &lines, &count);
      const double qt = QtBatchMs();
      std::printf("%d nodes and lines through the API (one run):\n", kNodes);
      std::printf("  %d calls of abs() in Python (reference)           %8.2f ms\n", kNodes, calls);
      std::printf("  QTreeWidget, the same tree in one insert (reference) %8.2f ms\n", qt);
      std::printf("  tree_proc adds inside a lock                        %8.2f ms  (%.1fx the calls, %d groups)\n",
                  locked, calls > 0 ? locked / calls : 0.0, count);
      std::printf("  tree_proc adds without a lock                       %8.2f ms  (%.1fx the calls)\n", unlocked,
                  calls > 0 ? unlocked / calls : 0.0);
      std::printf("  listbox_proc appends                                %8.2f ms  (%.1fx the calls)\n", lines,
                  calls > 0 ? lines / calls : 0.0);
    }
    host.reset();
  }
  return rc;
}

}  // namespace
}  // namespace palimpa

int main(int argc, char** argv) { return palimpa::Run(argc, argv); }
