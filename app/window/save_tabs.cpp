/*
 * Turns the modified frames into rows, has the dialog show them, and translates its answer into
 * whether the window closes and whether unsaved texts are kept. The dialog and the saving loop
 * share one rows vector: Execute writes the user's check marks into it, and the loop reads them.
 * Saving itself is left to the caller's ASave.
 */
#include "app/window/save_tabs.h"

#include <filesystem>

#include "app/documents/editor_frame.h"
#include "app/settings/message_texts.h"
#include "app/window/translation.h"

namespace palimpa {

std::vector<TSaveTabsRow> SaveTabsRows(const std::vector<TEditorFrame*>& AFrames) {
  std::vector<TSaveTabsRow> rows;
  for (TEditorFrame* F : AFrames) {
    if (!F->Modified) continue;
    TSaveTabsRow r;
    r.Caption = F->TabCaption;
    if (!F->FileName.empty()) {
      // A file /tmp/a/x.txt with the tab caption "x.txt" shows as "x.txt  (/tmp/a)"; a frame
      // without a file name keeps the bare caption.
      r.Caption += "  (" + std::filesystem::path(F->FileName).parent_path().string() + ")";
    }
    r.Frame = F;
    rows.push_back(std::move(r));
  }
  return rows;
}

void TSaveTabsDialog::Localize(const TIniFile& AIni) {
  const char* kSection = "d_save_tabs";
  // The current text is the default, so a key absent from the file leaves it unchanged.
  Texts.Caption = AIni.ReadString(kSection, "_", Texts.Caption);
  Texts.Save = AIni.ReadString(kSection, "sav", Texts.Save);
  Texts.DontSave = AIni.ReadString(kSection, "no", Texts.DontSave);
  Texts.DontSaveKeep = AIni.ReadString(kSection, "no_ses", Texts.DontSaveKeep);
  Texts.Cancel = txtButtonCancel;
}

TSaveTabsResult DoDialogSaveTabs(const std::vector<TEditorFrame*>& AFrames, TSaveTabsDialog& ADialog, bool AOfferKeep,
                                 const std::function<bool(TEditorFrame&)>& ASave) {
  LocalizeFromLanguageFile(ADialog);
  std::vector<TSaveTabsRow> rows = SaveTabsRows(AFrames);
  switch (ADialog.Execute(rows, AOfferKeep)) {
    case TSaveTabsAnswer::Save:
      for (const TSaveTabsRow& r : rows)
        if (r.Checked && !ASave(*r.Frame)) return {false, false};
      // Unchecked frames were neither saved nor dropped: their texts stay
      // in the session as with keep-in-session.
      return {true, true};
    case TSaveTabsAnswer::DontSaveKeep:
      return {true, true};
    case TSaveTabsAnswer::DontSave:
      return {true, false};
    case TSaveTabsAnswer::Cancel:
      break;
  }
  return {false, false};
}

}  // namespace palimpa
