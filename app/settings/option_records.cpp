// The global option records and their defaults.
#include "app/settings/option_records.h"

namespace palimpa {

TEditorOps AppEditorOps;
TUiOps AppUiOps;

void SetEditorOpsDefaults(TEditorOps& AOps) { AOps = TEditorOps{}; }

void SetUiOpsDefaults(TUiOps& AOps) {
  AOps = TUiOps{};
  // Three defaults repeat others as they are now; later changes of the
  // originals do not reach them (except the tab height, see the reader).
  AOps.ui_font_output_name = AOps.ui_font_name;
  AOps.ui_font_output_size = AOps.ui_font_size;
  AOps.ui_statusbar_height = AOps.ui_tab_size_y;
  AOps.TabHeight = AOps.ui_tab_size_y - 1;
}

}  // namespace palimpa
