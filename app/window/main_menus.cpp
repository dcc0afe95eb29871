// The main window's menus.
#include "app/window/main_menus.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <filesystem>

#include "app/documents/editor_frame.h"
#include "app/settings/app_paths.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "app/settings/settings_unit.h"
#include "app/window/app_commands.h"
#include "app/window/frame_encoding.h"
#include "app/window/main_menu_table.h"
#include "app/window/main_window.h"
#include "editor/keymap.h"
#include "lexer/syntax_manager.h"
#include "platform/base/ascii_text.h"
#include "platform/base/keys.h"
#include "platform/base/message_box.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// The caption of an item lives in a property; the shown text adds the
// shortcut after a tab.
constexpr const char* kCaptionProperty = "palimpaCaption";

// All the application's texts and names are UTF-8 in std::string; a menu caption goes through here
// on its way to Qt.
QString Q(const std::string& AText) { return QString::fromStdString(AText); }

// Both menus made from these rows keep the table's order. A group's submenu appears where its
// first row stands, and a separator row goes into the submenu of its own group.
struct TEncodingRow {
  const char* Group;  // "", "eu", "mi", "as"
  const char* Name;   // "-": a separator
};

constexpr TEncodingRow kEncodingRows[] = {
    {"", "UTF-8"},        {"", "UTF-8 with BOM"},
    {"", "UTF-16 LE"},    {"", "UTF-16 LE with BOM"},
    {"", "UTF-16 BE"},    {"", "UTF-16 BE with BOM"},
    {"", "ANSI"},         {"", "-"},
    {"eu", "CP1250"},     {"eu", "CP1251"},
    {"eu", "CP1252"},     {"eu", "CP1253"},
    {"eu", "CP1257"},     {"eu", "-"},
    {"eu", "CP437"},      {"eu", "CP850"},
    {"eu", "CP852"},      {"eu", "CP866"},
    {"eu", "-"},          {"eu", "ISO-8859-1"},
    {"eu", "ISO-8859-2"}, {"eu", "Macintosh"},
    {"mi", "CP1254"},     {"mi", "CP1255"},
    {"mi", "CP1256"},     {"as", "CP874"},
    {"as", "CP932"},      {"as", "CP936"},
    {"as", "CP949"},      {"as", "CP950"},
    {"as", "CP1258"},
};

// Any group other than "eu" and "as" gets the miscellaneous caption, an empty one too, so the
// caller handles top-level rows before asking.
const std::string& GroupCaption(std::string_view AGroup) {
  if (AGroup == "eu") return txtEncGroupEuropean;
  if (AGroup == "as") return txtEncGroupAsian;
  return txtEncGroupMisc;
}

// Looks only at the direct items of the menu and compares the shown text, so two groups with the
// same translated caption would share one submenu.
QMenu* FindSubmenu(QMenu& AMenu, const QString& ACaption) {
  for (QAction* A : AMenu.actions())
    if (A->menu() && A->text() == ACaption) return A->menu();
  return nullptr;
}

// "3.  name  (folder)"
QString RecentCaption(int AIndex, const std::string& AFileName) {
  const std::filesystem::path p(AFileName);
  // Trailing slashes are dropped, but the size test keeps a lone "/", so a file in the root folder
  // still shows its folder.
  std::string folder = p.parent_path().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The index counts from 0 and the shown number from 1: index 2 with "/src/app/main.cpp" gives
  // "3.  main.cpp  (/src/app)". A name without a folder ends in "()".
  return Q(std::to_string(AIndex + 1) + ".  " + p.filename().string() + "  (" + folder + ")");
}

// A band the gutter does not have counts as hidden.
bool BandVisible(const TKwSynEdit& AEd, int ABand) {
  const TKwGutterItem* B = AEd.Gutter.Items(ABand);
  return B && B->Visible;
}

}  // namespace

TMainMenus::TMainMenus(TfmMain& AForm) : FForm(AForm) {
  // The list is the window's (it is saved in history.json with it).
  OnRecentClick = [this](int AIndex) { FForm.MenuRecentsClick(AIndex); };
  OnRecentsClear = [this] { FForm.DoClearRecentFiles(); };
}

