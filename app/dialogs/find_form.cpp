// The find bar (find_form.h): controls, layouts, keys and the actions it
// sends.
#include "app/dialogs/find_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <cmath>
#include <stdexcept>

#include "app/settings/app_theme.h"
#include "app/settings/option_records.h"
#include "app/window/translation.h"
#include "editor/commands.h"
#include "platform/ui/key_translate.h"
#include "platform/ui/qt_platform.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Runs the find and replace bar, docked in a window or as a tool window of its own. Three flags,
// FReplaceMode, FMultiLine and FSeparateLayout, describe its form: LayOut places the controls for
// the last two, and UpdateState derives from all of them what is visible and enabled, ending with
// the bar's size. Input keys reach KeyDown first through the event filter; keys and buttons then
// meet in DoResult, which hands a named action to OnResult and records the texts in the histories.
// When the layout changes, LayOut has to run before UpdateState, because the size depends on the
// input height it fixes.
constexpr int kToggleWidth = 32, kControlHeight = 25;
constexpr int kButtonWidth = 90;
// The inputs are 308 px wide where there is room, never below this.
constexpr int kInputMinWidth = 120;
constexpr int kPanelXWidth = 16;
constexpr int kButtonPadding = 12;  // each side of a shrunk button's caption
constexpr int kMargin = 2;
constexpr int kGap = 4;
// A window closer than this to the screen's right or bottom edge is pulled
// back whole.
constexpr int kScreenEdgeSlack = 80, kScreenBottomPull = 200;

// GetAppColor throws for an id it cannot supply; the fallback then keeps the bar usable.
TColor ThemeColor(const char* AId, TColor AFallback) {
  try {
    return static_cast<TColor>(GetAppColor(AId));
  } catch (const std::invalid_argument&) {
    return AFallback;
  }
}

QColor ToQColor(TColor C) { return QColor(Red(C), Green(C), Blue(C)); }

// Settings common to both inputs. Line breaks typed into them are stored in the Unix form, and the
// marks for unprinted characters stay off until SetMultiLine turns them on.
void InitInput(TKwComboEdit& E) {
  E.SetOptTabSize(4);
  E.GetStrings().DefaultLineEnd = cEndUnix;
  E.OptUnprintedSpaces = false;
  E.OptUnprintedEndsDetails = false;
  E.OptPasteAtEndMakesFinalEmptyLine = false;
  E.OptUnprintedVisible = false;
}

}  // namespace

