// The command runner: one command's flag bits, handler and bookkeeping.
// The handlers are in cmd_*.cpp by kind, the choice of handler for a code
// in command_table.cpp.
#include "editor/command_runner.h"

#include "editor/commands.h"
#include "editor/text_view.h"

namespace palimpa {

namespace {

bool IsVerticalMove(int ACmd) {
  return ACmd == cCmdCaretLineUp || ACmd == cCmdCaretLineDown || ACmd == cCmdCaretLineUpSel ||
         ACmd == cCmdCaretLineDownSel;
}

// Undo items take the carets as they stood before the command, also when a
// handler moves or drops carets before its first change (deleting the
// selection, keeping one caret per line). While the scope lives, the
// buffer's first request for carets (the snapshot of the step's first
// item) gets those; later requests (remembering the last edit's carets) get
// the current ones.
class TCommandCaretsScope {
 public:
  TCommandCaretsScope(TKwStrings& AStrings, const TKwCarets& ACarets) : FStrings(AStrings) {
    TKwPointArray points;
    ACarets.SaveToArray(points);
    FSaved = std::move(FStrings.OnCaretsGet);
    FStrings.OnCaretsGet = [this, points = std::move(points), first = true](TKwPointArray& APoints) mutable {
      if (first) {
        first = false;
        APoints = std::move(points);
      } else if (FSaved) {
        FSaved(APoints);
      }
    };
  }
  ~TCommandCaretsScope() { FStrings.OnCaretsGet = std::move(FSaved); }
  TCommandCaretsScope(const TCommandCaretsScope&) = delete;
  TCommandCaretsScope& operator=(const TCommandCaretsScope&) = delete;

 private:
  TKwStrings& FStrings;
  std::function<void(TKwPointArray&)> FSaved;
};

}  // namespace

TKwCommandRunner::TKwCommandRunner(TKwCommandHost& AHost)
    : FHost(AHost),
      FModel(AHost.Model()),
      Carets(FModel.Carets),
      SelRect(FModel.SelRect),
      FOptions(AHost.Options()),
      FShifts(FModel) {}

int TKwCommandRunner::Run(int ACmd, std::u16string_view AText) {
  View().SetVerticalMove(false);
  View().ShowCaretsNow();
  int res;
  {
    // Before the flag bits: undo gives back selections that they removed.
    TCommandCaretsScope carets(Strings(), Carets);
    ApplyCommandFlags(ACmd);
    res = Dispatch(ACmd, AText);
  }
  // A text change moves the carets without the caret bit: the next line up
  // or down starts from where the caret now is, not from a column of
  // earlier vertical moves.
  if (res & cOutcomeText) Carets.UpdateSavedX(false);
  if ((res & cOutcomeText) && ACmd != cCmdRepeatLastTextCommand) {
    RepeatCmdCode = ACmd;
    RepeatCmdText.assign(AText.begin(), AText.end());
  }
  return res;
}

void TKwCommandRunner::ApplyCommandFlags(int ACmd) {
  if (ACmd & cCmdFlagSelKeep)
    for (int i = 0; i < Carets.Count(); ++i) {
      TKwCaretItem& c = *Carets.Items(i);
      if (c.EndY < 0) c.EndY = c.PosY;
      if (c.EndX < 0) c.EndX = c.PosX;
    }
  if (ACmd & cCmdFlagSelReset) FModel.DoSelectNone();
  if (ACmd & cCmdFlagCaret) {
    Strings().SetUndoSoftMark();
    Carets.UpdateSavedX(IsVerticalMove(ACmd));
  }
}

}  // namespace palimpa