TMainMenus::~TMainMenus() = default;

// Items added without the property, such as the tab sizes, have no shortcut part, so their text
// serves as the caption.
QString TMainMenus::CaptionOf(const QAction& AItem) {
  const QVariant v = AItem.property(kCaptionProperty);
  return v.isValid() ? v.toString() : AItem.text();
}

void TMainMenus::SetCaption(QAction& AItem, const QString& ACaption) {
  // The shown text is the caption, then the shortcut text after a tab.
  const QString old = CaptionOf(AItem), text = AItem.text();
  // What follows the old caption is the tab and the key: "Save\tCtrl+S" with the caption "Save"
  // leaves "\tCtrl+S". If the text no longer begins with the old caption, no shortcut is kept
  // until the next binding.
  const QString shortcut = text.startsWith(old) ? text.mid(old.size()) : QString();
  AItem.setProperty(kCaptionProperty, ACaption);
  AItem.setText(ACaption + shortcut);
}

// The maps compare with std::less<>, so a string_view is looked up without building a std::string.
QAction* TMainMenus::Item(std::string_view AName) const {
  auto it = FItems.find(AName);
  return it == FItems.end() ? nullptr : it->second;
}

QMenu* TMainMenus::Menu(std::string_view AName) const {
  auto it = FMenus.find(AName);
  return it == FMenus.end() ? nullptr : it->second;
}

QMenu* TMainMenus::Popup(std::string_view AName) const {
  auto it = FPopups.find(AName);
  return it == FPopups.end() ? nullptr : it->second;
}

// The caption property is set before binding, because BindMenuCommand builds the text from it. The
// name is optional; a name used twice leads to the item added last.
QAction* TMainMenus::AddBound(QMenu& AMenu, const std::string& AName, const QString& ACaption, int ACode) {
  QAction* A = AMenu.addAction(ACaption);
  A->setProperty(kCaptionProperty, ACaption);
  if (!AName.empty()) FItems[AName] = A;
  BindMenuCommand(A, ACode);
  // The code is read from the item's data at the click, not captured, so a later BindMenuCommand
  // with another code changes what the item runs without a new connection.
  connect(A, &QAction::triggered, this, [this, A] { MenuMainClick(A->data().toInt()); });
  return A;
}

// The text is built anew from the stored caption each time, so binding again after a key map
// change replaces the old shortcut instead of adding a second one. A command without a key shows
// the plain caption.
void TMainMenus::BindMenuCommand(QAction* AItem, int ACode) {
  if (!AItem) return;
  AItem->setData(ACode);
  const TShortCut key = AppKeymap.GetShortcutFromCommand(ACode);
  QString text = CaptionOf(*AItem);
  // Esc never shows on (or would seem to fire) a menu item.
  if (key != scNone && key != VK_ESCAPE) text += "\t" + Q(ShortCutToText(key));
  AItem->setText(text);
}