TfmFind::TfmFind(TQtPlatform& APlatform, QWidget* AParent)
    : QWidget(AParent),
      edFind(APlatform.Services()),
      edRep(APlatform.Services()),
      chkRegex(APlatform.Services()),
      chkCase(APlatform.Services()),
      chkWords(APlatform.Services()),
      chkWrap(APlatform.Services()),
      chkMulLine(APlatform.Services()),
      chkConfirm(APlatform.Services()),
      bFindFirst(APlatform.Services()),
      bFindNext(APlatform.Services()),
      bFindPrev(APlatform.Services()),
      bCount(APlatform.Services()),
      bSelectAll(APlatform.Services()),
      bMarkAll(APlatform.Services()),
      bRep(APlatform.Services()),
      bRepAll(APlatform.Services()),
      bCancel(APlatform.Services()) {
  setObjectName("fmFind");
  setWindowTitle("Find/Replace");
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(ThemeColor("TabBg", RGBToColor(224, 224, 224))));
  setPalette(pal);

  const struct {
    TKwButton* B;
    const char16_t* Caption;
  } toggles[] = {{&chkRegex, u".*"}, {&chkCase, u"aA"},   {&chkWords, u"\u201Cw\u201D"},
                 {&chkWrap, u"O"},   {&chkMulLine, u"+"}, {&chkConfirm, u"?!"}};
  for (const auto& t : toggles) {
    t.B->Checkable = true;
    t.B->SetCaption(t.Caption);
    // A click on a toggle must not take the focus from the input being typed in. The action
    // buttons and the cross below follow the same rule, and FocusNextControl counts on it.
    t.B->SetFocusable(false);
  }
  const struct {
    TKwButton* B;
    const char16_t* Caption;
    const char16_t* Hint;
    const char* Action;
  } buttons[] = {
      {&bFindFirst, u"Find first", u"", "findfirst"},         {&bFindNext, u"Find next", u"Enter", "findnext"},
      {&bFindPrev, u"Find prev", u"Shift+Enter", "findprev"}, {&bCount, u"Count all", u"Alt+5", "findcnt"},
      {&bSelectAll, u"Select all", u"Alt+6", "findsel"},      {&bMarkAll, u"Mark all", u"Alt+7", "findmark"},
      {&bRep, u"Replace cur", u"Alt+Enter", "rep"},           {&bRepAll, u"Replace all", u"Alt+A", "repall"}};
  for (const auto& b : buttons) {
    b.B->SetCaption(b.Caption);
    b.B->SetHint(b.Hint);
    // "Find first" has an empty hint because it has no key, so its hint is switched off.
    b.B->SetShowHint(*b.Hint != 0);
    b.B->SetFocusable(false);
    // The handler outlives the local table, so it holds its own copy of the action name.
    const std::string action = b.Action;
    b.B->OnClick = [this, action](TKwButton*) { DoResult(action); };
  }
  bCancel.SetKind(abuCross);
  bCancel.SetFlat(true);
  bCancel.SetCaption(u"");
  bCancel.SetFocusable(false);
  bCancel.OnClick = [this](TKwButton*) { DoResult("x"); };
  // Alt+M takes the same way through SetMultiLine, whose UpdateState writes the mode back to the
  // button, so button and flag agree whichever started the change.
  chkMulLine.OnClick = [this](TKwButton*) { SetMultiLine(chkMulLine.Checked()); };
  chkRegex.OnClick = [this](TKwButton*) { UpdateState(); };
  edFind.OnChange = [this](TKwSynEdit&) { UpdateState(); };
  InitInput(edFind);
  InitInput(edRep);
  SetInputsBuffered(AppUiOps.ui_buffered);

  LabelFind = new QLabel("Find what:", this);
  LabelRep = new QLabel("Replace with:", this);
  for (TControl* c : std::initializer_list<TControl*>{&edFind, &edRep, &chkRegex, &chkCase, &chkWords, &chkWrap,
                                                      &chkMulLine, &chkConfirm, &bFindFirst, &bFindNext, &bFindPrev,
                                                      &bCount, &bSelectAll, &bMarkAll, &bRep, &bRepAll, &bCancel}) {
    // Each control needs its host before LayOut and UpdateState run: HostOf gives null without
    // one, and both use its result unchecked.
    FHosts.push_back(APlatform.CreateHost(*c, this));
  }
  for (TKwComboEdit* e : {&edFind, &edRep}) {
    e->Host()->SetTabStop(true);
    HostOf(*e)->setMinimumWidth(kInputMinWidth);
    HostOf(*e)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  FGrid = new QGridLayout(this);
  FGrid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  FGrid->setHorizontalSpacing(2);
  FGrid->setVerticalSpacing(kGap);
  LayOut();
  // Key preview: the bar sees the keys of its inputs (its only focusable
  // controls) before they do.
  for (TKwComboEdit* e : {&edFind, &edRep}) HostOf(*e)->installEventFilter(this);
  Localize();
  UpdateState();
}

// Removes the hosts while the controls they serve and the bar's window still exist.
TfmFind::~TfmFind() { FHosts.clear(); }

QWidget* TfmFind::HostOf(TControl& AControl) const {
  return AControl.Host() ? TQtPlatform::HostWidget(*AControl.Host()) : nullptr;
}

