// The test panel of the main window.
#include "plugins/host/api_test_panel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMainWindow>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "platform/ui/qt_canvas.h"

namespace palimpa {

namespace {

// Paints the picture the plug-ins drew; blank where it has not been drawn.
class TPanelWidget final : public QWidget {
 public:
  TPanelWidget(const TQtImage& APicture, QWidget* AParent) : QWidget(AParent), FPicture(APicture) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, FPicture.Image());
  }

 private:
  // Fit resizes this same image object, so the reference stays good for as long as the panel
  // object owns the picture.
  const TQtImage& FPicture;
};

}  // namespace

TWindowTestPanel::TWindowTestPanel(QMainWindow& AWindow)
    : FWindow(AWindow), FPicture(std::make_unique<TQtImage>(1, cDefaultHeight)) {}

// The widget goes before the picture it paints from. If Qt has already deleted it with its parent,
// the QPointer is null and nothing happens.
TWindowTestPanel::~TWindowTestPanel() { delete FWidget.data(); }

QWidget* TWindowTestPanel::Widget() {
  if (FWidget) return FWidget;
  QWidget* central = FWindow.centralWidget();
  FWidget = new TPanelWidget(*FPicture, central);
  FWidget->setFixedHeight(FHeight);
  FWidget->hide();
  // Index 0 puts the strip above everything else in the central layout.
  if (auto* layout = central ? qobject_cast<QBoxLayout*>(central->layout()) : nullptr) layout->insertWidget(0, FWidget);
  return FWidget;
}

void TWindowTestPanel::Fit() {
  const int width = std::max(1, FWindow.width());
  // An unchanged size leaves the picture alone, so earlier drawing is kept between calls.
  if (FPicture->Width() != width || FPicture->Height() != FHeight) {
    FPicture->SetSize(width, FHeight);
  }
}

TCanvas& TWindowTestPanel::ShownCanvas() {
  QWidget* w = Widget();
  if (!w->isVisible()) {
    w->setFixedHeight(FHeight);
    w->show();
  }
  // Events handled here can resize the window, so Fit reads the width after them.
  QApplication::processEvents();
  Fit();
  return FPicture->Canvas();
}

void TWindowTestPanel::Repaint() {
  if (FWidget) FWidget->update();
}

void TWindowTestPanel::SetPanelHeight(int AHeight) {
  QWidget* w = Widget();
  // A height of 10 hides the panel and keeps the old FHeight, which ShownCanvas uses when it shows
  // the panel again; 500 is cut to 300.
  if (AHeight < cMinHeight) {
    w->hide();
    return;
  }
  FHeight = std::min(AHeight, cMaxHeight);
  w->setFixedHeight(FHeight);
  w->show();
  Fit();
}

TSize TWindowTestPanel::PanelSize() const {
  // A hidden panel takes no room.
  return {FWindow.width(), FWidget && !FWidget->isHidden() ? FHeight : 0};
}

}  // namespace palimpa