void TMainMenus::Build(QMenuBar& ABar) {
  // A parent is found only if its row came earlier, so the table must list a submenu before its
  // contents. A plain item whose parent is not found is left out, while such a submenu lands in
  // the menu bar.
  for (const TMainMenuItemDef& D : MainMenuItems()) {
    const QString caption = QString::fromUtf8(D.Caption);
    QMenu* parent = *D.Parent ? Menu(D.Parent) : nullptr;
    if (std::string_view(D.Name) == "-") {
      if (parent) parent->addSeparator();
      continue;
    }
    if (D.Submenu) {
      QMenu* M = parent ? parent->addMenu(caption) : ABar.addMenu(caption);
      M->menuAction()->setProperty(kCaptionProperty, caption);
      FMenus[D.Name] = M;
      // The submenu's own item is registered under the same name, so Item can enable or rename a
      // whole submenu, as UpdateMenuEnabled does with "mnuFileEnc".
      FItems[D.Name] = M->menuAction();
      continue;
    }
    if (parent) AddBound(*parent, D.Name, caption, D.Code);
  }
  // States are worked out when a menu opens rather than after each change. File and Edit share one
  // update, since both depend on the current tab being a text that may change.
  connect(Menu("mnuView"), &QMenu::aboutToShow, this, [this] { UpdateMenuChecks(); });
  connect(Menu("mnuEdit"), &QMenu::aboutToShow, this, [this] { UpdateMenuEnabled(); });
  connect(Menu("mnuFile"), &QMenu::aboutToShow, this, [this] { UpdateMenuEnabled(); });
  // Each of these names must be in the item table, because the result of Item is used without a
  // null check. The names match those UpdateMenuChecks sets, apart from that a mark needs the item
  // to be checkable first.
  for (const char* name : {"mnuViewWrap",
                           "mnuViewNums",
                           "mnuViewFold",
                           "mnuViewRuler",
                           "mnuViewMinimap",
                           "mnuViewSplitDo",
                           "mnuViewSplitHorz",
                           "mnuViewUnpriShow",
                           "mnuViewUnpriSpaces",
                           "mnuViewUnpriEnds",
                           "mnuViewUnpriEndsDet",
                           "mnuViewToolbar",
                           "mnuViewStatus",
                           "mnuViewSide",
                           "mnuViewBottom",
                           "mnuViewFullscr",
                           "mnuGr1",
                           "mnuGr2V",
                           "mnuGr2H",
                           "mnuGr3V",
                           "mnuGr3H",
                           "mnuGr1p2V",
                           "mnuGr1p2H",
                           "mnuGr4V",
                           "mnuGr4H",
                           "mnuGr4G",
                           "mnuGr6"})
    Item(name)->setCheckable(true);

  // These menus have no Qt parent, so FOwnedPopups owns them. The maps and lambdas keep plain
  // pointers, which stay good as the vector grows because the menus themselves are not moved.
  auto popup = [this](const char* AName) {
    FOwnedPopups.push_back(std::make_unique<QMenu>());
    FPopups[AName] = FOwnedPopups.back().get();
    return FOwnedPopups.back().get();
  };
  QMenu* ends = popup("PopupEnds");
  AddBound(*ends, "mnuEndsWin", Q(txtEndsWin), cmd_ChangeLineEndsWin);
  AddBound(*ends, "mnuEndsUnix", Q(txtEndsUnix), cmd_ChangeLineEndsUnix);
  AddBound(*ends, "mnuEndsMac", Q(txtEndsMac), cmd_ChangeLineEndsMac);
  UpdateMenuEnc(*popup("PopupEnc"));
  UpdateMenuEnc(*Menu("mnuFileEnc"));
  // Stays empty here; UpdateMenuLexers fills it together with "mnuLexers" in the menu bar.
  popup("PopupLex");
  QMenu* tabs = popup("PopupTabSize");
  for (int size : {1, 2, 4, 8}) {
    QAction* A = tabs->addAction("Tab size: " + QString::number(size));
    // The names come out as "mnuTabsize1" to "mnuTabsize8". These items carry no command code, so
    // their data reads as 0 and BindMainMenuCommands passes over them.
    FItems["mnuTabsize" + std::to_string(size)] = A;
    connect(A, &QAction::triggered, this, [this, size] { SetTabSize(size); });
  }
  tabs->addSeparator();
  QAction* spaces = tabs->addAction("Use spaces");
  spaces->setCheckable(true);
  FItems["mnuTabsizeSpace"] = spaces;
  // Qt toggles the check mark before it sends the signal, so AOn is the new state.
  connect(spaces, &QAction::triggered, this, [this](bool AOn) { SetTabSize(AOn ? -1 : -2); });
  // The setting belongs to the editor, not to the menu, so the mark is read again from the current
  // tab at each opening.
  connect(tabs, &QMenu::aboutToShow, this, [this, spaces] {
    if (TEditorFrame* F = FForm.CurrentFrame()) spaces->setChecked(F->Editor().OptTabSpaces);
  });
  // With null no file is added; this only gives the recent-files menus their first contents.
  UpdateMenuRecents(nullptr);

  struct TTextItem {
    const char* Name;
    const std::string* Caption;
    int Code;
  };
  static const std::string kGotoDef = "Go to definition", kOpenUrl = "Open link", kLine = "-";
  // The editors' menu is a TPopupMenu and not a QMenu, so AddBound cannot build it. The names go
  // into a list of their own, at the same index as the item.
  const TTextItem text[] = {
      {"mnuTextUndo", &txtEditUndo, 131307},
      {"mnuTextRedo", &txtEditRedo, 131308},
      {"-", &kLine, 0},
      {"mnuTextCut", &txtEditCut, 1008},
      {"mnuTextCopy", &txtEditCopy, 1006},
      {"mnuTextPaste", &txtEditPaste, 1000},
      {"mnuTextDelete", &txtEditDelete, 170},
      {"-", &kLine, 0},
      {"mnuTextSel", &txtEditSelectAll, 655620},
      {"-", &kLine, 0},
      {"mnuTextGotoDef", &kGotoDef, 2696},
      {"mnuTextOpenUrl", &kOpenUrl, 2808},
  };
  for (const TTextItem& T : text) {
    TMenuItem item;
    item.Caption = Utf8ToUtf16(*T.Caption);
    item.Tag = T.Code;
    // A separator has code 0 and gets no click. The handler reads the code from the item's Tag, so
    // one handler serves all commands.
    if (T.Code) item.OnClick = [this](TPopupMenu&, const TMenuItem& AItem) { MenuMainClick(AItem.Tag); };
    FPopupText.Items.push_back(std::move(item));
    FPopupTextNames.push_back(T.Name);
  }
  FPopupText.OnPopup = [this](TPopupMenu&) { PopupTextPopup(); };
}