// Rebuilds the grid from nothing, so it can be called again after any change of form. Deleting a
// layout item does not delete its widget; the controls stay children of the bar and are merely
// placed anew, while the nested top row of the separate layout goes and is made again.
void TfmFind::LayOut() {
  while (FGrid->count() > 0) delete FGrid->takeAt(0);
  auto put = [&](TControl& C, int ARow, int ACol, int AWidth, int AHeight) {
    QWidget* w = HostOf(C);
    w->setFixedSize(AWidth, AHeight);
    FGrid->addWidget(w, ARow, ACol, Qt::AlignLeft | Qt::AlignTop);
  };
  // Action buttons are 90 px where there is room; in a narrow window they
  // shrink to their captions rather than run out of the bar.
  auto putButton = [&](TKwButton& B, int ARow, int ACol) {
    QWidget* w = HostOf(B);
    w->setFixedHeight(kControlHeight);
    // A caption 50 px wide gives a minimum of 50 + 24 = 74, and the button may grow to 90. With a
    // caption of 80 the sum of 104 is cut to 90, so the button cannot shrink at all.
    w->setMinimumWidth(std::min(kButtonWidth, B.GetTextWidth(B.Caption()) + 2 * kButtonPadding));
    w->setMaximumWidth(kButtonWidth);
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    FGrid->addWidget(w, ARow, ACol, Qt::AlignTop);
  };
  // Both inputs share this height, rounded down to whole pixels: a scale of 2.5 gives 62 from
  // 62.5.
  const int inputHeight = FMultiLine ? int(std::floor(kControlHeight * AppUiOps.find_multiline_scale)) : kControlHeight;
  TKwButton* toggleRow[] = {&chkRegex, &chkCase, &chkWords, &chkWrap, &chkMulLine};
  // Docked: cross | toggles (confirm under them) | labels | inputs | buttons.
  // Separate: a top row of toggles and the count buttons over the labels,
  // inputs and the remaining buttons.
  const int top = FSeparateLayout ? 1 : 0;
  // Docked, the cross takes column 0 and the toggles 1 to 5, so labels start at 6, inputs at 7 and
  // buttons at 8. In the separate layout the toggles sit in the row above, and the same three
  // groups start at 0, 1 and 2.
  const int colLabels = FSeparateLayout ? 0 : 6;
  const int colInputs = colLabels + 1;
  const int colButtons = colInputs + 1;
  if (!FSeparateLayout) {
    put(bCancel, 0, 0, kPanelXWidth, kControlHeight);
    for (int i = 0; i < 5; ++i) put(*toggleRow[i], 0, 1 + i, kToggleWidth, kControlHeight);
    put(chkConfirm, 1, 1, kToggleWidth, kControlHeight);
  } else {
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    for (TKwButton* b : toggleRow) {
      HostOf(*b)->setFixedSize(kToggleWidth, kControlHeight);
      row->addWidget(HostOf(*b));
    }
    row->addSpacing(kGap * 4);
    HostOf(chkConfirm)->setFixedSize(kToggleWidth, kControlHeight);
    row->addWidget(HostOf(chkConfirm));
    row->addStretch(1);
    for (TKwButton* b : {&bCount, &bSelectAll, &bMarkAll}) {
      HostOf(*b)->setFixedSize(kButtonWidth, kControlHeight);
      row->addWidget(HostOf(*b));
    }
    // Eight columns: the labels, the inputs and the six button columns that get a stretch below.
    FGrid->addLayout(row, 0, 0, 1, 8);
  }
  FGrid->addWidget(LabelFind, top, colLabels, Qt::AlignLeft | Qt::AlignTop);
  FGrid->addWidget(LabelRep, top + 1, colLabels, Qt::AlignLeft | Qt::AlignTop);
  for (QLabel* l : {LabelFind, LabelRep}) {
    l->setFixedHeight(kControlHeight);
    l->setMinimumWidth(l->sizeHint().width());
  }
  // UpdateSize reads this height back as the widget's maximum height, so it has to be a fixed one.
  HostOf(edFind)->setFixedHeight(inputHeight);
  HostOf(edRep)->setFixedHeight(inputHeight);
  FGrid->addWidget(HostOf(edFind), top, colInputs);
  FGrid->addWidget(HostOf(edRep), top + 1, colInputs);
  std::vector<TKwButton*> row1 = {&bFindFirst, &bFindNext, &bFindPrev};
  // In the separate layout these three already stand in the top row and must not be placed twice.
  if (!FSeparateLayout) row1.insert(row1.end(), {&bCount, &bSelectAll, &bMarkAll});
  for (size_t i = 0; i < row1.size(); ++i) putButton(*row1[i], top, colButtons + int(i));
  putButton(bRep, top + 1, colButtons);
  putButton(bRepAll, top + 1, colButtons + 1);
  // Spare width goes to the inputs in three shares against one for each button column.
  FGrid->setColumnStretch(colInputs, 3);
  for (int c = colButtons; c < colButtons + 6; ++c) FGrid->setColumnStretch(c, 1);
}

// Only the view changes. The replace text stays in its hidden input and is there again when the
// mode is switched back.
void TfmFind::SetReplaceMode(bool AValue) {
  FReplaceMode = AValue;
  UpdateState();
}

