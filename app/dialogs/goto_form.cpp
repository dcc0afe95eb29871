// The go-to bar's controls and keys.
#include "app/dialogs/goto_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include "app/dialogs/dialog_look.h"
#include "app/settings/option_records.h"
#include "app/window/translation.h"
#include "platform/ui/qt_platform.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

constexpr int kCloseWidth = 24, kGoWidth = 80;

}  // namespace

// The three controls are members built from the platform's services, and each gets its widget from
// a host created below. Cross, Go and the keys all end in Result, so the owner sees one path for
// every way of answering.
TfmGoto::TfmGoto(TQtPlatform& APlatform, QWidget* AParent)
    : QWidget(AParent), bClose(APlatform.Services()), edInput(APlatform.Services()), bGoto(APlatform.Services()) {
  setWindowTitle(QStringLiteral("Goto"));
  setObjectName(QStringLiteral("fmGoto"));
  setFixedHeight(cHeight);
  bClose.SetKind(abuCross);
  bClose.SetFlat(true);
  bClose.SetFocusable(false);
  bClose.SetCaption(u"");
  bClose.OnClick = [this](TKwButton*) { Result("x"); };
  bGoto.SetCaption(u"Go");
  bGoto.OnClick = [this](TKwButton*) { Result("gotoline"); };
  edInput.OnChange = [this](TKwSynEdit&) { edInputChange(); };

  LabelGoto = new QLabel(QStringLiteral("Go to:"), this);
  FCloseHost = APlatform.CreateHost(bClose, this);
  FInputHost = APlatform.CreateHost(edInput, this);
  FGoHost = APlatform.CreateHost(bGoto, this);
  QWidget* input = TQtPlatform::HostWidget(*FInputHost);
  TQtPlatform::HostWidget(*FCloseHost)->setFixedWidth(kCloseWidth);
  TQtPlatform::HostWidget(*FGoHost)->setFixedWidth(kGoWidth);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 3, 2, 3);
  layout->setSpacing(4);
  layout->addWidget(TQtPlatform::HostWidget(*FCloseHost));
  layout->addWidget(LabelGoto);
  layout->addWidget(input, 1);
  layout->addWidget(TQtPlatform::HostWidget(*FGoHost));
  // Before the window's own key handling, which would take Esc for itself.
  qApp->installEventFilter(this);
  // No change has been reported yet, so Go's enabled state is set from the starting text by hand.
  edInputChange();
}

// The filter goes first, so no application event reaches a bar that is being torn down. The hosts
// follow while the controls they were created for still exist and before QWidget deletes the
// remaining children.
TfmGoto::~TfmGoto() {
  qApp->removeEventFilter(this);
  FGoHost.reset();
  FInputHost.reset();
  FCloseHost.reset();
}

void TfmGoto::Localize(const TIniFile& AIni) {
  LocalizeLabel(AIni, LabelGoto, "d_f", "go_tx");
  LocalizeButton(AIni, bGoto, "d_f", "go_b");
  LocalizeEditorPopup(edInput);
}

// Runs on each show, so a changed theme or font is picked up the next time the bar appears. The
// label is a plain Qt widget and needs its font and palette set here. Only family, size and text
// colour are replaced.
void TfmGoto::FormShow() {
  DialogStyleEdit(edInput);
  edInput.Update(true);
  const TFont ui = DialogUiFont();
  QFont f = LabelGoto->font();
  f.setFamily(QString::fromStdU16String(ui.Name));
  f.setPointSize(ui.Size);
  LabelGoto->setFont(f);
  QPalette pal = LabelGoto->palette();
  pal.setColor(QPalette::WindowText, DialogQColor(DialogThemeColor("TabFont", clBlack)));
  LabelGoto->setPalette(pal);
}

void TfmGoto::showEvent(QShowEvent* E) {
  QWidget::showEvent(E);
  FormShow();
}

// Only emptiness is tested: "abc" enables Go just as "12" does, and judging the text is left to
// the owner.
void TfmGoto::edInputChange() { bGoto.SetEnabled(!edInput.Text().empty()); }

void TfmGoto::Result(const std::string& AAction) {
  if (OnResult) OnResult(AAction);
}

bool TfmGoto::FormKeyDown(uint16_t AKey, TShiftState AShift) {
  // With Shift, Ctrl or Alt held the key is left alone, so Ctrl+Enter, for instance, continues to
  // whoever else handles it.
  if ((AShift & (ssShift | ssCtrl | ssAlt)) != 0) return false;
  if (AKey == VK_RETURN) {
    Result("gotoline");
    return true;
  }
  if (AKey == VK_ESCAPE) {
    Result("x");
    return true;
  }
  return false;
}

bool TfmGoto::eventFilter(QObject* AObject, QEvent* AEvent) {
  if (AEvent->type() == QEvent::KeyPress && isVisible()) {
    auto* target = qobject_cast<QWidget*>(AObject);
    // The filter sits on the application and sees the keys of every window, so only the bar and
    // its descendants count. isAncestorOf is false for the widget itself, hence the separate test.
    if (target && (target == this || isAncestorOf(target))) {
      TShiftState shift = 0;
      const uint16_t key = DialogKeyOf(*static_cast<QKeyEvent*>(AEvent), shift);
      if (key != 0 && FormKeyDown(key, shift)) return true;
    }
  }
  return QWidget::eventFilter(AObject, AEvent);
}

}  // namespace palimpa