// The pointer leads into the item vector and is good only until the items are replaced, as by
// SetPopupTextItems. For a name used more than once, such as "-", the first item is returned.
TMenuItem* TMainMenus::TextItem(std::string_view AName) {
  for (size_t i = 0; i < FPopupTextNames.size(); ++i)
    if (FPopupTextNames[i] == AName) return &FPopupText.Items[i];
  return nullptr;
}

void TMainMenus::SetPopupTextItems(std::vector<TMenuItem> AItems, std::vector<std::string> ANames) {
  // This has to come before the items are moved away, while their count can still be read. Twelve
  // items with ten names get two empty names, and surplus names are cut, so an index found by
  // TextItem is within the items.
  ANames.resize(AItems.size());
  FPopupText.Items = std::move(AItems);
  FPopupTextNames = std::move(ANames);
}

// Shortcut texts are read from the key map here, at each opening, so this menu needs no part in
// BindMainMenuCommands.
void TMainMenus::PopupTextPopup() {
  for (TMenuItem& item : FPopupText.Items) {
    // Separators and items without a positive code keep the shortcut text they came with.
    if (item.Tag <= 0) continue;
    const TShortCut key = AppKeymap.GetShortcutFromCommand(item.Tag);
    item.ShortCutText = key != scNone && key != VK_ESCAPE ? Utf8ToUtf16(ShortCutToText(key)) : u"";
  }
  TEditorFrame* F = FForm.CurrentFrame();
  TKwSynEdit* E = F && F->IsText() ? &F->Editor() : nullptr;
  // Reset first, so that a tab without a text editor reports no position instead of the one from
  // an earlier opening.
  FPopupTextPos = {-1, -1};
  bool link = false;
  if (E && E->Host()) {
    const QPoint at = QCursor::pos();
    TKwPosDetails details;
    // The mouse position is in screen coordinates and must become client coordinates of the editor
    // before it can be turned into a text position. The link test uses that position, not the
    // caret.
    FPopupTextPos = E->ClientPosToCaretPos(E->Host()->ScreenToClient({at.x(), at.y()}), details);
    link = !E->GetLinkAtPos(FPopupTextPos.X, FPopupTextPos.Y).empty();
  }
  const TEditItemStates on = EditItemStates(F, FForm.Clipboard());
  auto enable = [this](const char* AName, bool AOn) {
    // The menu may have been reshaped without this item; then there is nothing to enable.
    if (TMenuItem* I = TextItem(AName)) I->Enabled = AOn;
  };
  enable("mnuTextCut", on.Cut);
  enable("mnuTextPaste", on.Paste);
  enable("mnuTextDelete", on.Delete);
  enable("mnuTextUndo", on.Undo);
  enable("mnuTextRedo", on.Redo);
  enable("mnuTextOpenUrl", link);
}

