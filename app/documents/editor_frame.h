// TEditorFrame: one tab of the editor groups. One document with its two
// views (the second shown when the frame is split), its lexer, its file
// state and its watcher; it turns the editors' events into plug-in events,
// keeps the tab caption and modified mark current, waits for quiet after
// edits, opens automatic completion, and paints what belongs to a document
// rather than to an editor (colour-code underlines, bookmark icons, the
// micromap). It is a panel of the platform layer: the UI layer gives it a
// window and the editors get child windows of it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/documents/file_state.h"
#include "app/documents/micromap.h"
#include "app/settings/settings_unit.h"
#include "editor/syn_edit.h"
#include "platform/base/panel.h"
#include "platform/base/splitter.h"
#include "widgets/file_notif.h"

namespace palimpa {

class TKwAdapterVandor;

class TEditorFrame;
class TEditorFoldRanges;
class TKwGroups;
class TvdSyntaxManager;
class TvdSyntAnalyzer;

// An editor of a frame: the frame hears its clicks and focus.
class TFrameEditor final : public TKwSynEdit {
 public:
  using TKwSynEdit::TKwSynEdit;
  std::function<void(TFrameEditor&)> OnClick, OnEnter;
  void Click() override;
  void DoEnter() override;
};

// The save dialog of the main window, as the frame fills and shows it.
class TFrameSaveDialog {
 public:
  virtual ~TFrameSaveDialog() = default;
  std::string FileName;    // in: the name without folder; out: the full name
  std::string InitialDir;  // folder shown first
  std::string DefaultExt;  // without the dot
  std::string Filter;      // "caption|masks|..." pairs
  virtual bool Execute() = 0;
};

// Reads a picture file; null when it cannot be read. The UI layer gives one.
using TPictureLoader = std::function<std::unique_ptr<TBitmap>(const std::string& AFileName)>;

struct TEditorFrameSetup {
  TPlatformServices Services;
  // Lexers by name and by file name (not owned; null: none).
  const TvdSyntaxManager* Library = nullptr;
  TPictureLoader LoadPicture;
  // Whether the application is terminating (frames freed then raise no
  // on_close).
  std::function<bool()> Terminating;
  // Checks that the styles of a lexer (and of its sub-lexers) are mapped to
  // the theme, offering the style-map dialog for one that is not; called
  // before a frame takes the lexer. Null: no check.
  std::function<void(TvdSyntAnalyzer& ALexer)> CheckLexerStylesMap;
};

class TEditorFrame : public TPanel {
 public:
  using TFrameEvent = std::function<void(TEditorFrame& AFrame)>;
  using TFramePosEvent = std::function<void(TEditorFrame& AFrame, TPoint APrev, TPoint ANew)>;
  using TEditorEvent = std::function<void(TKwSynEdit& AEditor)>;
  using TPyEvent =
      std::function<std::string(TKwSynEdit& AEditor, TAppPyEvent AEvent, const std::vector<std::string>& AParams)>;

  explicit TEditorFrame(const TEditorFrameSetup& ASetup);
  ~TEditorFrame() override;

  // ---- Owned controls ----
  std::unique_ptr<TFrameEditor> Ed1, Ed2;
  // The lexer adapter of both editors; set up with them, gone before them.
  std::unique_ptr<TKwAdapterVandor> Adapter;
  TSplitter Splitter;
  TKwFileNotif Notif;
  TTimer& TimerChange() { return *FTimerChange; }

  // ---- State ----
  int TabId = 0;  // unique in the run, from 1
  std::string TabCaption;
  bool TabCaptionFromApi = false;
  std::string FileName;  // empty: untitled; "?" for a picture
  bool Modified = false;
  int AutoShowCount = 0;
  bool Editor2Active = false;
  uint32_t TabColor = 0x1FFFFFFF;
  std::string FoldingToRestore;
  int TopLineToRestore = 0;
  bool TabKeyCollectMarkers = false;
  bool LoadedFromSession = false;
  bool MacroRecord = false;
  std::string MacroString;
  std::string PictureFileName;
  TKwGroups* Groups = nullptr;  // not owned

  // ---- Events (set by the main window) ----
  TFrameEvent OnChangeCaption, OnUpdateStatus, OnChangeCaretPos, OnSaveFile, OnAddRecent;
  TFramePosEvent OnEditorClickMoveCaret, OnEditorClickEndSelect;
  TEditorEvent OnFocusEditor;
  TKwSynEdit::TCommandEvent OnEditorCommand;
  TPyEvent OnPyEvent;
  // Told when the lexer changes (the highlight adapter takes it from here).
  std::function<void(TEditorFrame& AFrame, TvdSyntAnalyzer* ALexer)> OnLexerAssign;
  // The lexer or sub-lexer at a position (the adapter's answer); without it
  // the frame's lexer.
  std::function<std::string(TPoint APos)> OnLexerNameAtPos;
  // The fold ranges of an editor; without it the editors' own.
  std::function<TEditorFoldRanges*(TKwSynEdit& AEditor)> FoldRangesOf;
  TEditorFoldRanges* FoldRangesOfEditor(TKwSynEdit& AEditor) const;

