#include "app/window/save_tabs.h"

#include <filesystem>

#include "app/documents/editor_frame.h"

namespace palimpa {

std::vector<TSaveTabsRow> SaveTabsRows(const std::vector<TEditorFrame*>& AFrames) {
  std::vector<TSaveTabsRow> rows;
  for (TEditorFrame* F : AFrames) {
    if (!F->Modified) continue;
    TSaveTabsRow r;
    r.Caption = F->TabCaption;
    if (!F->FileName.empty()) {
      r.Caption += "  (" + std::filesystem::path(F->FileName).parent_path().string() + ")";
    }
    r.Frame = F;
    rows.push_back(std::move(r));
  }
  return rows;
}

TSaveTabsResult DoDialogSaveTabs(const std::vector<TEditorFrame*>& AFrames, TSaveTabsDialog& ADialog, bool AOfferKeep,
                                 const std::function<bool(TEditorFrame&)>& ASave) {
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