// Switches both inputs together. Multi-line inputs get the editor's full keymap and show unprinted
// characters, so line breaks in a search text can be seen.
void TfmFind::SetMultiLine(bool AValue) {
  FMultiLine = AValue;
  for (TKwComboEdit* e : {&edFind, &edRep}) {
    e->SetOneLine(!AValue);
    e->OptUnprintedVisible = AValue;
    e->Keymap = AValue ? &EditorKeymap() : &OneLineKeymap();
    e->Update(true);
  }
  // The new input height has to be in place before UpdateState works out the bar's height from it.
  LayOut();
  UpdateState();
}

// A one-way step: a second call does nothing, and there is no way back to the docked form.
void TfmFind::SetSeparateLayout() {
  if (FSeparateLayout) return;
  FSeparateLayout = true;
  // Qt hides a widget whose parent or window flags are set this way, so the caller has to show the
  // bar again.
  setParent(parentWidget(), Qt::Tool);
  LayOut();
  UpdateState();
}

void TfmFind::SetInputsBuffered(bool AValue) {
  // Our controls always paint through an off-screen picture; the option
  // only matters to toolkits that paint straight onto the screen.
  (void)AValue;
}

void TfmFind::SetTexts(const std::u16string& AFind, const std::u16string& AReplace) {
  edFind.SetText(AFind);
  edRep.SetText(AReplace);
  // With everything selected, the first typed character replaces the old text.
  for (TKwComboEdit* e : {&edFind, &edRep}) e->DoCommand(cCmdSelectionSelectAll, u"");
}

// The one place that turns the flags and the regex toggle into captions, visibility and enabled
// states. It sets each of them from scratch, so it can be called at any time after the hosts
// exist.
void TfmFind::UpdateState() {
  setWindowTitle(QString::fromStdString(FReplaceMode ? CaptionReplace : CaptionFind));
  HostOf(bCancel)->setVisible(!FSeparateLayout);
  chkMulLine.SetChecked(FMultiLine);
  // The toggle is only disabled here; its checked state is kept for when regex is switched off
  // again.
  chkWords.SetEnabled(!chkRegex.Checked());
  // A docked bar without the replace row has no place for the confirm toggle, which sits in that
  // row, and goes without the label. The separate window shows both in find mode too, with the
  // toggle disabled.
  const bool labels = FReplaceMode || FSeparateLayout;
  HostOf(chkConfirm)->setVisible(labels);
  chkConfirm.SetEnabled(FReplaceMode);
  LabelFind->setVisible(labels);
  LabelRep->setVisible(FReplaceMode);
  HostOf(edRep)->setVisible(FReplaceMode);
  for (TKwButton* b : {&bRep, &bRepAll}) {
    HostOf(*b)->setVisible(FReplaceMode);
    b->SetEnabled(FReplaceMode);
  }
  bFindFirst.SetEnabled(true);
  bFindNext.SetEnabled(true);
  // DoResult tests the same condition, because Shift+Enter does not pass through the button.
  bFindPrev.SetEnabled(!chkRegex.Checked());
  UpdateSize();
}

void TfmFind::UpdateSize() {
  // The rows shown: the top row of the separate layout, the search row, and
  // the replace row in replace mode. Computed, not read from the layout: a
  // hidden bar has not laid out its rows yet.
  const int inputHeight = HostOf(edFind)->maximumHeight();  // fixed by LayOut
  // With inputs 25 high, a docked find bar needs 2 + 25 + 4 = 31 px. The replace row adds 29 to
  // make 60, and the top row of the separate layout another 29 to make 89.
  int height = kMargin + inputHeight + kGap;
  if (FSeparateLayout) height += kControlHeight + kGap;
  if (FReplaceMode) height += inputHeight + kGap;
  if (FSeparateLayout) {
    // The grid has to place its widgets now, or the position of "Mark all" read below would be out
    // of date. The window then reaches 8 px past that button or takes the grid's preferred width,
    // whichever is more. The width of a docked bar is not touched here.
    FGrid->activate();
    const QWidget* mark = HostOf(bMarkAll);
    resize(std::max(mark->x() + mark->width() + 8, FGrid->sizeHint().width()), height);
  }
  setFixedHeight(height);
}

