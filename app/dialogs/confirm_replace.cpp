// The confirm-replace dialog (confirm_replace.h).
#include "app/dialogs/confirm_replace.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "app/window/translation.h"
#include "platform/ui/key_translate.h"
#include "platform/ui/qt_platform.h"

namespace palimpa {

namespace {

// Asks about one match and closes with one of four modal results. A click calls done() directly,
// while key presses, whether they reach the dialog or are caught at a button by the event filter,
// go through KeyDown to the same codes. The question is put together from MsgFormat and Line when
// the dialog is shown, so Line, the translation and the "to all" state have to be set before that.
constexpr int kButtonWidth = 110, kButtonHeight = 25;
constexpr const char* kMsgEnglish = "Replace match at line %d ?";

}  // namespace

TfmConfirmReplace::TfmConfirmReplace(TQtPlatform& APlatform, QWidget* AParent)
    : QDialog(AParent, Qt::Dialog),
      bYes(APlatform.Services()),
      bYesAll(APlatform.Services()),
      bNo(APlatform.Services()),
      bNoAll(APlatform.Services()) {
  setObjectName("fmConfirmReplace");
  setWindowTitle("Confirm");
  setModal(true);
  LabelInfo = new QLabel(this);
  LabelInfo->setFont(QFont(QString::fromStdString(AppUiOps.ui_font_name), AppUiOps.ui_font_size));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LabelInfo);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  const struct {
    TKwButton* B;
    const char16_t* Caption;
    int Result;
  } buttons[] = {{&bYes, u"Yes (y)", cConfirmYes},
                 {&bYesAll, u"Yes to all (a)", cConfirmYesToAll},
                 {&bNo, u"No (n)", cConfirmNo},
                 {&bNoAll, u"No to all (Esc)", cConfirmNoToAll}};
  for (const auto& b : buttons) {
    b.B->SetCaption(b.Caption);
    b.B->SetFocusable(true);
    // Copied so that the click handler holds its own value; the table it comes from is gone once
    // the constructor returns.
    const int result = b.Result;
    b.B->OnClick = [this, result](TKwButton*) { done(result); };
    FHosts.push_back(APlatform.CreateHost(*b.B, this));
    QWidget* w = TQtPlatform::HostWidget(*FHosts.back());
    w->setFixedSize(kButtonWidth, kButtonHeight);
    w->installEventFilter(this);
    row->addWidget(w);
  }
  setFocusProxy(TQtPlatform::HostWidget(*FHosts.front()));
}

// Drops the hosts while the four buttons they serve and the parent dialog still exist.
TfmConfirmReplace::~TfmConfirmReplace() { FHosts.clear(); }

// The state goes to the control, which paints itself, and to its host where there is one.
void TfmConfirmReplace::SetForMany(bool AValue) {
  bYesAll.SetEnabled(AValue);
  bNoAll.SetEnabled(AValue);
  for (TKwButton* b : {&bYesAll, &bNoAll})
    if (b->Host()) b->Host()->SetEnabled(AValue);
}

void TfmConfirmReplace::Localize(const TIniFile& AIni) {
  const char* kSection = "d_cfm_rep";
  if (AIni.ValueExists(kSection, "_")) setWindowTitle(QString::fromStdString(AIni.ReadString(kSection, "_", "")));
  const std::pair<TKwButton*, const char*> buttons[] = {
      {&bYes, "yes"}, {&bYesAll, "yes_a"}, {&bNo, "no"}, {&bNoAll, "no_a"}};
  for (const auto& [button, key] : buttons) LocalizeButton(AIni, *button, kSection, key);
  // Without the "msg" key the present format is kept. A translated one is taken only if its
  // placeholders equal those of the English text: "Zeile %d ersetzen?" passes, while one with %s
  // or with no placeholder falls back to English.
  const std::string format = AIni.ReadString(kSection, "msg", MsgFormat);
  MsgFormat = MessagePlaceholders(format) == MessagePlaceholders(kMsgEnglish) ? format : kMsgEnglish;
}

std::string TfmConfirmReplace::InfoText() const { return FormatMessageChecked(MsgFormat, kMsgEnglish, {Line}); }

void TfmConfirmReplace::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  LabelInfo->setText(QString::fromStdString(InfoText()));
  if (!FHosts.empty()) FHosts.front()->SetFocus();
}

// Letter keys arrive as virtual key codes, which equal the capital letters, so 'Y' matches with or
// without Shift. The result tells the caller whether the key was used up.
bool TfmConfirmReplace::KeyDown(uint16_t AKey) {
  switch (AKey) {
    case 'Y':
      done(cConfirmYes);
      return true;
    case 'A':
      // Also in a single replace, where the button itself is disabled.
      done(cConfirmYesToAll);
      return true;
    case 'N':
      done(cConfirmNo);
      return true;
    case VK_ESCAPE:
      done(cConfirmNoToAll);
      return true;
    default:
      return false;
  }
}

void TfmConfirmReplace::keyPressEvent(QKeyEvent* AEvent) {
  TNativeKeyEvent native;
  native.QtKey = AEvent->key();
  // KeyDown has to come before QDialog, whose own Escape handling would reject with result 0
  // instead of cConfirmNoToAll.
  if (!KeyDown(TranslateKeyEvent(native).Key)) QDialog::keyPressEvent(AEvent);
}

bool TfmConfirmReplace::eventFilter(QObject* AObject, QEvent* AEvent) {
  // Key preview: the buttons' own key handling comes second.
  if (AEvent->type() == QEvent::KeyPress) {
    TNativeKeyEvent native;
    native.QtKey = static_cast<QKeyEvent*>(AEvent)->key();
    // Returning true keeps the key from the button. Keys KeyDown does not know, such as Tab and
    // Space, go on to it.
    if (KeyDown(TranslateKeyEvent(native).Key)) return true;
  }
  return QDialog::eventFilter(AObject, AEvent);
}

}  // namespace palimpa