// Run after the key map was read again. Submenus and items without a positive code are skipped,
// since they have no key to show.
void TMainMenus::BindMainMenuCommands() {
  for (auto& [name, A] : FItems)
    if (!A->menu() && A->data().toInt() > 0) BindMenuCommand(A, A->data().toInt());
}

void TMainMenus::MenuMainClick(int ACode) {
  TEditorFrame* F = FForm.CurrentFrame();
  if (!F) return;
  auto focused_of = [](const TKwSynEdit& E) { return E.Host() && E.Host()->Focused(); };
  // A split tab has two editors and either may hold the focus; the command then goes to the one
  // Editor() returns.
  const bool focused = focused_of(*F->Ed1) || focused_of(*F->Ed2);
  // Editor commands from a menu need a focused editor (flag bits included:
  // select all is 655620).
  if (!focused && IsEditorCommandCode(ACode) && ACode > 0) return;
  // The frame pointer must not be used after this call, which is why the current frame is asked
  // for again below. With no tab left, only the status bar is updated.
  F->Editor().DoCommand(ACode, u"");
  // The command may have closed the tab.
  if (TEditorFrame* C = FForm.CurrentFrame()) FForm.UpdateFrame(*C, false);
  FForm.UpdateStatus();
}

// Without a text tab the marks stay as they were at the last opening.
void TMainMenus::UpdateMenuChecks() {
  TEditorFrame* F = FForm.CurrentFrame();
  if (!F || !F->IsText()) return;
  TKwSynEdit& E = F->Editor();
  auto check = [this](const char* AName, bool AOn) {
    // setChecked does not send triggered, the signal the commands hang on, so bringing a mark up
    // to date never runs the command.
    if (QAction* A = Item(AName)) A->setChecked(AOn);
  };
  check("mnuViewWrap", E.OptWrapMode() != cWrapOff);
  check("mnuViewNums", BandVisible(E, GutterBandNumbers));
  check("mnuViewFold", BandVisible(E, GutterBandFolding));
  check("mnuViewRuler", E.OptRulerVisible);
  check("mnuViewMinimap", E.OptMinimapVisible());
  check("mnuViewSplitDo", F->Splitted());
  check("mnuViewSplitHorz", F->SplitHorz());
  check("mnuViewUnpriShow", E.OptUnprintedVisible);
  check("mnuViewUnpriSpaces", E.OptUnprintedSpaces);
  check("mnuViewUnpriEnds", E.OptUnprintedEnds);
  check("mnuViewUnpriEndsDet", E.OptUnprintedEndsDetails);
  check("mnuViewToolbar", FForm.GetShowToolbar());
  check("mnuViewStatus", FForm.GetShowStatus());
  check("mnuViewSide", FForm.GetShowSidePanel());
  check("mnuViewBottom", FForm.GetShowBottom());
  check("mnuViewFullscr", FForm.FullScreen());
  const char* groups[] = {"mnuGr1",    "mnuGr2V", "mnuGr2H", "mnuGr3V", "mnuGr3H", "mnuGr1p2V",
                          "mnuGr1p2H", "mnuGr4V", "mnuGr4H", "mnuGr4G", "mnuGr6"};
  // The order of the names is the rule here: the name at index m stands for mode m + 1, so
  // "mnuGr1" is checked in mode 1 and "mnuGr6", at index 10, in mode 11.
  for (int m = 0; m < 11; ++m) check(groups[m], FForm.Groups().Mode() == m + 1);
}

