// The main window's status bar, its messages and the popup status bar.
#include "app/window/main_status_bar.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "app/documents/editor_frame.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "platform/ui/qt_platform.h"
#include "text/utf_convert.h"
#include "widgets/buttons.h"
#include "widgets/gauge.h"
#include "widgets/status.h"

namespace palimpa {

namespace {

// The popup bar stands this far above the status bar.
constexpr int kStatusAltGap = 4;
constexpr int kStatusAltMaxSeconds = 30;
// The gauge and the Cancel button keep this border inside the status bar.
constexpr int kGaugeBorder = 5;
constexpr int kGaugeWidth = 150;
constexpr int kButtonCancelWidth = 80;

}  // namespace

TMainStatusBar::TMainStatusBar(TQtPlatform& APlatform, TKwStatus& AStatus, QWidget& AStatusWidget,
                               std::function<TEditorFrame*()> ACurrentFrame)
    : FStatus(AStatus), FStatusWidget(AStatusWidget), FCurrentFrame(std::move(ACurrentFrame)) {
  // The popup bar is a second status control with a single panel. Its host shares the status bar's
  // parent, so both use the same coordinates, which PlaceStatusAlt relies on.
  FStatusAlt = std::make_unique<TKwStatus>(APlatform.Services());
  FStatusAlt->AddPanel(4000, taLeftJustify, u"");
  FStatusAltHost = APlatform.CreateHost(*FStatusAlt, AStatusWidget.parentWidget());
  TQtPlatform::HostWidget(*FStatusAltHost)->hide();
  FTimerStatus = new QTimer(this);
  FTimerStatus->setSingleShot(true);
  connect(FTimerStatus, &QTimer::timeout, this, [this] { TimerStatusTimer(); });
  FTimerStatusAlt = new QTimer(this);
  FTimerStatusAlt->setSingleShot(true);
  connect(FTimerStatusAlt, &QTimer::timeout, this, [this] { TimerStatusAltTimer(); });
  // The size and place of the bar are followed from outside, through its events.
  FStatusWidget.installEventFilter(this);
  FGauge = std::make_unique<TGauge>(APlatform.Services());
  FButtonCancel = std::make_unique<TKwButton>(APlatform.Services());
  FButtonCancel->SetCaption(Utf8ToUtf16(txtButtonCancel));
  // Both controls sit inside the status bar without alignment, so PlaceStatusbarGauge has to set
  // their bounds by hand. They start hidden.
  for (TWinControl* C : {static_cast<TWinControl*>(FGauge.get()), static_cast<TWinControl*>(FButtonCancel.get())}) {
    FStatus.InsertControl(*C, alNone);
    C->SetVisible(false);
  }
  PlaceStatusbarGauge();
}

TMainStatusBar::~TMainStatusBar() {
  FStatusWidget.removeEventFilter(this);
  // The status control outlives this object but does not own the gauge and the button, so they
  // must be taken out before the members are destroyed.
  FStatus.RemoveControl(*FGauge);
  FStatus.RemoveControl(*FButtonCancel);
  FGauge->SetParentWindow(nullptr);
  FButtonCancel->SetParentWindow(nullptr);
}

bool TMainStatusBar::eventFilter(QObject* AWatched, QEvent* AEvent) {
  // A move matters as well as a resize, since the popup bar's place is derived from the status
  // bar's. The event is only watched: returning false lets the widget handle it as usual.
  if (AWatched == &FStatusWidget && (AEvent->type() == QEvent::Resize || AEvent->type() == QEvent::Move)) {
    StretchMessageCell(FStatus, FCells);
    PlaceStatusbarGauge();
    if (StatusAltVisible()) PlaceStatusAlt();
  }
  return false;
}

void TMainStatusBar::UpdateStatusbarPanels(const std::string& ALayout) {
  // The qualified name is needed, as the method hides the free function of the same name. The cell
  // indexes kept here are used by all later updates.
  FCells = palimpa::UpdateStatusbarPanels(FStatus, ALayout);
}

void TMainStatusBar::UpdateStatus() { FillStatusCells(FStatus, FCells, FCurrentFrame()); }

void TMainStatusBar::MsgStatus(const std::string& AText) {
  std::string s = AText;
  std::replace_if(
      s.begin(), s.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  if (const TEditorFrame* F = FCurrentFrame(); F && F->IsText()) {
    // The read-only note is put in front first, then the macro note before it. Both are added to
    // an empty text too, so they remain when a message runs out.
    if (F->GetReadOnly()) s = txtStatusReadOnly + " " + s;
    if (F->MacroRecord) s = txtStatusMacroRecording + " " + s;
  }
  // A negative index means the layout has no message cell.
  if (FCells[sckMsg] >= 0) FStatus.SetCaption(FCells[sckMsg], Utf8ToUtf16(s));
  // An empty text starts no timer, which lets TimerStatusTimer clear the message through this same
  // method without setting itself off again. A setting of 90 is held to 60 seconds, 0 to 1.
  if (!AText.empty()) FTimerStatus->start(std::clamp(AppUiOps.ui_statusbar_time, 1, 60) * 1000);
}

std::string TMainStatusBar::MessageText() const {
  const TKwStatusData* D = FStatus.GetPanelData(FCells[sckMsg]);
  return D ? Utf16ToUtf8(D->ItemCaption) : std::string();
}

void TMainStatusBar::TimerStatusTimer() {
  MsgStatus("");
  FTimerStatus->stop();
}

void TMainStatusBar::MsgStatusAlt(const std::string& AText, int ASeconds) {
  const int seconds = std::clamp(ASeconds, 1, kStatusAltMaxSeconds);
  FStatusAlt->SetCaption(0, Utf8ToUtf16(AText));
  // Placed before it is shown, so it does not appear at an old position first. Starting a running
  // timer begins anew, so a second message gets its full time.
  PlaceStatusAlt();
  QWidget* W = TQtPlatform::HostWidget(*FStatusAltHost);
  W->show();
  W->raise();
  FTimerStatusAlt->start(seconds * 1000);
}

void TMainStatusBar::PlaceStatusAlt() {
  const QRect r = FStatusWidget.geometry();
  // With the bar at top 700 and 24 high, the popup bar goes to 700 - 4 - 24 = 672 and ends 4
  // pixels above it.
  TQtPlatform::HostWidget(*FStatusAltHost)
      ->setGeometry(r.left(), r.top() - kStatusAltGap - r.height(), r.width(), r.height());
  FStatusAlt->DoPanelAutosize(0);
}

void TMainStatusBar::PlaceStatusbarGauge() {
  // Anchored to the bar's right and bottom edges, the button to the gauge's left.
  const int h = std::max(1, FStatusWidget.height() - 2 * kGaugeBorder);
  const int top = FStatusWidget.height() - kGaugeBorder - h;
  const int gaugeLeft = FStatusWidget.width() - kGaugeBorder - kGaugeWidth;
  FGauge->SetBounds(RectOfSize(gaugeLeft, top, kGaugeWidth, h));
  FButtonCancel->SetBounds(RectOfSize(gaugeLeft - kGaugeBorder - kButtonCancelWidth, top, kButtonCancelWidth, h));
}

// isHidden tells whether the bar itself was hidden, so the answer holds even while the main window
// is not on screen.
bool TMainStatusBar::StatusAltVisible() const { return !TQtPlatform::HostWidget(*FStatusAltHost)->isHidden(); }

std::string TMainStatusBar::StatusAltText() const { return Utf16ToUtf8(FStatusAlt->GetPanelData(0)->ItemCaption); }

// The full time the message was given, not what is left of it; 0 when no message is running out.
int TMainStatusBar::StatusTimeMs() const { return FTimerStatus->isActive() ? FTimerStatus->interval() : 0; }

int TMainStatusBar::StatusAltTimeMs() const { return FTimerStatusAlt->isActive() ? FTimerStatusAlt->interval() : 0; }

void TMainStatusBar::TimerStatusAltTimer() {
  FTimerStatusAlt->stop();
  TQtPlatform::HostWidget(*FStatusAltHost)->hide();
}

}  // namespace palimpa
