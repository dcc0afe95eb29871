// The lexer adapter's life, editors, text, parsing and polling.
#include "lexer/adapter/adapter_vandor.h"

#include <algorithm>
#include <stdexcept>

#include "editor/line_change_hub.h"
#include "editor/syn_edit.h"
#include "lexer/block_rule.h"
#include "lexer/client_analyzer.h"
#include "lexer/synt_analyzer.h"

namespace palimpa {

namespace {

// The handler the adapter sets on its buffer's OnLineLengthChange; its type
// tells whether the event still points at the adapter.
struct TLengthHook {
  TKwAdapterVandor* Adapter;
  void operator()(TKwStrings& ASender, int32_t ALine, int32_t ADelta) const {
    Adapter->LineLengthChanged(ASender, ALine, ADelta);
  }
};

bool PointsAt(const TKwStrings& AStrings, const TKwAdapterVandor* AAdapter) {
  const auto* hook = AStrings.OnLineLengthChange.target<TLengthHook>();
  return hook && hook->Adapter == AAdapter;
}

}  // namespace

// The analyzer's timer as the adapter sees it: before each background
// slice the adapter's copy of the text is brought up to date (so a slice
// never parses text the document no longer has), and after it a completed
// parse is handed on at once.
class TKwAdapterVandor::TParseTimer final : public TTimer {
 public:
  TParseTimer(std::unique_ptr<TTimer> AInner, TKwAdapterVandor& AAdapter)
      : FInner(std::move(AInner)), FAdapter(AAdapter) {
    FInner->OnTimer = [this] {
      FAdapter.SyncText();
      if (OnTimer) OnTimer();
      FAdapter.AfterParseSlice();
    };
  }
  void SetInterval(int AMs) override { FInner->SetInterval(AMs); }
  int Interval() const override { return FInner->Interval(); }
  void SetEnabled(bool AOn) override { FInner->SetEnabled(AOn); }
  bool Enabled() const override { return FInner->Enabled(); }