// The states narrow step by step. No text tab leaves all of them false, a read-only text sets Text
// alone, and a text that may change adds the rest. Cut does not look at the selection, so callers
// also use it to mean "may be changed"; Delete does need a selection. A null clipboard just leaves
// Paste off.
TEditItemStates EditItemStates(const TEditorFrame* AFrame, const TClipboard* AClipboard) {
  TEditItemStates r;
  const TKwSynEdit* E = AFrame && AFrame->IsText() ? &AFrame->Editor() : nullptr;
  if (!E) return r;
  r.Text = true;
  if (E->ReadOnly()) return r;
  r.Cut = true;
  r.Paste = AClipboard && AClipboard->HasText();
  r.Delete = E->Carets.IsSelection();
  r.Undo = E->GetUndoCount() > 0;
  r.Redo = E->GetRedoCount() > 0;
  return r;
}

void TMainMenus::UpdateMenuEnabled() {
  const TEditItemStates on = EditItemStates(FForm.CurrentFrame(), FForm.Clipboard());
  auto enable = [this](const char* AName, bool AOn) {
    if (QAction* A = Item(AName)) A->setEnabled(AOn);
  };
  enable("mnuEditCut", on.Cut);
  enable("mnuEditPaste", on.Paste);
  enable("mnuEditDel", on.Delete);
  enable("mnuEditUndo", on.Undo);
  enable("mnuEditRedo", on.Redo);
  // What needs a file on disk, a text, or a text that may change.
  const TEditorFrame* F = FForm.CurrentFrame();
  // A new tab that was not saved yet has an empty file name, so there is nothing to reopen or
  // delete.
  const bool named = F && F->IsText() && !F->FileName.empty();
  enable("mnuFileReopen", named);
  enable("mnuFileCloseDel", named);
  enable("mnuFileEnc", on.Text);
  // Changing line ends edits the text, so it needs more than the encoding item above: on.Cut is
  // false for a read-only text.
  enable("mnuFileEnds", on.Cut);
  enable("mnuFileHtml", on.Text);
  // Copying leaves the text as it is and stays possible when read-only; the other three submenus
  // change it.
  for (const char* sub : {"mnuEditCopySub", "mnuEditLineOp", "mnuEditIndentSub", "mnuCaseSub"})
    enable(sub, sub == std::string_view("mnuEditCopySub") ? on.Text : on.Cut);
}

const std::vector<std::string>& TMainMenus::ListRecents() const { return FForm.RecentFiles(); }

void TMainMenus::UpdateMenuRecents(TEditorFrame* AFrame) {
  // The window adds the file and calls back to rebuild.
  if (AFrame) {
    FForm.FrameAddRecent(*AFrame);
    return;
  }
  // The submenu and the toolbar's copy are filled from the same list in the same order, so an
  // index means the same file in both.
  const std::vector<std::string>& recents = ListRecents();

  if (QMenu* M = Menu("mnuFileOpenSub")) FillMenuRecents(*M);
  FPopupRecents.Items.clear();
  for (int i = 0; i < int(recents.size()); ++i) {
    TMenuItem item;
    item.Caption = RecentCaption(i, recents[size_t(i)]).toStdU16String();
    item.Tag = i;
    // The handler is looked up at the click, so one assigned to OnRecentClick after the menu was
    // built takes effect.
    item.OnClick = [this](TPopupMenu&, const TMenuItem& AItem) { OnRecentClick(AItem.Tag); };
    FPopupRecents.Items.push_back(std::move(item));
  }
  // The separator and the clearing item are added for an empty list too.
  TMenuItem line;
  line.Caption = u"-";
  FPopupRecents.Items.push_back(std::move(line));
  TMenuItem item;
  item.Caption = Utf8ToUtf16(txtClearList);
  item.OnClick = [this](TPopupMenu&, const TMenuItem&) { OnRecentsClear(); };
  FPopupRecents.Items.push_back(std::move(item));
  // Told last, when both menus are complete, so a listener that fills its own copy sees the
  // finished state.
  if (OnMenuRefilled) OnMenuRefilled("mnuFileOpenSub");
}

