// app_log: lines of the bottom area's list panels and the console.
// clang-format off
#include "plugins/engine/api_module.h"
// clang-format on

#include "plugins/host/api_log.h"

#include "app/window/window_panels.h"
#include "plugins/host/api_py_values.h"
#include "plugins/host/console_form.h"
#include "plugins/host/panel_props_lookup.h"
#include "plugins/host/plugin_ui.h"
#include "text/utf_convert.h"
#include "widgets/listbox.h"

namespace palimpa {

namespace {

// Serves app_log, one call whose id picks an action on a list panel, on the set of plug-in panels
// or on the console. The panel ids act on the panel named last with the set-panel id, which is
// looked up anew at each call, so a plug-in names its panel first and then fills it. What they set
// is written straight into the window's own records. The values are what plug-ins pass, and
// UsesCurrentPanel relies on their order.
enum : int {
  cLogClear = 0,
  cLogAdd = 1,
  cLogSetPanel = 2,
  cLogSetRegex = 3,
  cLogSetLineId = 4,
  cLogSetColId = 5,
  cLogSetNameId = 6,
  cLogSetFilename = 7,
  cLogSetZeroBase = 8,
  cLogGetLines = 9,
  cLogGetLineIndex = 10,
  cLogSetLineIndex = 11,
  cLogPanelAdd = 12,
  cLogPanelDelete = 13,
  cLogPanelFocus = 14,
  cLogConsoleClear = 20,
  cLogConsoleAdd = 21,
  cLogConsoleGetHistory = 22,
  cLogConsoleGetText = 23,
};

// The ids that act on the current panel. The others (the panel list and the
// console) work whatever the current name says, so a plug-in may name its
// panel first and add it next.
bool UsesCurrentPanel(int AId) {
  // True for 0, 1 and 3 to 11. An id whose case in Log reads props must be covered here, or it
  // would run with a null panel.
  return AId == cLogClear || AId == cLogAdd || (AId >= cLogSetRegex && AId <= cLogSetLineIndex);
}

// The list box keeps a count apart from Items, so both must be brought into step after each change
// and before the repaint.
void ListChanged(TKwListbox& AList) {
  AList.SetItemCount(static_cast<int>(AList.Items.size()));
  AList.Invalidate();
}

}  // namespace

TLogApi::TLogApi(TPythonModule& AModule, TWindowPanels& APanels, TPluginUi& AUi, TfmConsole& AConsole)
    : FModule(AModule), FPanels(APanels), FUi(AUi), FConsole(AConsole) {
  FModule.SetBody("app_log", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "isi:app_log")) return nullptr;
    return Log(a.Int(0), a.Str(1), a.Int(2));
  });
}

// The body holds a pointer to this object and must not outlive it.
TLogApi::~TLogApi() { FModule.SetBody("app_log", {}); }

const TAppPanelProps& TLogApi::OutputProps() const { return FPanels.Out.Props; }
const TAppPanelProps& TLogApi::ValidateProps() const { return FPanels.Val.Props; }

TAppPanelProps* TLogApi::CurrentPanel() {
  // The window's own records: what a plug-in sets here is what the lists
  // draw and open lines with.
  return PanelPropsFromId({&FPanels.Out.Props, &FPanels.Val.Props, &FUi}, FPanelName);
}

PyObject* TLogApi::Log(int AId, const std::string& AText, int ATag) {
  TAppPanelProps* props = nullptr;
  if (UsesCurrentPanel(AId)) {
    props = CurrentPanel();
    // The cases below use props and its list box unchecked, relying on this return.
    if (!props || !props->ListBox) return ApiNone();
  }
  switch (AId) {
    case cLogClear:
      props->ListBox->Items.clear();
      ListChanged(*props->ListBox);
      return ApiNone();
    case cLogAdd:
      props->ListBox->Items.push_back({Utf8ToUtf16(AText), ATag});
      ListChanged(*props->ListBox);
      return ApiNone();
    case cLogSetPanel:
      // Taken without a check: while the name fits no panel, the panel ids just return None.
      FPanelName = AText;
      return ApiNone();
    case cLogSetRegex:
      props->Regex = AText;
      return ApiNone();
    case cLogSetLineId:
      props->LineGroup = ApiDecimal(AText, 0);
      return ApiNone();
    case cLogSetColId:
      props->ColGroup = ApiDecimal(AText, 0);
      return ApiNone();
    case cLogSetNameId:
      props->FileGroup = ApiDecimal(AText, 0);
      return ApiNone();
    case cLogSetFilename:
      props->DefaultFile = AText;
      return ApiNone();
    case cLogSetZeroBase:
      props->ZeroBased = ApiDecimal(AText, 0) != 0;
      return ApiNone();
    case cLogGetLines: {
      // Each item is its text, "\r" and its tag, with "\n" between items: "a" with tag 1 and "b"
      // with tag 2 give "a\r1\nb\r2".
      std::u16string all;
      const std::vector<TKwListboxItem>& items = props->ListBox->Items;
      for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) all += u'\n';
        all += items[i].Text;
        all += u'\r';
        all += Utf8ToUtf16(std::to_string(items[i].Data));
      }
      return ApiStr16(all);
    }
    case cLogGetLineIndex:
      return ApiInt(props->ListBox->ItemIndex());
    case cLogSetLineIndex: {
      const int index = ApiDecimal(AText, 0);
      // An index outside the list is ignored, so -1 does not clear the selection.
      if (index >= 0 && index < props->ListBox->ItemCount()) {
        props->ListBox->SetItemIndex(index);
        props->ListBox->Invalidate();
      }
      return ApiNone();
    }
    case cLogPanelAdd:
      return ApiBool(FUi.LogPanelAdd(AText));
    case cLogPanelDelete:
      return ApiBool(FUi.LogPanelDelete(AText));
    case cLogPanelFocus:
      return ApiBool(FUi.LogPanelFocus(AText));
    case cLogConsoleClear: {
      // The letters choose what to clear: m the output, e the input, h the history. "mh" leaves
      // the input alone, and an empty text clears all three.
      const bool all = AText.empty();
      if (all || AText.find('m') != std::string::npos) FConsole.ClearClick();
      if (all || AText.find('e') != std::string::npos) FConsole.ClearInput();
      if (all || AText.find('h') != std::string::npos) FConsole.ClearHistory();
      return ApiNone();
    }
    case cLogConsoleAdd:
      // The prompt is added only to the shown line; the history keeps the bare text.
      FConsole.DoAddLine(">>> " + AText);
      FConsole.AddToHistory(AText);
      FConsole.ClearInput();
      return ApiNone();
    case cLogConsoleGetHistory:
      return ApiStrList(FConsole.History());
    case cLogConsoleGetText:
      return ApiStr(FConsole.LogText());
    default:
      return ApiNone();
  }
}

}  // namespace palimpa
