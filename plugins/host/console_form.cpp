// The console form: its two editor controls, the log's limits and the line
// handling around the runner.
#include "plugins/host/console_form.h"

#include <QFontMetrics>
#include <QVBoxLayout>

#include "app/settings/translation_file.h"
#include "editor/commands.h"
#include "platform/ui/qt_platform.h"
#include "plugins/engine/plugin_host.h"
#include "plugins/engine/py_engine.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Builds the console form and carries lines between the input, the log and FRunner. Enter in the
// input goes through InputCommand and DoRunLine to the runner, whose AddLine callback leads to
// DoAddLine and the log. A double click or Enter in the log hands the caret's line to
// FRunner.ActivateLogLine. ConnectConsole ties the form's optional callbacks to the plug-in host.
// Code that runs a line or changes the history must also reset the input's HistoryIndex, since the
// input reads the runner's history directly.
constexpr int kTabSize = 4;
// Columns of the log's right margin: far enough that no wrapped console
// line is cut at a margin the user cannot see.
constexpr int kLogMarginRight = 2000;

// The input line's height: the text's line plus its top offset and border
// on both sides, at least the one-line editors' 26 pixels.
int InputHeight(const TKwSynEdit& AEdit) {
  const QFont font(QString::fromStdU16String(AEdit.Font.Name), AEdit.Font.Size);
  // A font height of 15 with a top offset of 2 gives 15 + 4 + 4 = 23, raised to 26; a height of 20
  // gives 28.
  return std::max(26, QFontMetrics(font).height() + 2 * AEdit.OptTextOffsetTop + 4);
}

}  // namespace

TfmConsole::TfmConsole(TQtPlatform& APlatform, QWidget* AParent)
    : QWidget(AParent),
      panelConsole(new QWidget(this)),
      edConsoleLog(APlatform.Services()),
      edConsoleInput(APlatform.Services()),
      FServices(APlatform.Services()) {
  setObjectName(QStringLiteral("fmConsole"));
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  auto* formLayout = new QVBoxLayout(this);
  formLayout->setContentsMargins(0, 0, 0, 0);
  formLayout->addWidget(panelConsole);

  // The input line.
  edConsoleInput.WantTabs = false;
  edConsoleInput.SetOptTabSize(kTabSize);
  // The input keeps a pointer to the runner's own list, so new entries show up there without being
  // copied.
  edConsoleInput.History = &FRunner.History();
  edConsoleInput.OnCommand = [this](TKwSynEdit& S, int C, const std::string& T, bool& H) { InputCommand(S, C, T, H); };

  // The log.
  edConsoleLog.SetOptWrapMode(cWrapOn);
  edConsoleLog.OptAllowScrollbarHorz = false;
  edConsoleLog.OptScrollbarsNew = true;
  edConsoleLog.OptShowURLs = false;
  edConsoleLog.SetOptCaretManyAllowed(false);
  edConsoleLog.OptGutterVisible = false;
  edConsoleLog.OptRulerVisible = false;
  edConsoleLog.OptUnprintedVisible = false;
  edConsoleLog.SetOptMarginRight(kLogMarginRight);
  edConsoleLog.OptCaretVirtual = false;
  edConsoleLog.OptMouseRightClickMovesCaret = true;
  edConsoleLog.OptMouseWheelWithCtrlChangeSize = false;
  edConsoleLog.WantTabs = false;
  edConsoleLog.SetOptTabSize(kTabSize);
  // Nobody undoes console output; appending records nothing.
  edConsoleLog.GetStrings().UndoList().Locked = true;
  edConsoleLog.GetStrings().RedoList().Locked = true;
  edConsoleLog.SetReadOnly(true);
  edConsoleLog.OnCommand = [this](TKwSynEdit& S, int C, const std::string& T, bool& H) { LogCommand(S, C, T, H); };
  edConsoleLog.OnClickDouble = [this](TKwSynEdit& S, bool& H) { MemoClickDbl(S, H); };
  auto& items = edConsoleLog.PopupTextDefault->Items;
  // The position is noted before the item is appended, so that Localize can find it again: in a
  // menu of 8 items, Clear gets 8 and Navigate 9.
  mnuConsoleClear = static_cast<int>(items.size());
  items.push_back({u"Clear", 0, false, true, [this](TPopupMenu&, const TMenuItem&) { ClearClick(); }, {}, true, {}});
  mnuConsoleNav = static_cast<int>(items.size());
  items.push_back(
      {u"Navigate", 0, false, true, [this](TPopupMenu&, const TMenuItem&) { NavigateClick(); }, {}, true, {}});

  FRunner.AddLine = [this](const std::string& L) { DoAddLine(L); };
  // Without a handler the runner is answered true, the same as from a handler that returned true.
  FRunner.OnConsoleInput = [this](const std::string& L) { return !OnConsoleInput || OnConsoleInput(*this, L); };
  FRunner.OnConsoleNav = [this](const std::string& L) {
    if (OnConsoleNav) OnConsoleNav(*this, L);
  };
  FRunner.RunStatements = [this](const std::string& C) {
    if (RunStatements) RunStatements(C);
  };

  FLogHost = APlatform.CreateHost(edConsoleLog, panelConsole);
  FInputHost = APlatform.CreateHost(edConsoleInput, panelConsole);
  FLogHost->SetTabStop(true);
  FInputHost->SetTabStop(true);
  QWidget* logWidget = TQtPlatform::HostWidget(*FLogHost);
  QWidget* inputWidget = TQtPlatform::HostWidget(*FInputHost);
  // The height is computed once from the font set at this moment; a later font change does not
  // alter it.
  inputWidget->setFixedHeight(InputHeight(edConsoleInput));
  auto* panelLayout = new QVBoxLayout(panelConsole);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->setSpacing(0);
  // Stretch 1 against 0 gives the log all the height the input line does not take.
  panelLayout->addWidget(logWidget, 1);
  panelLayout->addWidget(inputWidget, 0);
  // Focus given to the form lands in the input line, ready for typing.
  setFocusProxy(inputWidget);
}