// The common gate for buttons and keys. A backward search is refused while regex is on, and with
// an empty search text nothing but closing ("x") gets through.
void TfmFind::DoResult(const std::string& AAction) {
  if (AAction == "findprev" && chkRegex.Checked()) return;
  if (AAction != "x" && FindText().empty()) return;
  // The texts are read before the action runs: it may change the inputs.
  const std::u16string find = FindText(), rep = ReplaceText();
  if (OnResult) OnResult(this, AAction);
  if (AAction == "x") return;
  // The histories get the texts as they were when the action was asked for, and both are passed
  // on, even for a plain search. Closing the bar records nothing.
  edFind.AddToHistory(find, AppUiOps.ui_max_history_edits);
  edRep.AddToHistory(rep, AppUiOps.ui_max_history_edits);
}

// Changes just the check mark. In KeyDown only the regex toggle is followed by UpdateState, as it
// is the one that decides whether other controls are enabled.
void TfmFind::Toggle(TKwButton& AButton) { AButton.SetChecked(!AButton.Checked()); }

// Returns true when the key is used up, which keeps it from the input. IsFormKey names the same
// keys without acting on them, so a key added or removed here needs the same change there.
bool TfmFind::KeyDown(uint16_t AKey, TShiftState AShift) {
  // Other bits of the shift state are dropped, so that the comparisons below are exact.
  const TShiftState shift = AShift & (ssShift | ssCtrl | ssAlt);
  const TShortCut sc = ShortCut(AKey, shift);
  // Apart from Ctrl+Enter in one-line inputs, Enter is used up in any combination, even where no
  // action follows, such as Alt+Enter outside replace mode. It never reaches the input as an
  // ordinary key.
  if (AKey == VK_RETURN) {
    if (shift == 0) {
      DoResult("findnext");
    } else if (shift == ssShift) {
      DoResult("findprev");
    } else if (shift == ssCtrl) {
      // A new line in multi-line inputs; one-line inputs ignore it.
      if (!FMultiLine) return false;
      // The line break goes to whichever input has the focus; if neither has it, the key is still
      // used up.
      for (TKwComboEdit* e : {&edFind, &edRep})
        if (e->Host() && e->Host()->Focused()) e->DoCommand(cCmdInsertLineBreakEnter, u"");
    } else if (shift == ssAlt) {
      if (FReplaceMode) DoResult("rep");
    } else if (shift == (ssCtrl | ssAlt)) {
      // No button of the bar sends this action; it can be reached by key alone.
      if (FReplaceMode) DoResult("repstop");
    }
    return true;
  }
  if (AKey == VK_ESCAPE && shift == 0) {
    DoResult("x");
    return true;
  }
  if (AKey == VK_TAB && (shift == 0 || shift == ssShift)) {
    FocusNextControl(shift == 0);
    return true;
  }
  // The zero tests keep an unassigned hotkey from matching. These two are compared before the Alt
  // keys, so a hotkey set to Alt+R would win over the regex toggle, but after Enter, Escape and
  // Tab, which cannot be taken over.
  if (sc != 0 && sc == HotkeyFind) {
    SetReplaceMode(false);
    return true;
  }
  if (sc != 0 && sc == HotkeyReplace) {
    SetReplaceMode(true);
    return true;
  }
  // Copies the search text to the replace input, also while that one is hidden. From the replace
  // input the key falls through and is not used up.
  if (AKey == VK_DOWN && shift == ssCtrl && edFind.Host() && edFind.Host()->Focused()) {
    edRep.SetText(FindText());
    return true;
  }
  // From here on Alt alone counts. The letter and digit cases compare virtual key codes, which
  // equal the capital letters and the digits.
  if (shift != ssAlt) return false;
  switch (AKey) {
    case 'R':
      Toggle(chkRegex);
      UpdateState();
      return true;
    case 'C':
      Toggle(chkCase);
      return true;
    case 'W':
      Toggle(chkWords);
      return true;
    case 'N':
      Toggle(chkWrap);
      return true;
    case 'Y':
      Toggle(chkConfirm);
      return true;
    case 'M':
      // Goes by the flag rather than the button; UpdateState then sets the button to match.
      SetMultiLine(!FMultiLine);
      return true;
    case 'A':
      // Only where the replace input is shown: a hidden replace text is not
      // put into the document.
      if (FReplaceMode) DoResult("repall");
      return true;
    case '5':
      DoResult("findcnt");
      return true;
    case '6':
      DoResult("findsel");
      return true;
    case '7':
      DoResult("findmark");
      return true;
    default:
      return false;
  }
}

