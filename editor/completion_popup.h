// The completion popup's behaviour: the entries a provider computes from the
// editor's text, the selected row, the keys and characters it takes, how a
// row is painted and how the chosen entry goes into the text. It knows no
// widget: the visible form (a list box over the editor) is reached through
// IKwCompletionView, which whoever shows the popup supplies and owns.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/canvas.h"
#include "platform/base/font.h"
#include "platform/base/graphics.h"
#include "platform/base/keys.h"

namespace palimpa {

class TKwSynEdit;
class TKwCompletionPopup;

// The two extents a provider reports around the caret; distinct types so that
// a callback cannot swap them unnoticed.
struct TKwCharsLeft {
  int Value = 0;
};
struct TKwCharsRight {
  int Value = 0;
};

// Fills AText with the entries, one a line (CR, LF or CR LF); empty: nothing
// to offer. The counts are what an inserted entry replaces around the caret.
using TKwCompletionPropEvent =
    std::function<void(TKwSynEdit& Sender, std::string& AText, TKwCharsLeft& ACharsLeft, TKwCharsRight& ACharsRight)>;
// Receives the choice instead of the text; ASnippetIndex is the chosen row.
using TKwCompletionResultEvent =
    std::function<void(TKwCompletionPopup& Sender, const std::string& ASnippetId, int ASnippetIndex)>;

inline constexpr int cCompletionColumns = 5;

struct TKwCompletionOps {
  std::array<TColor, cCompletionColumns> ColumnColors{RGBToColor(128, 0, 128), clBlack, RGBToColor(0, 0, 128), clBlack,
                                                      clBlack};
  std::array<TFontStyles, cCompletionColumns> ColumnStyles{fsBold, 0, 0, 0, 0};
  TColor ColorBg = RGBToColor(224, 224, 224);
  TColor ColorBgSel = RGBToColor(160, 160, 164);
  int IndexOfText = 1;
  int IndexOfParams = 2;
  char ColumnSeparator = '|';
  char HintSeparator = '\t';
  char InsertMarker = '\x01';
  bool SortItems = false;
  bool WrapUpDown = true;
  // "default": the list keeps the platform's proportional font.
  std::string FontName = "default";
  int FontSize = 10;
  int ItemHeight = 17;
  int BorderSize = 4;
  int FormWidth = 500;
  int FormHeight = 200;
  int HintWidth = 400;
  int TextIndent = 4;
  int ColumnIndent = 8;
};

// The popup's settings, read on every refresh and every row paint; the
// providers and the application change them.
extern TKwCompletionOps CompletionOps;

// The visible form. Positions are in the editor's client coordinates.
class IKwCompletionView {
 public:
  virtual ~IKwCompletionView() = default;
  // Shows (or moves) the form with its top-left corner at APos and takes the
  // keyboard.
  virtual void ShowForm(TKwSynEdit& AEditor, TPixelPoint APos, int AWidth, int AHeight) = 0;
  virtual void HideForm() = 0;
  // The rows, the selection or the look changed: take them from the popup
  // and repaint.
  virtual void ListChanged() = 0;
  // Whole rows the list shows at once.
  virtual int VisibleItems() const = 0;
  // The description beside the popup (empty text: an empty window).
  virtual void ShowItemHint(const std::u16string& AText) = 0;
  virtual void HideItemHint() = 0;
  // AEditor is being destroyed: the form lets go of it and of its window.
  virtual void EditorDestroyed(const TKwSynEdit& AEditor) = 0;
};

// The word around the first caret: AWord the part left of the caret, the
// counts the word characters left and right of it. AWordChars count as word
// characters besides the usual ones.
void EditorGetCurrentWord(const TKwSynEdit& AEditor, std::u16string_view AWordChars, std::u16string& AWord,
                          TKwCharsLeft& ACharsLeft, TKwCharsRight& ACharsRight);

class TKwCompletionPopup {
 public:
  TKwCompletionPopup() = default;
  TKwCompletionPopup(const TKwCompletionPopup&) = delete;
  TKwCompletionPopup& operator=(const TKwCompletionPopup&) = delete;

  // The current entries (UTF-8), in the order shown.
  std::vector<std::string> SList;
  TKwCompletionPropEvent OnGetProp;
  TKwCompletionResultEvent OnResult;
  TKwSynEdit* Editor = nullptr;  // not owned
  int CharsLeft = 0;
  int CharsRight = 0;
  std::string SnippetId;
  int SelectedIndex = 0;

  // The form; null shows nothing (the popup still works on the text).
  void SetView(IKwCompletionView* AView) { FView = AView; }
  IKwCompletionView* View() const { return FView; }

  // The column inserted and the one tested for parameters, fixed for one
  // showing: a later change of CompletionOps does not reach an open popup.
  int IndexOfText() const { return FIndexOfText; }
  int IndexOfParams() const { return FIndexOfParams; }

  bool Shown() const { return FShown; }
  int ItemCount() const { return static_cast<int>(SList.size()); }
  // -1: no row.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int N);

  void Open(TKwSynEdit& AEditor, TKwCompletionPropEvent AOnGetProp, TKwCompletionResultEvent AOnResult,
            std::string ASnippetId, int ASelectedIndex, int AIndexOfText);

  // The form's handlers.
  void FormKeyDown(uint16_t& AKey, TShiftState AShift);
  void FormUTF8KeyPress(std::string& AUtf8Char);
  void FormDeactivate() { FormClose(); }
  void FormClose();
  // A click on a row the list has already selected (or below the rows).
  void ListClick() { DoResult(); }
  void ListDrawItem(TCanvas& C, int AIndex, const TRect& ARect, int AClientWidth);

  // AEditor is being destroyed: a popup over it closes without touching it.
  void EditorDestroyed(const TKwSynEdit& AEditor);

  void DoUpdate();
  void DoResult();
  std::string GetResultText() const;
  void DoReplaceTo(std::string_view AText);

 private:
  void FormShow();
  void ListChanged();
  void ShowItemHint(const std::u16string& AText);
  void HideItemHint();

  IKwCompletionView* FView = nullptr;
  int FItemIndex = -1;
  int FIndexOfText = 1;
  int FIndexOfParams = 2;
  bool FShown = false;
};

// The program's one popup, made on first use.
TKwCompletionPopup& CompletionPopup();

// Called by every editor as it goes, so that the popup never keeps a
// pointer to a destroyed one.
void CompletionEditorDestroyed(const TKwSynEdit& AEditor);

// Opens the popup under the editor's first caret; nothing happens for a
// read-only editor or one without exactly one caret. AIndexOfText is the
// column to insert (CompletionOps.IndexOfText when negative).
void ShowCompletionListbox(TKwSynEdit& AEditor, TKwCompletionPropEvent AOnGetProp, TKwCompletionResultEvent AOnResult,
                           const std::string& ASnippetId, int ASelectedIndex, int AIndexOfText = -1);

// The lines of a text that end with CR, LF or CR LF (a last line end adds no
// empty line).
std::vector<std::string> SplitCompletionLines(std::string_view AText);

// The columns of an entry split at ASeparator (a missing column is empty).
std::string CompletionColumn(std::string_view AEntry, char ASeparator, int AIndex);

}  // namespace palimpa
