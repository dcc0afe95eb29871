// app_proc: one dispatcher over its ids, each a thin call into the window,
// its plug-in host and the settings unit.
// clang-format off
#include "plugins/engine/api_module.h"
// clang-format on

#include "plugins/host/api_app_proc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <algorithm>

#include "app/documents/session.h"
#include "app/settings/app_paths.h"
#include "app/settings/key_files.h"
#include "app/settings/plugin_tables.h"
#include "app/settings/settings_unit.h"
#include "app/window/app_commands.h"
#include "app/window/main_toolbar.h"
#include "app/window/main_window.h"
#include "app/window/panel_area.h"
#include "app/window/panel_tables.h"
#include "app/window/window_panels.h"
#include "editor/commands.h"
#include "editor/keymap.h"
#include "platform/base/clipboard.h"
#include "platform/base/image_list.h"
#include "platform/base/keys.h"
#include "plugins/engine/plugin_descriptions.h"
#include "plugins/engine/py_engine.h"
#include "plugins/host/api_py_values.h"
#include "plugins/host/window_plugins.h"
#include "text/string_items.h"
#include "text/utf_convert.h"
#include "widgets/buttons.h"
#include "widgets/groups.h"

namespace palimpa {

namespace {

// Carries out app_proc: the constructor registers a body that takes an id and a text, and Proc
// switches on the id, cuts the text into the arguments that id needs and answers with a Python
// value or None. The state it works on belongs to the window, its panels, the plug-in host and the
// global AppKeymap; the class itself only caches the built-in key map. Small helpers turn key-map
// items, rectangles and captions into Python values. The numbers below are what scripts pass in,
// so changing one changes what existing scripts call.
enum : int {
  cProcGetClip = 0,
  cProcSetClip = 1,
  cProcGetCommand = 2,
  cProcSaveSession = 3,
  cProcLoadSession = 4,
  cProcSetSession = 5,
  cProcMenuClear = 6,
  cProcMenuAdd = 7,
  cProcMenuEnum = 8,
  cProcGetCommandInitial = 9,
  cProcSetEvents = 10,
  cProcGetLastPlugin = 11,
  cProcGetGrouping = 12,
  cProcSetGrouping = 13,
  cProcExecPython = 14,
  cProcExecPlugin = 15,
  cProcSetSubcommands = 16,
  cProcGetEscape = 17,
  cProcSetEscape = 18,
  cProcGetCommandPlugin = 19,
  cProcGetSplit = 20,
  cProcSetSplit = 21,
  cProcGetFindOptions = 22,
  cProcSetFindOptions = 23,
  cProcSidePanelAdd = 24,
  cProcSidePanelActivate = 25,
  cProcSidePanelEnum = 26,
  cProcSidePanelGetControl = 27,
  cProcSidePanelRemove = 29,
  cProcToolbarEnum = 30,
  cProcToolbarAdd = 31,
  cProcToolbarDelete = 32,
  cProcToolbarDeleteAll = 33,
  cProcToolbarIconAdd = 34,
  cProcToolbarIconSet = 35,
  cProcToolbarIconGetSize = 36,
  cProcToolbarIconSetSize = 38,
  cProcGetLang = 40,
  cProcGetHotkey = 41,
  cProcSetHotkey = 42,
  cProcGetKeyState = 43,
  cProcGetFindStrings = 44,
  cProcGetGuiHeight = 45,
  cProcThemeUiGet = 46,
  cProcThemeUiSet = 47,
  cProcThemeSyntaxGet = 48,
  cProcThemeSyntaxSet = 49,
  cProcHotkeyIntToStr = 60,
  cProcHotkeyStrToInt = 61,
  cProcBottomPanelAdd = 80,
  cProcBottomPanelActivate = 81,
  cProcBottomPanelEnum = 82,
  cProcBottomPanelGetControl = 83,
  cProcBottomPanelRemove = 84,
  cProcShowStatusbarGet = 100,
  cProcShowStatusbarSet = 101,
  cProcShowToolbarGet = 102,
  cProcShowToolbarSet = 103,
  cProcShowSidePanelGet = 104,
  cProcShowSidePanelSet = 105,
  cProcShowBottomPanelGet = 106,
  cProcShowBottomPanelSet = 107,
  cProcShowTabsGet = 108,
  cProcShowTabsSet = 109,
  cProcCoordWindowGet = 140,
  cProcCoordWindowSet = 141,
  cProcCoordDesktop = 142,
  cProcCoordMonitor = 143,
  cProcCoordMonitor0 = 144,
  cProcCoordMonitor3 = 147,
};

// Lexer and plug-in items of the key map, left out of id 2's list.
bool IsDynamicKeymapCode(int ACode) { return (ACode >= 6000 && ACode <= 6398) || (ACode >= 6400 && ACode <= 6798); }

// The tuple is (command, name, first keys, second keys). Ids 2 and 9 share it, so a script can
// compare the current map with the built-in one field by field.
PyObject* KeymapItemTuple(const TKwKeymapItem& AItem) {
  return ApiTuple({ApiInt(AItem.Command), ApiStr(AItem.Name), ApiStr(KeyArrayToString(AItem.Keys1)),
                   ApiStr(KeyArrayToString(AItem.Keys2))});
}

// The right and bottom edges are exclusive. They are added up from the size because QRect::right()
// is left + width - 1; a 1920 by 1080 screen at the origin gives (0, 0, 1920, 1080).
PyObject* RectTuple(const QRect& R) {
  return ApiIntTuple({R.left(), R.top(), R.left() + R.width(), R.top() + R.height()});
}

// The captions of a panel area's tabs joined by "\n".
std::string JoinedCaptions(const std::vector<std::string>& ACaptions) {
  std::string r;
  // The separator goes before each caption but the first, so "A" and "B" give "A\nB" without a
  // trailing line break, and no captions give an empty text.
  for (size_t i = 0; i < ACaptions.size(); ++i) r += (i ? "\n" : "") + ACaptions[i];
  return r;
}

// The natural height of a control of a kind a custom dialog makes, in the
// window's font, with the text "WpPJjy"; buttons are as high as in those
// dialogs. -1 for another kind.
int ControlHeight(QWidget& AWindow, const std::string& AKind) {
  if (AKind == "button" || AKind == "checkbutton") return 23;
  // The probe has no parent and is never shown; it is deleted on every way out, so measuring
  // leaves nothing behind in the window.
  std::unique_ptr<QWidget> w;
  const QString sample = QStringLiteral("WpPJjy");
  if (AKind == "label") {
    w = std::make_unique<QLabel>(sample);
  } else if (AKind == "combo" || AKind == "combo_ro") {
    auto combo = std::make_unique<QComboBox>();
    combo->setEditable(AKind == "combo");
    combo->addItem(sample);
    w = std::move(combo);
  } else if (AKind == "edit") {
    w = std::make_unique<QLineEdit>(sample);
  } else if (AKind == "spinedit") {
    w = std::make_unique<QSpinBox>();
  } else if (AKind == "check") {
    w = std::make_unique<QCheckBox>(sample);
  } else if (AKind == "radio") {
    w = std::make_unique<QRadioButton>(sample);
  } else {
    return -1;
  }
  // The font must be set before the size is asked for, since the hint depends on it; a widget
  // without a parent would otherwise measure with the application's font.
  w->setFont(AWindow.font());
  return w->sizeHint().height();
}

}  // namespace

TAppProcApi::TAppProcApi(TPythonModule& AModule, TfmMain& AForm, TWindowPlugins& APlugins, TQtPlatform& /*APlatform*/)
    : FModule(AModule), FForm(AForm), FPlugins(APlugins) {
  // The body captures this, so the object must stay at its address while registered. That is why
  // the class cannot be copied and why the destructor clears the body.
  FModule.SetBody("app_proc", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    // The format asks for an integer and a string, and the part after the colon names the function
    // in error messages. Returning nullptr is how a C function reports an exception to Python.
    if (!a.Parse(args, "is:app_proc")) return nullptr;
    return Proc(a.Int(0), a.Str(1));
  });
}