void TfmFind::FocusNextControl(bool AForward) {
  // The inputs are the bar's only focusable controls.
  const bool inFind = edFind.Host() && edFind.Host()->Focused();
  TKwComboEdit& next = (inFind == AForward && FReplaceMode) ? edRep : edFind;
  // With the focus in neither input, the find input gets it in both directions. Outside replace
  // mode this needs no test, since next is the find input anyway.
  if (FReplaceMode && !inFind && !(edRep.Host() && edRep.Host()->Focused())) {
    edFind.Host()->SetFocus();
    return;
  }
  next.Host()->SetFocus();
}

void TfmFind::FocusFind() {
  if (edFind.Host()) edFind.Host()->SetFocus();
  // Selecting the old text lets the user type a new search straight over it.
  edFind.DoCommand(cCmdSelectionSelectAll, u"");
}

bool TfmFind::FocusInside() const {
  // While no window of the program is active (no window manager, another
  // program in front) the application has no focus widget, but the window
  // still keeps the control its keys will go to.
  const QWidget* f = QApplication::focusWidget();
  if (!f && window()) f = window()->focusWidget();
  return f && (f == this || isAncestorOf(f));
}

// Tells whether KeyDown has a use for the key, with no side effects, since it is asked before the
// key press itself arrives.
bool TfmFind::IsFormKey(uint16_t AKey, TShiftState AShift) const {
  const TShiftState shift = AShift & (ssShift | ssCtrl | ssAlt);
  const TShortCut sc = ShortCut(AKey, shift);
  // Ctrl+Enter belongs to the bar only with multi-line inputs, just as KeyDown declines it in
  // one-line ones.
  if (AKey == VK_RETURN) return shift != ssCtrl || FMultiLine;
  if (AKey == VK_ESCAPE || AKey == VK_TAB) return shift == 0 || (AKey == VK_TAB && shift == ssShift);
  if (sc != 0 && (sc == HotkeyFind || sc == HotkeyReplace)) return true;
  if (AKey == VK_DOWN && shift == ssCtrl) return true;
  // The string holds the letters and digits of KeyDown's Alt cases: Alt+R is found and belongs to
  // the bar, Alt+F is not and stays free for a menu.
  return shift == ssAlt && std::u16string_view(u"RCWNYMA567").find(char16_t(AKey)) != std::u16string_view::npos;
}

// Qt first sends ShortcutOverride, asking whether the focused widget wants a key that may be a
// shortcut, and then the key press. The first is answered through IsFormKey, the second is acted
// on by KeyDown; other events pass through.
bool TfmFind::eventFilter(QObject* AObject, QEvent* AEvent) {
  const bool press = AEvent->type() == QEvent::KeyPress;
  if (!press && AEvent->type() != QEvent::ShortcutOverride) return QWidget::eventFilter(AObject, AEvent);
  const auto* key = static_cast<QKeyEvent*>(AEvent);
  TNativeKeyEvent native;
  native.QtKey = key->key();
  native.QtModifiers = uint32_t(key->modifiers().toInt());
  native.ScanCode = key->nativeScanCode();
  const TTranslatedKey k = TranslateKeyEvent(native);
  // A key with no virtual key code cannot be one of the bar's, so the input handles it.
  if (k.Key == 0) return QWidget::eventFilter(AObject, AEvent);
  if (!press) {
    // The bar's keys are not the menus' shortcuts while an input has the
    // focus (Alt+letters would open menus).
    if (!IsFormKey(k.Key, k.Shift)) return QWidget::eventFilter(AObject, AEvent);
    // Accepting makes Qt deliver the key as a normal press instead of running a shortcut; the
    // action itself waits for that press.
    AEvent->accept();
    return true;
  }
  return KeyDown(k.Key, k.Shift) || QWidget::eventFilter(AObject, AEvent);
}

// Sets the English hints and turns hint display on, which the overload with a file relies on when
// it replaces the texts alone.
void TfmFind::Localize() {
  const struct {
    TKwButton* B;
    const char16_t* Text;
  } hints[] = {{&chkRegex, u"Regular expressions - Alt+R"},
               {&chkCase, u"Case sensitive - Alt+C"},
               {&chkWords, u"Whole words - Alt+W"},
               {&chkWrap, u"Wrapped search - Alt+N"},
               {&chkConfirm, u"Confirm on replace - Alt+Y"},
               {&chkMulLine, u"Multi-line inputs (Ctrl+Enter for new-line) - Alt+M"}};
  for (const auto& h : hints) {
    h.B->SetHint(h.Text);
    h.B->SetShowHint(true);
  }
}