void TMainMenus::FillMenuRecents(QMenu& AMenu) {
  const std::vector<std::string>& recents = ListRecents();
  AMenu.clear();
  for (int i = 0; i < int(recents.size()); ++i) {
    QAction* A = AMenu.addAction(RecentCaption(i, recents[size_t(i)]));
    A->setData(i);
    // The item remembers the index and not the file name, so the menu has to be filled again
    // whenever the list changes.
    connect(A, &QAction::triggered, this, [this, i] { OnRecentClick(i); });
  }
  AMenu.addSeparator();
  QAction* clear = AMenu.addAction(Q(txtClearList));
  connect(clear, &QAction::triggered, this, [this] { OnRecentsClear(); });
}

// One pass over the table fills both submenus: each row is added to "Reload as" and to "Convert
// to", and the two items differ only in the flag given to SetFrameEncoding.
void TMainMenus::UpdateMenuEnc(QMenu& AMenu) {
  AMenu.clear();
  QMenu* reload = AMenu.addMenu(Q(txtReloadAs));
  reload->menuAction()->setStatusTip("enc_reload");
  QMenu* convert = AMenu.addMenu(Q(txtConvertTo));
  convert->menuAction()->setStatusTip("enc_noreload");
  for (const TEncodingRow& R : kEncodingRows) {
    for (QMenu* top : {reload, convert}) {
      QMenu* M = top;
      if (*R.Group) {
        const QString group = Q(GroupCaption(R.Group));
        // The first row of a group creates its submenu and later rows find it: "CP1250" makes the
        // European one, "CP1251" is added to it. Rows without a group stay directly in the top
        // submenu.
        M = FindSubmenu(*top, group);
        if (!M) M = top->addMenu(group);
      }
      if (std::string_view(R.Name) == "-") {
        M->addSeparator();
        continue;
      }
      QAction* A = M->addAction(R.Name);
      const bool withReload = top == reload;
      const std::string name = R.Name;
      // The tab is looked up at the click, since the menu outlives the tab that was current when
      // it was filled.
      connect(A, &QAction::triggered, this, [this, name, withReload] {
        TEditorFrame* F = FForm.CurrentFrame();
        if (!F) return;
        FForm.SetStatusMessage(SetFrameEncoding(*F, name, withReload));
        FForm.UpdateStatus();
      });
    }
  }
}

void TMainMenus::SetPluginKeymapItems(std::vector<TKeymapDynamicItem> AItems) {
  // Stored before the rebuild, which reads the entries from this member. Later lexer rebuilds use
  // the same list again.
  FPluginKeymapItems = std::move(AItems);
  UpdateMenuLexers();
}

void TMainMenus::UpdateMenuLexers() {
  // The order matters: the new entries come without keys, so the key files must be read after
  // this, and the reading is forced because the lexer itself may be unchanged.
  UpdateKeymapDynamicItems(AppKeymap, FForm.Lexers(), FPluginKeymapItems);
  const TEditorFrame* F = FForm.CurrentFrame();
  LoadKeymapFor(F ? F->GetLexerName() : std::string(), true);
  if (QMenu* M = Popup("PopupLex")) UpdateMenuLexersOf(*M);
  if (QMenu* M = Menu("mnuLexers")) UpdateMenuLexersOf(*M);
  if (OnMenuRefilled) OnMenuRefilled("mnuLexers");
}

// Called with an empty name for no lexer, which counts as having no key file.
void TMainMenus::LoadKeymapFor(const std::string& ALexer, bool AForce) {
  std::error_code ec;
  const bool hasFile = !ALexer.empty() && std::filesystem::is_regular_file(GetLexerKeysFilename(ALexer), ec);
  // Between two lexers without key files of their own the map stays as
  // keys.json made it: nothing to read.
  if (!AForce && FKeymapLexer && (*FKeymapLexer == ALexer || (!hasFile && !FKeymapLexerHadFile))) {
    FKeymapLexer = ALexer;
    return;
  }
  // The undo list holds what the previous lexer's file replaced, so it is passed along and kept
  // between calls. The menus' shortcut texts are renewed below, after the map is final.
  LoadKeymap(AppKeymap, FKeymapUndo, ALexer);
  FKeymapLexer = ALexer;
  FKeymapLexerHadFile = hasFile;
  BindMainMenuCommands();
}