TAppProcApi::~TAppProcApi() { FModule.SetBody("app_proc", {}); }

// The null pointer doubles as the mark for "not made yet". The map is separate from AppKeymap, so
// hotkeys set through id 42 do not show in it.
const TKwKeymap& TAppProcApi::InitialKeymap() {
  if (!FInitialKeymap) {
    FInitialKeymap = std::make_unique<TKwKeymap>();
    FillDefaultKeymap(*FInitialKeymap);
    InitKeymapApp(*FInitialKeymap);
  }
  return *FInitialKeymap;
}

// Both readings of the text are made up front for whichever id wants them. Ids with several fields
// cut up a copy of the text and convert the pieces themselves, some with another default than -1.
// An id without a case gives None, not an exception.
PyObject* TAppProcApi::Proc(int AId, const std::string& AText) {
  const int number = ApiDecimal(AText, -1);
  const bool flag = AText == "1";
  TPluginHost& host = FPlugins.Host();
  TWindowPanels& panels = FForm.Panels();
  TPanelTables& tables = panels.Tables();
  switch (AId) {
    case cProcGetClip: {
      TClipboard* clip = FForm.Clipboard();
      // Without a clipboard the answer is an empty text, not None, so scripts can treat the result
      // as a string in either case.
      return ApiStr16(clip ? clip->AsText() : std::u16string());
    }
    case cProcSetClip:
      if (TClipboard* clip = FForm.Clipboard()) clip->SetText(Utf8ToUtf16(AText));
      return ApiNone();
    case cProcGetCommand: {
      const TKwKeymapItem* item = AppKeymap.Items(number);
      // None stands both for a missing item and for a lexer or plug-in one, so a caller cannot
      // tell them apart: command 6100 gives None, while 6399 lies between the two ranges and is
      // returned.
      if (!item || IsDynamicKeymapCode(item->Command)) return ApiNone();
      return KeymapItemTuple(*item);
    }
    case cProcGetCommandInitial: {
      const TKwKeymapItem* item = InitialKeymap().Items(number);
      return item ? KeymapItemTuple(*item) : ApiNone();
    }
    case cProcSaveSession:
      SaveSession(FForm, AText);
      return ApiNone();
    case cProcLoadSession:
      LoadSession(FForm, AText);
      return ApiNone();
    case cProcSetSession:
      FForm.SetSessionFilename(AText);
      return ApiNone();
    case cProcMenuClear:
      FPlugins.Ui().MenuClear(AText);
      return ApiNone();
    case cProcMenuAdd: {
      const std::string id = FPlugins.Ui().MenuAdd(AText);
      return id.empty() ? ApiNone() : ApiStr(id);
    }
    case cProcMenuEnum: {
      const std::string lines = FPlugins.Ui().MenuEnum(AText);
      return lines.empty() ? ApiNone() : ApiStr(lines);
    }
    case cProcSetEvents: {
      // TakeNextItem shortens its argument, so it works on a copy, and the order of the calls is
      // the order of the fields: "m;e;l;k" is module, events, lexers, keys. The calls need
      // statements of their own, because the evaluation order inside one argument list is not
      // fixed.
      std::string rest = AText;
      const std::string module = TakeNextItem(rest, ";");
      const std::string events = TakeNextItem(rest, ";");
      const std::string lexers = TakeNextItem(rest, ";");
      const std::string keys = TakeNextItem(rest, ";");
      host.Tables().SetPluginEvents(module, events, lexers, keys);
      return ApiNone();
    }
    case cProcGetLastPlugin: {
      const TLastPluginCommand& last = host.LastPluginCommand();
      // The form is "module,method" or, with a parameter, "module,method,param". Id 15 reads the
      // same form, so a script can pass this text back to run the command again.
      return ApiStr(last.Module + "," + last.Method + (last.Param.empty() ? "" : "," + last.Param));
    }
    case cProcGetGrouping:
      return ApiInt(FForm.Groups().Mode());
    case cProcSetGrouping: {
      // Text that is no number means mode 1 here, unlike the -1 that number holds. A number
      // outside the range leaves the layout alone, and the check must come before the cast to the
      // enum.
      const int mode = ApiDecimal(AText, 1);
      if (mode >= gmNone && mode <= gm6grid) {
        TKwGroups& groups = FForm.Groups();
        groups.SetMode(static_cast<TKwGroupsMode>(mode));
        // The focus leaves a group the layout no longer shows.
        if (groups.PagesIndexOf(&FForm.CurrentPages()) > groups.PagesVisibleCount())
          groups.PagesCurrent = &groups.Pages(1);
      }
      FForm.UpdateStatus();
      return ApiNone();
    }
    case cProcExecPython:
      // Statements run only when the host has a running engine; the script gets None either way
      // and cannot tell from the result.
      if (TPythonEngine* engine = host.RunningEngine()) engine->ExecStatements(AText);
      return ApiNone();
    case cProcExecPlugin: {
      // Only the first two commas separate fields and the remainder is passed on whole, so
      // "mod,run,a,b" calls run in mod with the parameter "a,b".
      std::string rest = AText;
      const std::string module = TakeNextItem(rest, ",");
      const std::string method = TakeNextItem(rest, ",");
      host.DoPyCommand(module, method, rest);
      return ApiNone();
    }
    case cProcSetSubcommands:
      // The order matters: the key-map items are built from the table just extended, and the key
      // bindings are loaded last so that they meet the new items.
      host.Tables().PluginCommandsAddFromText(AText);
      FPlugins.UpdateKeymapDynamicItems(PluginKeymapItems(host.Tables()));
      FPlugins.ReloadKeyBindings();
      return ApiNone();
    case cProcGetEscape:
      // A plug-in's long loop also stops while the program shuts down.
      return ApiBool(host.EscapePressed || QCoreApplication::closingDown());
    case cProcSetEscape:
      // Any text but "1" clears the flag. It lives in the host and is shared by all plug-ins, so a
      // script that is about to poll id 17 should clear it first.
      host.EscapePressed = flag;
      return ApiNone();
    case cProcGetCommandPlugin: {
      // The upper bound is inclusive. The negative test must come before the cast to size_t, where
      // -1, the reading of text that is no number, would turn into a huge index.
      if (number < 0 || number > cMaxPluginCommandIndex) return ApiNone();
      const TAppPluginCmd& c = host.Tables().Commands[static_cast<size_t>(number)];
      // A free slot answers like a number out of range, so None alone does not prove that the end
      // of the table was passed.
      if (c.IsFree()) return ApiNone();
      return ApiStrTuple({c.MenuCaption, c.PluginModule, c.PluginMethod, c.MethodParam, c.LexerList});
    }
    case cProcGetSplit: {
      const TAppSplitterInfo info = FPlugins.Ui().SplitterGetInfo(AText);
      return ApiIntTuple({info.Vertical ? 1 : 0, info.Visible ? 1 : 0, info.Position, info.Size});
    }
    case cProcSetSplit: {
      std::string rest = AText;
      const std::string name = TakeNextItem(rest, ";");
      // A position that is no number is passed on as -1.
      FPlugins.Ui().SplitterSetPos(name, ApiDecimal(TakeNextItem(rest, ";"), -1));
      return ApiNone();
    }
    case cProcGetFindOptions:
      return ApiStr(FForm.FinderOptionsToStr());
    case cProcSetFindOptions:
      FForm.FinderOptionsFromStr(AText);
      return ApiNone();
    case cProcSidePanelAdd:
    case cProcBottomPanelAdd: {
      // The text is "caption,index,kind", while the tables take the caption, the kind and then the
      // index. "Log,2,x" adds the caption Log of kind x at index 2; an index that is no number
      // becomes -1.
      std::string rest = AText;
      const std::string caption = TakeNextItem(rest, ",");
      const int index = ApiDecimal(TakeNextItem(rest, ","), -1);
      const std::string kind = TakeNextItem(rest, ",");
      return ApiBool(AId == cProcSidePanelAdd ? tables.SidePanelAdd(caption, kind, index)
                                              : tables.BottomPanelAdd(caption, kind, index));
    }
    case cProcSidePanelRemove:
      return ApiBool(tables.SidePanelRemove(AText));
    case cProcBottomPanelRemove:
      return ApiBool(tables.BottomPanelRemove(AText));
    case cProcSidePanelGetControl:
    case cProcBottomPanelGetControl: {
      const int64_t handle = FPlugins.PanelControlHandle(
          AId == cProcSidePanelGetControl ? tables.SidePanelGetControl(AText) : tables.BottomPanelGetControl(AText));
      // Handle 0 means there is no control and is turned into None, so a script never holds a zero
      // handle.
      return handle ? ApiInt(handle) : ApiNone();
    }
    case cProcSidePanelActivate:
      return ApiBool(tables.SidePanelActivate(AText));
    case cProcSidePanelEnum:
      return ApiStr(JoinedCaptions(panels.Side().Captions()));
    case cProcBottomPanelActivate:
      return ApiBool(tables.BottomPanelActivate(AText));
    case cProcBottomPanelEnum:
      return ApiStr(JoinedCaptions(panels.Bottom().Captions()));
    case cProcToolbarEnum: {
      std::u16string lines;
      const TKwButtonsToolbar& bar = FForm.Toolbar().Toolbar();
      for (int i = 0; i < bar.ButtonCount(); ++i) {
        const TKwButton* b = bar.GetButton(i);
        // Each button gives one line "hint;caption;data", in bar order, so a line's position
        // counted from 0 is the index id 35 takes. The last line ends in a line break too, unlike
        // the panel lists.
        lines += b->Hint() + u";" + b->Caption() + u";" + b->DataString + u"\n";
      }
      return ApiStr16(lines);
    }
    case cProcToolbarAdd:
      FPlugins.Ui().ToolbarAdd(AText);
      FForm.Toolbar().Toolbar().UpdateButtons();
      return ApiNone();
    case cProcToolbarDelete:
      FPlugins.ToolbarDelete(number);
      return ApiNone();
    case cProcToolbarDeleteAll:
      FPlugins.ToolbarDeleteAll();
      return ApiNone();
    case cProcToolbarIconAdd: {
      const int index = FPlugins.ToolbarIconAdd(AText);
      return index < 0 ? ApiNone() : ApiInt(index);
    }
    case cProcToolbarIconSet: {
      std::string rest = AText;
      const int index = ApiDecimal(TakeNextItem(rest, ","), -1);
      TKwButtonsToolbar& bar = FForm.Toolbar().Toolbar();
      // The index is tested before GetButton is called, and a bad one changes nothing. "3,7" gives
      // button 3 image 7, and "3,x" sets its image index to -1.
      if (TKwButton* b = index >= 0 && index < bar.ButtonCount() ? bar.GetButton(index) : nullptr) {
        b->ImageIndex = ApiDecimal(rest, -1);
        bar.UpdateButtons();
      }
      return ApiNone();
    }
    case cProcToolbarIconSetSize: {
      // Each side a number of 1 to 256 pixels, else the default 16.
      std::string rest = AText;
      const auto side = [](const std::string& AItem) {
        const int n = ApiDecimal(AItem, -1);
        return n >= 1 && n <= 256 ? n : 16;
      };
      // The width is taken in its own statement because the call cuts it off and leaves the height
      // in rest. "24,300" gives 24 by 16: the width is in range, the height is not.
      const int width = side(TakeNextItem(rest, ","));
      FForm.Toolbar().Images().SetSize(width, side(rest));
      FForm.Toolbar().Toolbar().UpdateButtons();
      return ApiNone();
    }
    case cProcToolbarIconGetSize:
      return ApiIntTuple({FForm.Toolbar().Images().Width(), FForm.Toolbar().Images().Height()});
    case cProcGetLang:
      return ApiStr(AppLanguageName());
    case cProcThemeUiGet:
      return ApiStr(FForm.ThemeUi);
    case cProcThemeUiSet:
      FForm.SetThemeUi(AText);
      return ApiNone();
    case cProcThemeSyntaxGet:
      return ApiStr(FForm.ThemeSyntax);
    case cProcThemeSyntaxSet:
      FForm.SetThemeSyntax(AText);
      return ApiNone();
    case cProcGetGuiHeight: {
      const int height = ControlHeight(FForm, AText);
      return height < 0 ? ApiNone() : ApiInt(height);
    }
    case cProcGetHotkey:
      return ApiStr(GetCommandHotkeys(AppKeymap, AText));
    case cProcSetHotkey:
      return ApiBool(SetCommandHotkeys(AppKeymap, AText));
    case cProcGetKeyState: {
      // This asks the system for the keys held now. QGuiApplication::keyboardModifiers() would
      // give the state as of the last event, which is stale inside a plug-in's long loop.
      const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
      std::string r;
      // The letters come in the fixed order s, c, a, m, so Shift with Alt is "sa" and no key is an
      // empty text. On macOS Qt reports Command as the control modifier and Control as the meta
      // one.
      if (m & Qt::ShiftModifier) r += 's';
      if (m & Qt::ControlModifier) r += 'c';
      if (m & Qt::AltModifier) r += 'a';
      if (m & Qt::MetaModifier) r += 'm';
      return ApiStr(r);
    }
    case cProcGetFindStrings: {
      std::string find, replace;
      FForm.GetFinderStrings(find, replace);
      return ApiStrTuple({find, replace});
    }
    case cProcHotkeyIntToStr: {
      const int code = ApiDecimal(AText, 0);
      // Codes are held to 16 bits before the cast, so 65536 gives None. Text that is no number
      // reads as 0 and passes the test.
      if (code < 0 || code > 0xFFFF) return ApiNone();
      return ApiStr(ShortCutToText(static_cast<TShortCut>(code)));
    }
    case cProcHotkeyStrToInt:
      // The code goes back as decimal text, not as an integer, so it can be handed straight to id
      // 60.
      return ApiStr(std::to_string(TextToShortCut(AText)));
    case cProcShowStatusbarGet:
      return ApiBool(FForm.GetShowStatus());
    case cProcShowStatusbarSet:
      FForm.SetShowStatus(flag);
      return ApiNone();
    case cProcShowToolbarGet:
      return ApiBool(FForm.GetShowToolbar());
    case cProcShowToolbarSet:
      FForm.SetShowToolbar(flag);
      return ApiNone();
    case cProcShowSidePanelGet:
      return ApiBool(panels.GetShowSidePanel());
    case cProcShowSidePanelSet:
      panels.SetShowSidePanel(flag);
      return ApiNone();
    case cProcShowBottomPanelGet:
      return ApiBool(panels.GetShowBottom());
    case cProcShowBottomPanelSet:
      panels.SetShowBottom(flag);
      return ApiNone();
    case cProcShowTabsGet:
      // The first group answers for all of them, which holds as long as the tabs are switched
      // through id 109.
      return ApiBool(FForm.Groups().Pages(1).Tabs.Visible());
    case cProcShowTabsSet:
      // All six groups are set, including those the present layout hides, so a later change of
      // layout shows them in the same state. Groups count from 1.
      for (int n = 1; n <= 6; ++n) FForm.Groups().Pages(n).Tabs.SetVisible(flag);
      return ApiNone();
    case cProcCoordWindowGet:
      // geometry() leaves out the window's frame, as setGeometry does, so handing this result back
      // to id 141 keeps the window in place.
      return RectTuple(FForm.geometry());
    case cProcCoordWindowSet: {
      std::string rest = AText;
      int v[4];
      for (int& x : v) x = ApiDecimal(TakeNextItem(rest, ","), 0);
      // The text holds edges, not a size: "100,50,900,650" places the window at 100, 50 with 800
      // by 600. A side that is no number reads as 0.
      FForm.setGeometry(v[0], v[1], v[2] - v[0], v[3] - v[1]);
      return ApiNone();
    }
    case cProcCoordDesktop: {
      QRect all;
      // The first union starts from a null rectangle, which adds nothing. Two 1920 by 1080 screens
      // side by side give (0, 0, 3840, 1080).
      for (const QScreen* s : QGuiApplication::screens()) all = all.united(s->geometry());
      return RectTuple(all);
    }
    case cProcCoordMonitor: {
      const QScreen* s = FForm.screen();
      return s ? RectTuple(s->geometry()) : ApiNone();
    }
    default:
      // Ids 144 to 147 stand for screens 0 to 3. With two screens, id 146 means index 2 and gives
      // None, as does any id without a case.
      if (AId >= cProcCoordMonitor0 && AId <= cProcCoordMonitor3) {
        const QList<QScreen*> screens = QGuiApplication::screens();
        const int index = AId - cProcCoordMonitor0;
        return index < screens.size() ? RectTuple(screens[index]->geometry()) : ApiNone();
      }
      return ApiNone();
  }
}

}  // namespace palimpa