void TfmFind::Localize(const TIniFile& AIni) {
  Localize();
  const char* kSection = "d_f";
  // The present captions are the defaults, so a file without these keys leaves them alone.
  // UpdateState at the end puts the right one on the window.
  CaptionFind = AIni.ReadString(kSection, "_f", CaptionFind);
  CaptionReplace = AIni.ReadString(kSection, "_r", CaptionReplace);
  const std::pair<TKwButton*, const char*> buttons[] = {{&bFindFirst, "f_f"}, {&bFindNext, "f_n"},  {&bFindPrev, "f_p"},
                                                        {&bCount, "cnt"},     {&bSelectAll, "sel"}, {&bMarkAll, "mk"},
                                                        {&bRep, "r_c"},       {&bRepAll, "r_a"}};
  for (const auto& [button, key] : buttons) LocalizeButton(AIni, *button, kSection, key);
  LocalizeLabel(AIni, LabelFind, kSection, "f_tx");
  LocalizeLabel(AIni, LabelRep, kSection, "r_tx");
  const struct {
    TKwButton* B;
    const char* Key;
    const char* English;
    const char* Shortcut;
  } hints[] = {{&chkRegex, "h_re", "Regular expressions", " - Alt+R"},
               {&chkCase, "h_ca", "Case sensitive", " - Alt+C"},
               {&chkWords, "h_wo", "Whole words", " - Alt+W"},
               {&chkWrap, "h_wr", "Wrapped search", " - Alt+N"},
               {&chkConfirm, "h_cf", "Confirm on replace", " - Alt+Y"},
               {&chkMulLine, "h_mul", "Multi-line inputs (Ctrl+Enter for new-line)", " - Alt+M"}};
  // The key name is added in code, so a translation supplies the description alone: "Case
  // sensitive" becomes "Case sensitive - Alt+C".
  for (const auto& h : hints) h.B->SetHint(Utf8ToUtf16(AIni.ReadString(kSection, h.Key, h.English) + h.Shortcut));
  LocalizeEditorPopup(edFind);
  LocalizeEditorPopup(edRep);
  UpdateState();
}

// Fonts and colours are read again at each showing, so a theme or option changed in the meantime
// takes effect then. For the inputs the fallback is the colour they already have.
void TfmFind::FormShow() {
  UpdateState();
  QFont labelFont(QString::fromStdString(AppUiOps.ui_font_name), AppUiOps.ui_font_size);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, ToQColor(ThemeColor("TabFont", clBlack)));
  for (QLabel* l : {LabelFind, LabelRep}) {
    l->setFont(labelFont);
    l->setPalette(pal);
  }
  for (TKwComboEdit* e : {&edFind, &edRep}) {
    e->Font = TFont{Utf8ToUtf16(AppEditorOps.font_name), AppEditorOps.font_size};
    e->Colors.TextFont = ThemeColor("EdTextFont", e->Colors.TextFont);
    e->Colors.TextBG = ThemeColor("EdTextBg", e->Colors.TextBG);
    e->Colors.TextSelFont = ThemeColor("EdSelFont", e->Colors.TextSelFont);
    e->Colors.TextSelBG = ThemeColor("EdSelBg", e->Colors.TextSelBG);
    e->Update(true);
  }
  // The rest moves a window on the screen; a docked bar is placed by its parent.
  if (!isWindow()) return;
  if (const QScreen* screen = this->screen()) {
    const QRect s = screen->geometry();
    int left = x(), topY = y();
    // On a screen 1920 by 1080, a left edge at 1840 or beyond moves to 1920 less the bar's width,
    // and a top edge at 1000 or below that moves up to 880.
    if (left >= s.width() - kScreenEdgeSlack) left = s.width() - width();
    if (topY >= s.height() - kScreenEdgeSlack) topY = s.height() - kScreenBottomPull;
    move(left, topY);
  }
}

void TfmFind::showEvent(QShowEvent* AEvent) {
  QWidget::showEvent(AEvent);
  FormShow();
}

void TfmFind::closeEvent(QCloseEvent* AEvent) {
  // Closing the window only hides it: the bar lives until the program ends.
  AEvent->ignore();
  hide();
}

}  // namespace palimpa
