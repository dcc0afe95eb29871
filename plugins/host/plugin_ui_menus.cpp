// Menu items and toolbar buttons made by plug-ins.
#include <charconv>

#include "app/settings/plugin_tables.h"
#include "plugins/host/plugin_ui.h"
#include "text/string_items.h"

namespace palimpa {

namespace {

// The whole text read as a decimal integer (an optional sign, digits).
bool ReadInteger(std::string_view s, int& value) {
  // std::from_chars accepts a minus sign but no plus, so a leading plus is dropped first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Text left over makes the read fail, but value may already be changed: "12a" returns false with
  // 12 stored. Callers that need a default must set it again after a failure.
  return ec == std::errc() && end == s.data() + s.size();
}

struct TSpecialCommand {
  const char* Word;
  TAppMenuSlot Slot;
};
constexpr TSpecialCommand kSpecialCommands[] = {
    {"recents", TAppMenuSlot::mnuFileOpenSub},
    {"themes-ui", TAppMenuSlot::mnuThemesUI},
    {"themes-syntax", TAppMenuSlot::mnuThemesSyntax},
    {"langs", TAppMenuSlot::mnuLang},
    {"plugins", TAppMenuSlot::mnuPlug},
    {"lexers", TAppMenuSlot::mnuLexers},
    {"enc", TAppMenuSlot::mnuFileEnc},
};

// One leading underscore is optional: "_recents" and "recents" find the same entry. The rest must
// match exactly.
const TSpecialCommand* FindSpecialCommand(std::string_view command) {
  if (!command.empty() && command.front() == '_') command.remove_prefix(1);
  for (const TSpecialCommand& s : kSpecialCommands)
    if (command == s.Word) return &s;
  return nullptr;
}

// Which slots clearing a menu forgets.
struct TClearedSlots {
  const char* MenuId;
  std::vector<TAppMenuSlot> Slots;
};
// The table is built on the first call and then shared. Its menu ids are compared with the id text
// given to MenuClear, so they must be spelled the same way.
const std::vector<TClearedSlots>& ClearedSlotTable() {
  using S = TAppMenuSlot;
  static const std::vector<TClearedSlots> table = {
      {"top",
       {S::mnuFileOpenSub, S::mnuFileEnc, S::mnuThemes, S::mnuThemesUI, S::mnuThemesSyntax, S::mnuLang, S::mnuPlug,
        S::mnuLexers}},
      {"top-file", {S::mnuFileOpenSub, S::mnuFileEnc}},
      {"top-view", {S::mnuLexers}},
      {"top-op", {S::mnuThemes, S::mnuThemesUI, S::mnuThemesSyntax, S::mnuLang}},
      {"text",
       {S::mnuTextUndo, S::mnuTextRedo, S::mnuTextCut, S::mnuTextCopy, S::mnuTextPaste, S::mnuTextDelete, S::mnuTextSel,
        S::mnuTextGotoDef, S::mnuTextOpenUrl}},
  };
  return table;
}

// The result is a position in NamedMenus_. SetNamedMenu ignores -1, but the default branch of
// MenuFromApiId indexes with the result directly, so a new kind that reaches that branch needs a
// number here.
int NamedMenuIndex(TApiMenuKind kind) {
  switch (kind) {
    case TApiMenuKind::TopFile:
      return 0;
    case TApiMenuKind::TopEdit:
      return 1;
    case TApiMenuKind::TopSel:
      return 2;
    case TApiMenuKind::TopSr:
      return 3;
    case TApiMenuKind::TopView:
      return 4;
    case TApiMenuKind::TopOp:
      return 5;
    case TApiMenuKind::TopHelp:
      return 6;
    default:
      return -1;
  }
}

// "module,method[,param]": the parameter is everything after the second comma.
void RunPluginCommandText(IPluginUiWindow& window, std::string text) {
  // Each call takes its item off the front of text, so the order matters. "m,f,a,b" gives module
  // "m", method "f" and parameter "a,b".
  const std::string module = TakeNextItem(text, ",");
  const std::string method = TakeNextItem(text, ",");
  window.DoPyCommand(module, method, text);
}

}  // namespace

// NewItem uses Handles_, so that member must stay declared before the two menus.
TPluginUi::TPluginUi(IPluginUiWindow& window, THandleRegistry& handles)
    : Window_(window), Handles_(handles), MainMenu_(NewItem("")), TextMenu_(NewItem("")) {}

TPluginUi::~TPluginUi() = default;

std::unique_ptr<TAppMenuItem> TPluginUi::NewItem(std::string caption) {
  return std::make_unique<TAppMenuItem>(Handles_, std::move(caption));
}

void TPluginUi::SetNamedMenu(TApiMenuKind kind, TAppMenuItem* item) {
  const int index = NamedMenuIndex(kind);
  if (index >= 0) NamedMenus_[index] = item ? item->Handle() : 0;
}

void TPluginUi::SetSlot(TAppMenuSlot slot, TAppMenuItem* item) {
  // The enumerator's value is the array index, so cAppMenuSlotCount must grow with the enum.
  Slots_[static_cast<size_t>(slot)] = item ? item->Handle() : 0;
}

TAppMenuItem* TPluginUi::Slot(TAppMenuSlot slot) const {
  return Handles_.Find<TAppMenuItem>(Slots_[static_cast<size_t>(slot)], THandleKind::MenuItem);
}

TAppMenuItem* TPluginUi::MenuFromApiId(std::string_view id) {
  const TApiMenuId parsed = ParseApiMenuId(id);
  switch (parsed.Kind) {
    case TApiMenuKind::None:
      return nullptr;
    case TApiMenuKind::Item:
      return Handles_.Find<TAppMenuItem>(parsed.Handle, THandleKind::MenuItem);
    case TApiMenuKind::Top:
      return MainMenu_.get();
    case TApiMenuKind::Text:
      return TextMenu_.get();
    case TApiMenuKind::Side:
      return Window_.PanelMenu(true, parsed.Caption);
    case TApiMenuKind::Bottom:
      return Window_.PanelMenu(false, parsed.Caption);
    case TApiMenuKind::ToolMenu:
      // Two buttons with the same command both have an entry here; the first one added is found.
      for (auto& [command, menu] : ToolMenus_)
        if (command == parsed.Caption) return menu.get();
      return nullptr;
    default:
      return Handles_.Find<TAppMenuItem>(NamedMenus_[NamedMenuIndex(parsed.Kind)], THandleKind::MenuItem);
  }
}

// Finds the menu, chooses the item's kind from the command, inserts the item, tells the window,
// and lastly has a special submenu filled. For example, "top-file;recents;Recent;2" inserts
// "Recent" at index 2, records it in the mnuFileOpenSub slot and returns its handle.
std::string TPluginUi::MenuAdd(const std::string& text) {
  std::string rest = text;
  const std::string id = TakeNextItem(rest, ";");
  const std::string command = TakeNextItem(rest, ";");
  std::string caption = TakeNextItem(rest, ";");
  const std::string indexText = TakeNextItem(rest, ";");
  TAppMenuItem* menu = MenuFromApiId(id);
  if (!menu || caption.empty()) return "";

  std::unique_ptr<TAppMenuItem> item = NewItem(std::move(caption));
  int code = 0;
  const TSpecialCommand* special = nullptr;
  // A positive number is a command code. Zero and negative numbers go on to the word table and
  // then to the plug-in command branch.
  if (ReadInteger(command, code) && code > 0) {
    item->Tag = code;
    item->Clickable = true;
    item->ShortcutText = Window_.CommandShortcutText(code);
  } else if ((special = FindSpecialCommand(command))) {
    // The window fills the submenu itself below.
  } else {
    item->Tag = TAppMenuItem::cTagHintCommand;
    item->Hint = command;
    // A command of "0" is still kept as the hint, so MenuEnum lists it, but MenuMainClick ignores
    // the item.
    item->Clickable = command != "0";
  }
  int index = -1;
  // A failed read can leave a partial number in index, as 3 from "3x", so it is set back to -1.
  if (!ReadInteger(indexText, index) || index < 0) index = -1;
  // The menu takes ownership and item is empty from here on; use added instead.
  TAppMenuItem& added = menu->Insert(index, std::move(item));
  Window_.MenuChanged(*menu);
  if (special) {
    // The slot is set before the fill because ShowPluginsMenu finds its menu through the slot and
    // does nothing while it is empty. A later item with the same command word takes the slot over.
    SetSlot(special->Slot, &added);
    Window_.FillSpecialMenu(special->Slot, added);
  }
  return std::to_string(added.Handle());
}

void TPluginUi::ForgetSlotsOfMenu(std::string_view id) {
  for (const TClearedSlots& entry : ClearedSlotTable())
    if (id == entry.MenuId)
      for (TAppMenuSlot slot : entry.Slots) SetSlot(slot, nullptr);
}

void TPluginUi::MenuClear(const std::string& id) {
  TAppMenuItem* menu = MenuFromApiId(id);
  if (!menu) return;
  // Only the children go; the menu itself stays valid for the MenuChanged call below.
  menu->Clear();
  ForgetSlotsOfMenu(id);
  Window_.MenuChanged(*menu);
}

std::string TPluginUi::MenuEnum(const std::string& id) {
  // Must come before the items are read, so that the text menu is listed in its current state. It
  // runs whichever menu is asked for.
  Window_.PopupTextPopup();
  std::string result;
  const TAppMenuItem* menu = MenuFromApiId(id);
  if (!menu) return result;
  for (int i = 0; i < menu->Count(); ++i) {
    const TAppMenuItem& item = menu->Item(i);
    // A positive Tag is written as the command, otherwise the hint. Tag 120 with handle 7 gives
    // "Open|120|7"; a plug-in command gives a line such as "Run|mod,run|8".
    result += item.Caption + "|" + (item.Tag > 0 ? std::to_string(item.Tag) : item.Hint) + "|" +
              std::to_string(item.Handle()) + "\n";
  }
  return result;
}

void TPluginUi::MenuMainClick(const TAppMenuItem& item) {
  if (!item.Clickable) return;
  if (item.Tag > 0)
    Window_.RunCommandCode(item.Tag);
  else if (item.Tag == TAppMenuItem::cTagHintCommand)
    RunPluginCommandText(Window_, item.Hint);
}

namespace {

// Copies the tree depth first. A node with Tag 3 gets the code cmd_FirstPluginCommand + 3; a
// negative Tag leaves the item without a command, and its children are added all the same.
void AddPluginMenuItems(THandleRegistry& handles, TAppMenuItem& menu, const TPluginMenuItem& tree) {
  for (const TPluginMenuItem& node : tree.Items) {
    TAppMenuItem& item = menu.Add(handles, node.Caption);
    if (node.Tag >= 0) {
      item.Tag = cmd_FirstPluginCommand + node.Tag;
      item.Clickable = true;
    }
    AddPluginMenuItems(handles, item, node);
  }
}

}  // namespace

void TPluginUi::ShowPluginsMenu(const TPluginMenuItem& tree) {
  TAppMenuItem* menu = Slot(TAppMenuSlot::mnuPlug);
  if (!menu) return;
  // Clearing first lets this be called again with a new tree without doubling the entries.
  menu->Clear();
  AddPluginMenuItems(Handles_, *menu, tree);
  Window_.MenuChanged(*menu);
}

void TPluginUi::ToolbarAdd(const std::string& text) {
  if (text.empty()) {
    Window_.ToolbarAddSeparator();
    return;
  }
  std::string rest = text;
  TPluginToolbarButton button;
  button.Hint = TakeNextItem(rest, ";");
  // The index is set back to -1 because a failed read such as "5x" may have stored 5.
  if (!ReadInteger(TakeNextItem(rest, ";"), button.ImageIndex)) button.ImageIndex = -1;
  button.DataString = TakeNextItem(rest, ";");
  button.Caption = TakeNextItem(rest, ";");
  if (StartsWithText(button.DataString, "toolmenu:")) {
    std::unique_ptr<TAppMenuItem> menu = NewItem("");
    menu->Add(Handles_, "(" + button.DataString + ")");
    button.DropDownMenu = menu.get();
    // ToolMenus_ owns the menu while the button holds a plain pointer. The pointer stays good when
    // the vector grows, since only the unique_ptr moves and not the menu.
    ToolMenus_.emplace_back(button.DataString, std::move(menu));
  }
  Window_.ToolbarAddButton(button);
}

void TPluginUi::ToolbarButtonClick(const std::string& dataString) {
  int code = 0;
  if (ReadInteger(dataString, code) && code > 0)
    Window_.RunCommandCode(code);
  else
    RunPluginCommandText(Window_, dataString);
  // The refresh follows both kinds of command, after the command call has returned.
  Window_.RefreshCurrentFrame();
}

}  // namespace palimpa
