// The main window's menus: the menu bar built from the item table, every
// item bound to its command (the key shown as text only: the editors' key
// map does all key dispatch), check marks and enabled states brought up to
// date when a menu opens, and the menus built at run time: recent files,
// encodings, lexers, tab size. Items and submenus are found by their names
// ("mnuFileOpenSub"; the editors' text menu items by TextItem), which is
// also how plug-ins reach the submenus they may clear and fill again with
// FillMenuRecents, UpdateMenuEnc and UpdateMenuLexersOf.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/key_files.h"
#include "app/window/keymap_dynamic.h"
#include "platform/base/menu.h"
#include "text/text_types.h"

class QAction;
class QMenu;
class QMenuBar;

namespace palimpa {

class TClipboard;
class TEditorFrame;
class TfmMain;
class TvdSyntAnalyzer;
class TvdSyntaxManager;

// Which editing commands the current tab can take now: the Edit menu, the
// text menu and the toolbar enable their items by it.
struct TEditItemStates {
  bool Text = false;  // a text tab
  bool Cut = false, Paste = false, Delete = false, Undo = false, Redo = false;
};
TEditItemStates EditItemStates(const TEditorFrame* AFrame, const TClipboard* AClipboard);

class TMainMenus final : public QObject {
 public:
  explicit TMainMenus(TfmMain& AForm);
  ~TMainMenus() override;

  // Builds the menu bar's menus and the popup menus once.
  void Build(QMenuBar& ABar);
  // Shortcut texts of every bound item from the application key map.
  void BindMainMenuCommands();

  // An item (a submenu's own item too) or a submenu by name; null for none.
  QAction* Item(std::string_view AName) const;
  QMenu* Menu(std::string_view AName) const;
  // The popup menus: "PopupEnc", "PopupEnds", "PopupLex", "PopupTabSize".
  QMenu* Popup(std::string_view AName) const;
  // The caption without its shortcut text.
  static QString CaptionOf(const QAction& AItem);
  // Gives the item a new caption, keeping its shortcut text.
  static void SetCaption(QAction& AItem, const QString& ACaption);

  // The common click of bound items: editor commands need a focused
  // editor; the current editor runs the code, then the tab repaints and
  // the status bar is updated.
  void MenuMainClick(int ACode);

  // View menu check marks; the enabled states of the editing items and of
  // the File items that need a file or a text (on opening File or Edit).
  void UpdateMenuChecks();
  void UpdateMenuEnabled();

  // ---- The editors' text menu ----
  // The context menu of every document editor; brought up to date each
  // time it opens (PopupTextPopup). Items by name ("mnuTextCut"); null for
  // none.
  TPopupMenu& PopupText() { return FPopupText; }
  TMenuItem* TextItem(std::string_view AName);
  // The names of the text menu's items, parallel to its items ("" for
  // items that have none); replaced together with the items by what
  // reshapes the menu.
  const std::vector<std::string>& PopupTextNames() const { return FPopupTextNames; }
  void SetPopupTextItems(std::vector<TMenuItem> AItems, std::vector<std::string> ANames);
  void PopupTextPopup();
  // The text position the text menu was last opened at.
  TPoint PopupTextPos() const { return FPopupTextPos; }

  // ---- Recent files ----
  // The window's recent files, newest first.
  const std::vector<std::string>& ListRecents() const;
  // Adds the tab's file on top through the window (null: none added) and
  // rebuilds the recent-files menus, the toolbar's one too.
  void UpdateMenuRecents(TEditorFrame* AFrame);
  // Fills a menu with the recent files and "Clear list" (the recent-files
  // submenu, or one a plug-in placed).
  void FillMenuRecents(QMenu& AMenu);
  // The copy of the recent-files menu the toolbar shows.
  TPopupMenu& PopupRecents() { return FPopupRecents; }
  // A recent item chosen (index into ListRecents) and "Clear list".
  std::function<void(int AIndex)> OnRecentClick;
  std::function<void()> OnRecentsClear;

  // ---- Encodings, lexers, tab size ----
  // Rebuilds the "Reload as" and "Convert to" submenus inside AMenu.
  void UpdateMenuEnc(QMenu& AMenu);
  // Rebuilds the key map's lexer and plug-in entries, reads the key files
  // again (keys.json, then the current lexer's), and rebuilds both lexer
  // menus and the shortcut texts.
  void UpdateMenuLexers();
  // The bindings the current lexer's key file replaced.
  TKwKeymapUndoList& KeymapUndo() { return FKeymapUndo; }
  // Reads keys.json and the lexer's key file into the application key map;
  // without AForce nothing when the map already is what they would make it
  // (the same lexer, or neither lexer has a key file).
  void LoadKeymapFor(const std::string& ALexer, bool AForce);
  void UpdateMenuLexersOf(QMenu& AMenu);
  // "(none)" first, then the library's lexers but the internal ones, sorted
  // by name; grouped: in submenus by the upper-cased first letter.
  static void FillLexerMenu(QMenu& AMenu, const TvdSyntaxManager* ALexers, bool AGrouped,
                            const std::function<void(TvdSyntAnalyzer*)>& AClick);
  // The plug-in entries of the key map, kept for the lexer rebuilds.
  void SetPluginKeymapItems(std::vector<TKeymapDynamicItem> AItems);
  const std::vector<TKeymapDynamicItem>& PluginKeymapItems() const { return FPluginKeymapItems; }
  // After the window refilled one of its run-time menus ("mnuFileOpenSub",
  // "mnuLexers"), so copies placed elsewhere are filled again.
  std::function<void(std::string_view AName)> OnMenuRefilled;
  // 1..20 the tab size, -1 spaces on, -2 off; repaint and status.
  void SetTabSize(int AValue);

 private:
  QAction* AddBound(QMenu& AMenu, const std::string& AName, const QString& ACaption, int ACode);
  void BindMenuCommand(QAction* AItem, int ACode);
  void MenuLexerClick(TvdSyntAnalyzer* ALexer);

  TfmMain& FForm;
  std::map<std::string, QAction*, std::less<>> FItems;
  std::map<std::string, QMenu*, std::less<>> FMenus;
  std::map<std::string, QMenu*, std::less<>> FPopups;
  std::vector<std::unique_ptr<QMenu>> FOwnedPopups;
  TPopupMenu FPopupRecents;
  TPopupMenu FPopupText;
  std::vector<std::string> FPopupTextNames;  // parallel to its items
  TPoint FPopupTextPos{-1, -1};
  std::vector<TKeymapDynamicItem> FPluginKeymapItems;
  TKwKeymapUndoList FKeymapUndo;
  std::optional<std::string> FKeymapLexer;  // the lexer the key files were last read for
  bool FKeymapLexerHadFile = false;         // and whether it had a key file
};

}  // namespace palimpa