  // ---- Editors and split ----
  TKwSynEdit& Editor() const { return Editor2Active ? *Ed2 : *Ed1; }
  TKwSynEdit& EditorBrother() const { return Editor2Active ? *Ed1 : *Ed2; }
  bool Splitted() const { return FSplitted; }
  bool SplitHorz() const { return FSplitHorz; }
  double SplitPos() const { return FSplitPos; }
  void SetSplitted(bool AValue);
  void SetSplitHorz(bool AValue);
  void SetSplitPos(double AValue);
  void SplitterMoved();
  void SetEnabledFolding(bool AValue);
  // Makes AEditor the active one (a click in it).
  void SetActiveEditor(const TKwSynEdit& AEditor);

  // ---- Text state ----
  bool IsText() const { return !FIsPicture; }
  bool IsEmpty() const;
  std::string GetEncodingName() const;
  void SetEncodingName(const std::string& AName);
  TKwLineEnds GetLineEnds() const;
  void SetLineEnds(TKwLineEnds AValue);
  bool GetReadOnly() const { return Ed1->ReadOnly(); }
  void SetReadOnly(bool AValue);
  bool TabKeyJumpsToMarker() const { return TabKeyCollectMarkers && Editor().Markers.Count() > 0; }
  void SetTabCaption(const std::string& AValue);
  void SetFileName(const std::string& AValue);
  void SetTabColor(uint32_t AValue);
  void UpdateModifiedState();

  // ---- Lexer (the adapter plugs in through OnLexerAssign) ----
  TvdSyntAnalyzer* GetLexer() const { return FLexer; }
  std::string GetLexerName() const;
  std::string LexerNameAtPos(TPoint APos) const;
  void SetLexer(TvdSyntAnalyzer* ALexer);
  void SetLexerByName(const std::string& AName);

  // ---- Files ----
  void DoFileOpen(const std::string& AFileName, bool AReportErrors);
  // ADialog may be null when the document has a name and no save-as is
  // asked; AIsOpenElsewhere may be empty.
  bool DoFileSave(bool ASaveAs, TFrameSaveDialog* ADialog,
                  const std::function<bool(const std::string&)>& AIsOpenElsewhere = {});
  void DoFileReload();
  void DoFileReloadInEncoding();
  void SetNotifEnabled(bool AValue);
  bool NotifEnabled() { return Notif.Timer().Enabled(); }
  void SetNotifTime(int AMs) { Notif.Timer().SetInterval(AMs); }
  // The watcher's tick found the file changed.
  void NotifChanged();
  TPixelPoint GetPictureSize() const;
  const TBitmap* Picture() const { return FPicture.get(); }
  // Where the picture panel lies in the frame (centred).
  TRect PictureBounds() const;

  // ---- Per-file state ----
  TFileState CaptureFileState() const;
  void ApplyFileState(const TFileState& AState);
  void DoRestoreFolding();

  // ---- Macros ----
  void DoMacroStart() {
    MacroRecord = true;
    MacroString.clear();
  }
  void DoMacroStop(bool ACancel) {
    MacroRecord = false;
    if (ACancel) MacroString.clear();
  }

  // ---- Plug-in events ----
  std::string DoPyEvent(TKwSynEdit& AEditor, TAppPyEvent AEvent, const std::vector<std::string>& AParams = {});

  // ---- Painting hooks of the editors (public for the tests) ----
  void DrawLineUnderlines(TCanvas& C, int AX, int AY, std::u16string_view AStr, TPixelPoint ACharSize,
                          const TKwIntArray& AExtent);
  void CalcBookmarkColor(int AKind, TColor& AColor) const;
  void DrawBookmarkIcon(TKwSynEdit& AEditor, TCanvas& C, int ALine, const TRect& ARect);
  void DrawMicromap(TKwSynEdit& AEditor, TCanvas& C, const TRect& ARect);
  // Recomputes what depends on the file name and the options only
  // (the underline test of the file's extension).
  void UpdateNameFacts();

  void Resize() override;
  void Paint(TCanvas& ACanvas, const TRect& AClip) override;

  // A counter of the frames made in the run (TabId).
  static int& FrameCounter();

 private:
  class TEditorSlot;
  void SetupEditor(TFrameEditor& AEd);
  void Ed1Changed();
  void Ed2Changed();
  void TimerChangeTimer();
  void AfterCommand(TKwSynEdit& AEd, int ACommand, const std::string& AText);
  void MakePictureFrame(const std::string& AFileName);
  void HideEditors();
  void ResetToUntitled();
  // Loads the file into the active editor; false (text, name and caption
  // kept) when it cannot be read.
  bool LoadTextKeeping(const std::string& AFileName, std::string& AError);
  void ReportFileError(const std::string& AText, const std::string& AFileName);
  std::string ShiftText() const;

  TEditorFrameSetup FSetup;
  std::unique_ptr<TTimer> FTimerChange;
  std::unique_ptr<TEditorSlot> FSlot1, FSlot2;
  bool FSplitted = false;
  bool FSplitHorz = true;
  double FSplitPos = 0.5;
  TvdSyntAnalyzer* FLexer = nullptr;
  std::unique_ptr<TBitmap> FPicture;
  bool FIsPicture = false;
  bool FUnderlineFile = false;
  TShiftState FLastShift = 0;
  TMicromapCache FMicromap;
  std::unique_ptr<TEditorFoldRanges> FFolds1, FFolds2;
  // Bumped when line states change without a text change (load, save).
  int64_t FStateEpoch = 0;
  // The end of each parse applies the folds and top line waiting for it.
  TKwSubscription FParseDone;
};

}  // namespace palimpa
