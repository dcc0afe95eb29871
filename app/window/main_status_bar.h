// The main window's status bar as the window uses it: the cells laid out
// from the layout option, filled for the current tab, the message cell
// cleared a few seconds after the last message, and the popup status bar
// shown above it for a given time.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "app/window/status_cells.h"

class QTimer;
class QWidget;

namespace palimpa {

class TControlHost;
class TEditorFrame;
class TGauge;
class TKwButton;
class TKwStatus;
class TQtPlatform;

class TMainStatusBar final : public QObject {
 public:
  // AStatusWidget is the host widget of AStatus; the popup bar becomes a
  // sibling of it. ACurrentFrame answers the window's current tab.
  TMainStatusBar(TQtPlatform& APlatform, TKwStatus& AStatus, QWidget& AStatusWidget,
                 std::function<TEditorFrame*()> ACurrentFrame);
  ~TMainStatusBar() override;

  const TStatusCellIndexes& Cells() const { return FCells; }
  void UpdateStatusbarPanels(const std::string& ALayout);
  // Every cell but the message cell, for the current tab.
  void UpdateStatus();

  // The message cell: line breaks become blanks; the prefixes of a
  // read-only or recording tab come first; a message restarts the clearing
  // timer.
  void MsgStatus(const std::string& AText);
  std::string MessageText() const;
  // The popup bar for ASeconds (1 to 30).
  void MsgStatusAlt(const std::string& AText, int ASeconds);
  bool StatusAltVisible() const;
  std::string StatusAltText() const;
  // The clearing timers' intervals in milliseconds while they run; 0 when
  // stopped.
  int StatusTimeMs() const;
  int StatusAltTimeMs() const;
  // What the timers do when they fire.
  void TimerStatusTimer();
  void TimerStatusAltTimer();
  TKwStatus& StatusAlt() { return *FStatusAlt; }
  // The progress gauge and the Cancel button of long searches: children of
  // the status bar at its right edge, hidden until a search shows them.
  TGauge& Gauge() { return *FGauge; }
  TKwButton& ButtonCancel() { return *FButtonCancel; }

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void PlaceStatusAlt();
  void PlaceStatusbarGauge();

  TKwStatus& FStatus;
  QWidget& FStatusWidget;
  std::function<TEditorFrame*()> FCurrentFrame;
  TStatusCellIndexes FCells;
  std::unique_ptr<TKwStatus> FStatusAlt;
  std::unique_ptr<TControlHost> FStatusAltHost;
  std::unique_ptr<TGauge> FGauge;
  std::unique_ptr<TKwButton> FButtonCancel;
  QTimer* FTimerStatus;
  QTimer* FTimerStatusAlt;
};

}  // namespace palimpa