TfmConsole::~TfmConsole() {
  // The hosts were created on the two editors, so they are dropped while those members still
  // exist.
  FInputHost.reset();
  FLogHost.reset();
}

int TfmConsole::LogLineCount() const {
  const TKwStrings& lines = edConsoleLog.GetStrings();
  // The fake last line is no printed line, so a count of 6 that includes it gives 5.
  return lines.Count() - (lines.IsLastLineFake() ? 1 : 0);
}

void TfmConsole::DoAddLine(const std::string& AText) {
  TKwStrings& lines = edConsoleLog.GetStrings();
  lines.ReadOnly = false;
  if (LogLineCount() > cMaxLogLines) lines.DeleteLines(0, LogLineCount() - cMaxLogLines, false);
  lines.AddLine(Utf8ToUtf16(AText));
  // The lines are locked again before events are handled below, when keys from the user can reach
  // the log.
  lines.ReadOnly = true;
  edConsoleLog.Update(true);
  // The line shows now, even while a long plug-in call is running.
  if (FServices.Pump) FServices.Pump->ProcessMessages();
  // A click among the events just handled may have moved the caret. Putting it back on the end
  // also keeps TConsoleLogEdit::Resize following the newest line.
  edConsoleLog.DoCommand(cCmdGoToTextEnd, u"");
  edConsoleLog.Update();
}

void TfmConsole::DoRunLine(const std::string& AText) {
  FRunner.DoRunLine(AText);
  // With no entry marked as shown, the next history step starts from the newest again.
  edConsoleInput.HistoryIndex = -1;
}

void TfmConsole::InputCommand(TKwSynEdit&, int ACommand, const std::string&, bool& AHandled) {
  if (ACommand != cCmdInsertLineBreakEnter) return;
  // Marked as handled, so the editor does not also insert a line break.
  AHandled = true;
  // The input is emptied before the line runs: keys that arrive while it
  // runs (the log handles pending events with every printed line) type the
  // next line, which must stay, and a second Enter among them finds no
  // copy of this line to run again.
  const std::string line = Utf16ToUtf8(edConsoleInput.Text());
  ClearInput();
  DoRunLine(line);
}

void TfmConsole::LogCommand(TKwSynEdit& ASender, int ACommand, const std::string&, bool& AHandled) {
  if (ACommand != cCmdInsertLineBreakEnter) return;
  bool clickHandled = false;
  // Enter acts like a double click on the caret's line. Its own handled flag is not needed, since
  // the command counts as handled either way.
  MemoClickDbl(ASender, clickHandled);
  AHandled = true;
}

