// The character map switched to its largest block, "CJK Unified Ideographs"
// (U+4E00 to U+9FFF, 20,992 cells): the cells computed, the grid reset, the
// columns sized and the visible part painted, from the key press to a
// painted grid. Beside it, in the same run: Basic Latin the same way (the
// smallest block), the same number of cell strings filled into a plain
// vector (the floor of any grid), and a widget-item grid of the same cells
// sized to its contents (the way a grid of items per cell goes).
// Offscreen; prints milliseconds (median of several rounds).
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/dialogs/charmap_form.h"
#include "app/dialogs/charmap_table.h"
#include "bench/bench_clock.h"
#include "text/utf_convert.h"

namespace palimpa {
namespace {

constexpr int cRounds = 7;

using bench::Median;
using bench::Ms;

const TCharmapBlock& Block(std::string_view AName) {
  for (const TCharmapBlock& B : CharmapBlocks())
    if (B.Name == AName) return B;
  return CharmapBlocks()[0];
}

// Switches the open map to a block as its combo does, and paints the grid.
double SwitchTo(TfmCharmaps& AForm, std::string_view ABlock) {
  const int entry = AForm.comboUnicode->findText(QString::fromUtf8(ABlock.data(), int(ABlock.size())));
  std::vector<double> times;
  for (int i = 0; i < cRounds; ++i) {
    AForm.DoShowAnsi();
    QApplication::processEvents();
    AForm.comboUnicode->setCurrentIndex(entry);
    times.push_back(Ms([&] {
      AForm.DoShowUnicode();
      AForm.Grid->viewport()->repaint();
    }));
  }
  return Median(times);
}

int Run(int argc, char** argv) {
  QApplication app(argc, argv);
  TfmCharmaps form(nullptr);
  form.resize(800, 600);
  form.show();
  QApplication::processEvents();

  const TCharmapBlock& cjk = Block("CJK Unified Ideographs");
  const int cells = int(cjk.Last - cjk.First + 1);
  const double mapCjk = SwitchTo(form, cjk.Name);
  const double mapLatin = SwitchTo(form, "Basic Latin");
  if (form.GridData().Start != U' ') std::printf("unexpected block shown\n");

  // The floor: the same cells' texts as strings, nothing shown.
  std::vector<double> plain;
  size_t bytes = 0;
  for (int i = 0; i < cRounds; ++i)
    plain.push_back(Ms([&] {
      std::vector<std::string> texts(static_cast<size_t>(cells));
      for (int k = 0; k < cells; ++k) texts[size_t(k)] = Utf16ToUtf8(std::u16string(1, char16_t(cjk.First + k)));
      bytes = texts.back().size();
    }));

  // A grid of one widget item per cell, sized to its contents.
  std::vector<double> items;
  for (int i = 0; i < 3; ++i) {
    QTableWidget grid(cells / 16, 16);
    grid.resize(800, 600);
    grid.show();
    QApplication::processEvents();
    items.push_back(Ms([&] {
      for (int k = 0; k < cells; ++k)
        grid.setItem(k / 16, k % 16, new QTableWidgetItem(QString(QChar(char16_t(cjk.First + k)))));
      grid.resizeColumnsToContents();
      grid.viewport()->repaint();
    }));
  }

  std::printf("char map, switch to CJK Unified Ideographs (%d cells): %.2f ms (target <= 50 ms)\n", cells, mapCjk);
  std::printf("char map, switch to Basic Latin (96 cells):            %.2f ms\n", mapLatin);
  std::printf("reference, %d cell strings into a vector:            %.2f ms (%zu bytes each)\n", cells, Median(plain),
              bytes);
  std::printf("reference, %d widget items sized to contents:        %.2f ms\n", cells, Median(items));
  return 0;
}

}  // namespace
}  // namespace palimpa

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return palimpa::Run(argc, argv);
}