void TMainMenus::UpdateMenuLexersOf(QMenu& AMenu) {
  FillLexerMenu(AMenu, FForm.Lexers(), AppUiOps.ui_lexers_grouped, [this](TvdSyntAnalyzer* L) { MenuLexerClick(L); });
}

void TMainMenus::FillLexerMenu(QMenu& AMenu, const TvdSyntaxManager* ALexers, bool AGrouped,
                               const std::function<void(TvdSyntAnalyzer*)>& AClick) {
  AMenu.clear();
  QAction* none = AMenu.addAction(Q(txtNoneItem));
  // The connections belong to the menu they fill and hold their own copy of AClick, so the
  // caller's function need not outlive this call. Null stands for no lexer.
  QObject::connect(none, &QAction::triggered, &AMenu, [AClick] { AClick(nullptr); });
  if (!ALexers) return;
  std::vector<TvdSyntAnalyzer*> lexers;
  for (int i = 0; i < ALexers->AnalyzerCount(); ++i)
    if (!ALexers->Analyzers(i)->Internal()) lexers.push_back(ALexers->Analyzers(i));
  // Names sort without regard to ASCII case, so "c" and "C" share a group.
  std::stable_sort(lexers.begin(), lexers.end(), [](TvdSyntAnalyzer* A, TvdSyntAnalyzer* B) {
    // Names equal but for case are then ordered by their exact bytes, so "C" comes before "c"
    // whatever order the library lists them in.
    const std::string a = AsciiLowerCase(A->LexerName()), b = AsciiLowerCase(B->LexerName());
    return a != b ? a < b : A->LexerName() < B->LexerName();
  });
  QMenu* group = nullptr;
  QString letter;
  for (TvdSyntAnalyzer* L : lexers) {
    const QString name = Q(L->LexerName());
    QMenu* target = &AMenu;
    if (AGrouped && !name.isEmpty()) {
      // A new submenu whenever the upper-cased first letter changes.
      const QString first = name.left(1).toUpper();
      // Works because the names are already sorted: "Bash", "batch" and "C" give a submenu B with
      // two items, then a submenu C.
      if (!group || first != letter) {
        group = AMenu.addMenu(first);
        letter = first;
      }
      target = group;
    }
    QAction* A = target->addAction(name);
    // The item keeps a plain pointer to the analyzer, so the menu must be filled again when the
    // library's analyzers change.
    QObject::connect(A, &QAction::triggered, &AMenu, [AClick, L] { AClick(L); });
  }
}

// A null lexer comes from the "(none)" item and is passed on to the frame like any other.
void TMainMenus::MenuLexerClick(TvdSyntAnalyzer* ALexer) {
  TEditorFrame* F = FForm.CurrentFrame();
  if (!F || !F->IsText()) return;
  F->SetLexer(ALexer);
  FForm.UpdateFrame(*F, false);
  FForm.UpdateStatus();
}

void TMainMenus::SetTabSize(int AValue) {
  TEditorFrame* F = FForm.CurrentFrame();
  if (!F || !F->IsText()) return;
  TKwSynEdit& E = F->Editor();
  // One argument carries two settings: 4 sets the size and leaves the spaces option alone, -1 and
  // -2 switch only that option. Other values, such as 0 or 21, change neither.
  if (AValue >= 1 && AValue <= 20) E.SetOptTabSize(AValue);
  if (AValue == -1) E.OptTabSpaces = true;
  if (AValue == -2) E.OptTabSpaces = false;
  FForm.UpdateFrame(*F, false);
  FForm.UpdateStatus();
}

}  // namespace palimpa
