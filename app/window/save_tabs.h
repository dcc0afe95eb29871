// The question asked before the main window closes with unsaved tabs: which
// of them to save, whether their texts stay in the session, or whether the
// window stays open. The rows and the answer are decided here; the dialog
// that shows them is an interface (Qt's in save_tabs_dialog.h, scripted in
// tests).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace palimpa {

class TEditorFrame;
class TIniFile;

enum class TSaveTabsAnswer { Save, DontSaveKeep, DontSave, Cancel };

struct TSaveTabsRow {
  std::string Caption;  // the tab caption, then "  (folder)" for a file
  TEditorFrame* Frame = nullptr;
  bool Checked = true;
};

// The dialog's captions, as the dialog shows them.
struct TSaveTabsTexts {
  std::string Caption = "Save tabs?";
  std::string Save = "&Save";
  std::string DontSaveKeep = "Don'&t save / Keep in session";
  std::string DontSave = "Do&n't save";
  std::string Cancel = "&Cancel";
};

class TSaveTabsDialog {
 public:
  virtual ~TSaveTabsDialog() = default;
  TSaveTabsTexts Texts;
  // Section "d_save_tabs": "_" the caption, "sav", "no_ses", "no" the
  // buttons; Cancel takes the interface message text.
  void Localize(const TIniFile& AIni);
  // Shows the rows (the user may uncheck some); AOfferKeep: the
  // keep-in-session button is shown.
  virtual TSaveTabsAnswer Execute(std::vector<TSaveTabsRow>& ARows, bool AOfferKeep) = 0;
};

// One checked row per modified frame, in the given order.
std::vector<TSaveTabsRow> SaveTabsRows(const std::vector<TEditorFrame*>& AFrames);

struct TSaveTabsResult {
  bool Close = false;
  // The unsaved texts of the frames go into the closing session.
  bool KeepUnsaved = false;
};

// Asks and acts: Save saves the checked frames in row order through ASave;
// a save that fails or whose dialog is cancelled keeps the window open, so
// no text is lost.
TSaveTabsResult DoDialogSaveTabs(const std::vector<TEditorFrame*>& AFrames, TSaveTabsDialog& ADialog, bool AOfferKeep,
                                 const std::function<bool(TEditorFrame&)>& ASave);

}  // namespace palimpa
