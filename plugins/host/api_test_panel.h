// The main window's test panel: a strip across the top of the window that
// plug-ins draw on through canvas handle 0. Its picture is kept off screen
// and copied to the window when painted, so drawing works at any time.
#pragma once

#include <QPointer>
#include <memory>

#include "plugins/host/api_controls.h"

class QMainWindow;
class QWidget;

namespace palimpa {

class TQtImage;

class TWindowTestPanel final : public IApiTestPanel {
 public:
  // Height of the panel when a plug-in draws on it before sizing it.
  static constexpr int cDefaultHeight = 100;
  static constexpr int cMinHeight = 20;
  static constexpr int cMaxHeight = 300;

  explicit TWindowTestPanel(QMainWindow& AWindow);
  ~TWindowTestPanel() override;

  TCanvas& ShownCanvas() override;
  void Repaint() override;
  void SetPanelHeight(int AHeight) override;
  TSize PanelSize() const override;

  // The panel's window (made on first use); for tests.
  QWidget* Widget();
  const TQtImage& Picture() const { return *FPicture; }

 private:
  void Fit();

  QMainWindow& FWindow;
  QPointer<QWidget> FWidget;
  std::unique_ptr<TQtImage> FPicture;
  int FHeight = cDefaultHeight;
};

}  // namespace palimpa