 private:
  std::unique_ptr<TTimer> FInner;
  TKwAdapterVandor& FAdapter;
};

TKwAdapterVandor::TKwAdapterVandor(const TTimerFactory& ATimers) : FTimers(ATimers), FTimer(CreateTimer(ATimers)) {
  FTimer->SetEnabled(false);
  FTimer->SetInterval(cPollInterval);
  FTimer->OnTimer = [this] { TimerTick(); };
}

TKwAdapterVandor::~TKwAdapterVandor() {
  *FAlive = false;
  FTimer->SetEnabled(false);
  AttachEditor(nullptr);
  FParser.reset();
}

int TKwAdapterVandor::EdIndexOf(const TKwSynEdit& AEditor) { return AEditor.EditorIndex == 1 ? 1 : 0; }

// ---- Editors and the text source ----

void TKwAdapterVandor::AttachEditor(TKwSynEdit* AEditor) {
  if (!AEditor) {
    for (TKwSynEdit* e : FEditors)
      if (e->AdapterHilite == this) e->AdapterHilite = nullptr;
    FEditors.clear();
    Unhook();
    return;
  }
  if (std::find(FEditors.begin(), FEditors.end(), AEditor) != FEditors.end()) return;
  FEditors.push_back(AEditor);
  AEditor->AdapterHilite = this;
  FollowTextSource();
}

void TKwAdapterVandor::FollowTextSource() {
  if (FEditors.empty()) {
    Unhook();
    return;
  }
  const std::shared_ptr<TKwStrings>& strings = FEditors.front()->GetStringsShared();
  if (strings.get() == FSourceRaw && !FSource.expired() && PointsAt(*strings, this)) return;
  Unhook();
  Hook(strings);
}

void TKwAdapterVandor::Hook(const std::shared_ptr<TKwStrings>& AStrings) {
  FSource = AStrings;
  FSourceRaw = AStrings.get();
  AStrings->OnLineLengthChange = TLengthHook{this};
  FHub = TKwLineChangeHub::Attach(*AStrings);
  FHubSubscription = FHub->Subscribe([this](int32_t ALine, TKwLineChangeKind AKind) { NoteLineChange(ALine, AKind); });
  // Another document: its text is copied whole and parsed anew.
  FSync.MarkFull();
  CutParse(-1);
}

void TKwAdapterVandor::Unhook() {
  FHubSubscription.Reset();
  FHub.reset();
  if (auto strings = FSource.lock())
    if (PointsAt(*strings, this)) strings->OnLineLengthChange = nullptr;
  FSource.reset();
  FSourceRaw = nullptr;
}

void TKwAdapterVandor::CutParse(int32_t AOffset) {
  FResultsValidBefore = std::min(FResultsValidBefore, std::max(AOffset, 0));
  if (FParser) FParser->NotifyTextChanged(AOffset < 0 ? -1 : AOffset, AOffset < 0 ? 0 : 1);
}

void TKwAdapterVandor::NoteLineChange(int32_t ALine, TKwLineChangeKind AKind) { FSync.NoteChange(ALine, AKind); }

void TKwAdapterVandor::LineLengthChanged(TKwStrings& /*ASender*/, int ALine, int /*ALenDelta*/) {
  if (!FParser) return;
  if (ALine < 0) {
    CutParse(-1);
    FCutOffset = 0;
    return;
  }
  // The buffer still holds the text before the edit, which is the same
  // text up to the changed line. A cut behind an earlier cut changes
  // nothing, so each edit cuts once however many lines it touches.
  const int32_t lines = std::max(FBuffer.Count() - 1, 0);
  const int32_t offset = ALine < lines ? FBuffer.LineStart(ALine) : FBuffer.Length();
  if (offset >= FCutOffset) return;
  CutParse(offset);
  FCutOffset = offset;
}

void TKwAdapterVandor::SyncText() {
  FollowTextSource();
  if (FEditors.empty() || !FSync.Dirty()) return;
  const TKwStrings& doc = FEditors.front()->GetStrings();
  TKwBufferSync::TResult r;
  try {
    r = FSync.Update(doc, FBuffer);
  } catch (const std::exception&) {
    // A text the buffer cannot hold (beyond 2^31 units): shown uncoloured,
    // the document itself untouched.
    FBuffer.Clear();
    FResultsTail = 0;
    FSync.MarkFull();
    CutParse(-1);
    FCutOffset = INT32_MAX;
    return;
  }
  FResultsTail = std::min(FResultsTail, r.TailLines);
  if (r.Changed && FParser) {
    if (r.Full) {
      CutParse(-1);
    } else {
      // Cut back here too when the buffer's event did not reach the adapter
      // (another handler took its place).
      const int32_t offset = FBuffer.LineStart(r.FirstLine);
      if (offset < FCutOffset) CutParse(offset);
    }
  }
  FCutOffset = INT32_MAX;
}

// ---- Lexer and parsing ----

void TKwAdapterVandor::CreateParser(TvdSyntAnalyzer* ALexer) {
  TTimerFactory parseTimers = [this] { return std::make_unique<TParseTimer>(CreateTimer(FTimers), *this); };
  FParser = std::make_unique<TvdClientSyntAnalyzer>(ALexer, &FBuffer, nullptr, parseTimers);
  // Nothing of another parser's results is taken over.
  FResultsValidBefore = 0;
  FResultsTail = 0;
  FRangeResults.clear();
  FBase = {};
  FParser->SetLineSeparators(FEnabledLineSeparators);
}

bool TKwAdapterVandor::AssignLexer(TvdSyntAnalyzer* ALexer) {
  ClearResults();
  for (TKwSynEdit* e : FEditors) e->InvalidateHiliteCache();
  FTimer->SetEnabled(false);
  FParser.reset();
  DoParseBegin();
  if (ALexer) {
    CreateParser(ALexer);
    ReloadTextAndParse();
  }
  bool dynamic = false;
  if (ALexer) {
    const TvdBlockRuleCollection& rules = ALexer->BlockRules();
    for (int i = 0; i < rules.Count() && !dynamic; ++i) {
      const TvdTagBlockCondition* rule = rules.Items(i);
      const TvdHighlightPos pos = rule->HighlightPos();
      dynamic = (pos == cpBound || pos == cpRange || pos == cpOutOfRange) && rule->DynHighlight() != dhNone;
    }
  }
  DynamicHiliteSupportedInCurrentSyntax = dynamic;
  FDynamicSettled = {false, false};
  if (OnLexerChange) OnLexerChange(*this);
  return dynamic;
}

TvdSyntAnalyzer* TKwAdapterVandor::GetLexer() const { return FParser ? FParser->Owner() : nullptr; }

TvdSyntAnalyzer* TKwAdapterVandor::GetLexerAtPos(TPoint APos) {
  if (!FParser) return nullptr;
  SyncText();
  return FParser->AnalyzerAtPos(FBuffer.CaretToOffset(APos));
}

void TKwAdapterVandor::EditorTextChanged(TKwSynEdit& AEditor) {
  if (FEditors.empty()) throw std::runtime_error("Adapter: Empty editor list");
  (void)AEditor;
  // Without a lexer nothing reads the copy, and a big document's copy costs
  // twice its size: it is made when a lexer is assigned (a whole copy).
  if (!FParser) {
    FollowTextSource();
    return;
  }
  SyncText();
  const bool finished = StartParsing(*FEditors.front(), false);
  ApplyParseResults();
  if (finished) DoParseDone();
}

void TKwAdapterVandor::ReloadTextAndParse() {
  if (FEditors.empty() || !FParser) return;
  FSync.MarkFull();
  SyncText();
  const bool finished = StartParsing(*FEditors.front(), false);
  ApplyParseResults();
  if (finished) DoParseDone();
}

bool TKwAdapterVandor::StartParsing(TKwSynEdit& AEditor, bool AFull) {
  if (!FParser) return false;
  SyncText();
  if (FBuffer.Length() == 0) return false;
  DoParseBegin();
  if (AFull) {
    CutParse(0);
    FParser->ParseAll(true);
  } else {
    // Up to the line below the view; before the first paint the view's
    // bottom is not known yet, so a screen from the top line counts.
    const int lines = std::max(FBuffer.Count() - 1, 0);
    const int bottom = std::max(AEditor.LineBottom, AEditor.LineTop() + AEditor.GetVisibleLines());
    const int line = std::min(bottom + 1, lines);
    FParser->ParseUpToPos(line < lines ? FBuffer.LineStart(line) : FBuffer.Length());
  }
  FParser->RestartIdleParse();
  if (FParser->Finished()) {
    FEditorsRefreshed = true;
    FTimer->SetEnabled(false);
    return true;
  }
  FTimer->SetInterval(cPollInterval);
  FTimer->SetEnabled(true);
  return false;
}

void TKwAdapterVandor::FinishParseNow() {
  // The analyzer's own slices, run back to back: each makes progress or
  // the parse is finished; one that makes none (a failed slice stops the
  // parse until the text changes) ends the loop.
  while (FParser && !FParser->Finished() && !FParser->Busy()) {
    const int tokens = FParser->GetTokenCount();
    const int pending = FParser->PendingBlockToken();
    FParser->IdleParseTick();
    if (FParser->Finished()) break;
    if (!FParser->Timer().Enabled() && FParser->GetTokenCount() == tokens && FParser->PendingBlockToken() == pending)
      break;
  }
}

void TKwAdapterVandor::ParseUpToLine(int ALine, bool AWait) {
  if (!FParser) return;
  SyncText();
  DoParseBegin();
  const int lines = std::max(FBuffer.Count() - 1, 0);
  const int line = std::clamp(ALine, 0, lines);
  const int32_t from = line < lines ? FBuffer.LineStart(line) : FBuffer.Length();
  FParser->InvalidateFromPos(from);
  FResultsValidBefore = std::min(FResultsValidBefore, from);
  FParser->ParseUpToPos(FBuffer.Length());
  FParser->RestartIdleParse();
  if (AWait) FinishParseNow();
  if (FParser && FParser->Finished()) {
    FTimer->SetEnabled(false);
    FEditorsRefreshed = true;
    ApplyParseResults();
    DoParseDone();
    return;
  }
  FTimer->SetInterval(cPollInterval);
  FTimer->SetEnabled(true);
}

void TKwAdapterVandor::Stop() {
  FTimer->SetEnabled(false);
  // No wait for a tree fill or a poll running lower on the stack: they
  // finish by themselves once control returns to them, and the parser's
  // stop makes a running slice leave after its current token.
  if (FParser) FParser->StopParsing();
}

void TKwAdapterVandor::SetEnabledLineSeparators(bool AValue) {
  if (AValue == FEnabledLineSeparators) return;
  FEnabledLineSeparators = AValue;
  if (FParser) FParser->SetLineSeparators(AValue);
}

// ---- Polling and refreshing ----

void TKwAdapterVandor::AfterParseSlice() {
  if (!FParser) return;
  if (FParser->Finished()) {
    // Reported from the adapter's own timer, once the slice has returned.
    FTimer->SetInterval(0);
    FTimer->SetEnabled(true);
  } else if (!FTimer->Enabled()) {
    // A parse someone else restarted (a text replaced outside the editor's
    // commands) is polled like any other.
    FTimer->SetInterval(cPollInterval);
    FTimer->SetEnabled(true);
  }
}

void TKwAdapterVandor::TimerTick() {
  if (!FParser) return;
  ++FTickCount;
  FBusyTimer = true;
  struct TBusyReset {
    TKwAdapterVandor* Adapter;
    std::shared_ptr<bool> Alive;
    ~TBusyReset() {
      if (*Alive) Adapter->FBusyTimer = false;
    }
  } reset{this, FAlive};
  SyncText();
  if (FParser->Finished()) {
    FEditorsRefreshed = true;
    FTimer->SetEnabled(false);
    FTimer->SetInterval(cPollInterval);
    ApplyParseResults();
    DoParseDone();
    return;
  }
  if (!FParser->Timer().Enabled() && !FParser->Busy()) {
    // The parse stopped short (a failed slice): what it found is shown, and
    // the poll ends until the text changes.
    FTimer->SetEnabled(false);
    ApplyParseResults();
    UpdateEditors(true, true);
    return;
  }
  if (!FEditorsRefreshed && FTickCount >= cPartialRepaintTicks) {
    FEditorsRefreshed = true;
    UpdateEditors(true, true);
  }
}

void TKwAdapterVandor::DoParseBegin() {
  if (OnParseBegin) OnParseBegin(*this);
  FEditorsRefreshed = false;
  FTickCount = 0;
}

void TKwAdapterVandor::DoParseDone() {
  const std::shared_ptr<bool> alive = FAlive;
  ParseDone.Raise();
  if (!*alive) return;
  if (OnParseDone) OnParseDone(*this);
  if (!*alive) return;
  UpdateEditors(true, true);
}

void TKwAdapterVandor::UpdateEditors(bool ARepaint, bool AClearCache) {
  for (TKwSynEdit* e : FEditors) {
    if (AClearCache) e->InvalidateHiliteCache();
    // The editors compare each row with what they painted: a parse that
    // changed nothing in view repaints nothing.
    if (ARepaint) e->UpdateRecolored();
  }
}

}  // namespace palimpa