bool TfmConsole::CaretLine(std::string& ALine) const {
  if (edConsoleLog.Carets.Count() == 0) return false;
  const int line = edConsoleLog.Carets.Items(0)->PosY;
  // A caret on the fake last line counts as being on no line; ALine then keeps its old content.
  if (line < 0 || line >= LogLineCount()) return false;
  ALine = Utf16ToUtf8(edConsoleLog.GetStrings().GetLine(line));
  return true;
}

void TfmConsole::MemoClickDbl(TKwSynEdit&, bool& AHandled) {
  // Set even when the caret is on no line, so TConsoleLogEdit::DblClick skips the base editor's
  // double-click handling in every case.
  AHandled = true;
  std::string line;
  if (CaretLine(line)) FRunner.ActivateLogLine(line);
}

void TfmConsole::NavigateClick() {
  std::string line;
  // The menu item calls the form's callback directly and does not pass through the runner, unlike
  // a double click.
  if (OnConsoleNav && CaretLine(line)) OnConsoleNav(*this, line);
}

void TfmConsole::SetLogText(const std::u16string& AText) {
  TKwStrings& lines = edConsoleLog.GetStrings();
  // The log's lines stay locked between changes, so the lock is lifted for this one and put back
  // after it.
  lines.ReadOnly = false;
  edConsoleLog.SetText(AText);
  lines.ReadOnly = true;
}

void TfmConsole::ClearClick() { SetLogText(u""); }

void TfmConsole::Localize(const TIniFile& AIni) {
  LocalizeEditorPopup(edConsoleLog);
  LocalizeEditorPopup(edConsoleInput);
  auto& items = edConsoleLog.PopupTextDefault->Items;
  // Each index is checked against the menu as it is now, and a key absent from the translation
  // leaves the caption unchanged.
  for (auto [index, key] : {std::pair{mnuConsoleClear, "clr"}, std::pair{mnuConsoleNav, "nav"}})
    if (index >= 0 && index < int(items.size()) && AIni.ValueExists("ct", key))
      items[size_t(index)].Caption = Utf8ToUtf16(AIni.ReadString("ct", key, ""));
}

void TfmConsole::AddToHistory(const std::string& ALine) {
  FRunner.AddToHistory(ALine);
  edConsoleInput.HistoryIndex = -1;
}

void TfmConsole::ClearHistory() {
  FRunner.ClearHistory();
  edConsoleInput.HistoryIndex = -1;
}

void TfmConsole::SetHistory(const std::vector<std::string>& AHistory) {
  ClearHistory();
  // The list comes newest first and each added entry becomes the newest, so it is fed from the
  // back: for {c, b, a} the calls add a, b, c and c ends up first.
  for (auto it = AHistory.rbegin(); it != AHistory.rend(); ++it) FRunner.AddToHistory(*it);
}

void TfmConsole::ClearInput() {
  edConsoleInput.SetText(u"");
  // The old column may lie past the end of the now empty text.
  edConsoleInput.DoCaretSingle(0, 0);
}

std::string TfmConsole::LogText() const {
  std::string text;
  const TKwStrings& lines = edConsoleLog.GetStrings();
  for (int i = 0; i < LogLineCount(); ++i) {
    // The break goes before every line but the first, so two lines give "a\nb" and an empty log
    // gives an empty string.
    if (i) text += '\n';
    text += Utf16ToUtf8(lines.GetLine(i));
  }
  return text;
}

void ConnectConsole(TfmConsole& AConsole, TPluginHost& AHost) {
  // The callbacks hold the host by reference, so it must outlive the console or they must be
  // replaced first.
  AConsole.OnConsoleInput = [&AHost](TfmConsole&, const std::string& L) { return AHost.DoOnConsole(L); };
  AConsole.OnConsoleNav = [&AHost](TfmConsole&, const std::string& L) { AHost.DoOnConsoleNav(L); };
  AConsole.RunStatements = [&AHost](const std::string& C) {
    // While no engine is running the statements are dropped without a message.
    if (TPythonEngine* engine = AHost.RunningEngine()) engine->ExecStatements(C);
  };
}

}  // namespace palimpa
