// The main window's translation: the Translations menu, choosing a language
// and applying its file to the menus, panels, toolbar hints, message texts
// and the dialogs that stay alive. Texts are replaced in memory only, so
// going back to English takes a restart. The file is read once for each
// localisation and handed to everything it reaches.
#include <QAction>
#include <QMenu>

#include "app/dialogs/charmap_form.h"
#include "app/dialogs/find_form.h"
#include "app/dialogs/goto_form.h"
#include "app/settings/app_paths.h"
#include "app/settings/message_texts.h"
#include "app/settings/settings_unit.h"
#include "app/window/code_tree_panel.h"
#include "app/window/main_menus.h"
#include "app/window/main_status_bar.h"
#include "app/window/main_toolbar.h"
#include "app/window/main_window.h"
#include "app/window/panel_area.h"
#include "app/window/plugin_hook.h"
#include "app/window/translation.h"
#include "app/window/window_panels.h"
#include "editor/folding.h"
#include "platform/base/ascii_text.h"
#include "platform/base/message_box.h"
#include "text/utf_convert.h"
#include "widgets/buttons.h"

namespace palimpa {

namespace {

constexpr const char* kEnglishItem = "English (built-in)";
constexpr const char* kRestartMessage = "Built-in translation will be used after app restart";

QString Q(const std::string& AText) { return QString::fromStdString(AText); }

// A global text of the editor control from a key (captions: taken as typed).
void LocalizeEditorText(std::u16string& AText, const TIniFile& AIni, std::string_view ASection, std::string_view AKey) {
  if (AIni.ValueExists(ASection, AKey)) AText = Utf8ToUtf16(AIni.ReadString(ASection, AKey, ""));
}

}  // namespace

void TfmMain::UpdateMenuLangs() {
  if (QMenu* M = FMenus->Menu("mnuLang")) UpdateMenuLangs(*M);
  // A copy a plug-in placed elsewhere is filled again too.
  if (FMenus->OnMenuRefilled) FMenus->OnMenuRefilled("mnuLang");
}

void TfmMain::UpdateMenuLangs(QMenu& AMenu) {
  AMenu.clear();
  FLangFiles = ListLanguageFiles(GetAppPath(cPathLang));
  const std::string& lang = AppLanguageName();
  auto add = [&](const QString& ACaption, int ATag, bool AChecked) {
    QAction* A = AMenu.addAction(ACaption);
    A->setData(ATag);
    A->setCheckable(true);
    A->setChecked(AChecked);
    // Later: the click rebuilds this menu, which frees the item.
    connect(
        A, &QAction::triggered, this, [this, ATag] { DoLangMenuClick(ATag); }, Qt::QueuedConnection);
  };
  add(kEnglishItem, -1, lang.empty());
  for (int i = 0; i < int(FLangFiles.size()); ++i) {
    const QString caption = Q(FLangFiles[size_t(i)]);
    bool taken = false;
    for (const QAction* A : AMenu.actions()) taken = taken || A->text() == caption;
    if (!taken) add(caption, i, SameTextAscii(FLangFiles[size_t(i)], lang));
  }
}

void TfmMain::DoLangMenuClick(int ATag) {
  if (ATag < 0) {
    // The texts on screen stay translated until the program starts again.
    AppLanguageName().clear();
    UpdateMenuLangs();
    MsgBox(kRestartMessage, cMbOk | cMbIconInfo);
    return;
  }
  if (ATag >= int(FLangFiles.size())) return;
  AppLanguageName() = FLangFiles[size_t(ATag)];
  UpdateMenuLangs();
  DoLocalize();
}

void TfmMain::SetLanguageFromHistory(const std::string& AName) {
  AppLanguageName() = ResolveLanguageName(GetAppPath(cPathLang), AName);
  UpdateMenuLangs();
  if (!AppLanguageName().empty()) DoLocalize();
}

void TfmMain::DoLocalize() {
  TIniFile ini;
  if (!LoadCurrentTranslation(ini)) return;
  TMainMenus& menus = *FMenus;
  auto findItem = [this](const std::string& AName) -> QAction* {
    if (QAction* A = FMenus->Item(AName)) return A;
    return findChild<QAction*>(QString::fromStdString(AName));
  };
  // Every key of a section the table names: message texts and menu items.
  auto section = [&](std::string_view ASection) {
    for (const TTranslationKey& K : TranslationKeys()) {
      if (K.Section != ASection) continue;
      if (*K.TextName)
        LocalizeMessageText(ini, K.Section, K.Key, K.TextName);
      else if (QAction* A = *K.Item ? findItem(K.Item) : nullptr)
        LocalizeMenuItem(ini, A, K.Section, K.Key);
      else if (*K.Item) {
        // Popup items of our own menus: the editors' text menu, the code tree's.
        TMenuItem* I = menus.TextItem(K.Item);
        LocalizeMenuItem(ini, I ? I : FPanels->CodeTree().MenuItem(K.Item), K.Section, K.Key);
      }
    }
  };
  auto captionOf = [&](const char* AName) {
    const QAction* A = findItem(AName);
    return A ? TMainMenus::CaptionOf(*A).toStdU16String() : std::u16string();
  };

  // 1. File menu; the encoding menus are rebuilt with the new group names,
  // the line-end items take the new texts.
  section("m_f");
  if (QMenu* M = menus.Menu("mnuFileEnc")) menus.UpdateMenuEnc(*M);
  if (QMenu* M = menus.Popup("PopupEnc")) menus.UpdateMenuEnc(*M);
  const struct {
    const char* Item;
    const std::string& Text;
  } ends[] = {{"mnuFileEndWin", txtEndsWin}, {"mnuFileEndUn", txtEndsUnix}, {"mnuFileEndMac", txtEndsMac},
              {"mnuEndsWin", txtEndsWin},    {"mnuEndsUnix", txtEndsUnix},  {"mnuEndsMac", txtEndsMac}};
  for (const auto& E : ends)
    if (QAction* A = findItem(E.Item)) TMainMenus::SetCaption(*A, Q(E.Text));

  // 2, 3. Edit, Selection, Search (its four find items copied to the
  // toolbar's find drop-down), View, Options, Help.
  section("m_e");
  section("m_se");
  section("m_sr");
  const char* findItems[] = {"mnuFindNext", "mnuFindPrev", "mnuFindWordNext", "mnuFindWordPrev"};
  std::vector<TMenuItem>& dropdown = FToolbar->PopupFind().Items;
  for (size_t i = 0; i < 4 && i < dropdown.size(); ++i) {
    std::u16string caption = captionOf(findItems[i]);
    std::erase(caption, u'&');
    dropdown[i].Caption = caption;
  }
  for (const char* S : {"m_v", "m_o", "m_h"}) section(S);

  // 4. Panels, general words, dialog buttons and toolbar hints; the lexer
  // and recent-files menus are rebuilt with "(none)" and "Clear list".
  const struct {
    TPanelArea* Area;
    int Index;
    const char* Key;
    const char* English;
  } tabs[] = {{&FPanels->Bottom(), TWindowPanels::cTabConsole, "t_con", "Console"},
              {&FPanels->Bottom(), TWindowPanels::cTabOutput, "t_out", "Output"},
              {&FPanels->Bottom(), TWindowPanels::cTabValidate, "t_val", "Validate"},
              {&FPanels->Side(), 0, "t_tre", "Tree"}};
  for (const auto& T : tabs) SetStripTabCaption(T.Area->Tabs(), T.Index, ini.ReadString("ui", T.Key, T.English));
  if (!AppPanels[0].IsFree()) AppPanels[0].Caption = ini.ReadString("ui", "t_tre", "Tree");
  LocalizeEditorText(MsgEditorWait, ini, "ui", "ed_w");
  LocalizeEditorText(MsgScrollHintLine, ini, "ui", "line");
  section("ui");
  if (QMenu* M = menus.Popup("PopupLex")) menus.UpdateMenuLexersOf(*M);
  if (QMenu* M = menus.Menu("mnuLexers")) menus.UpdateMenuLexersOf(*M);
  if (menus.OnMenuRefilled) menus.OnMenuRefilled("mnuLexers");
  menus.UpdateMenuRecents(nullptr);
  TMainToolbar& bar = *FToolbar;
  // A hint the file leaves out is cleared.
  const std::pair<const char*, const char16_t*> hints[] = {
      {"tb_new", u"f_new"}, {"tb_op", u"f_open"}, {"tb_sav", u"f_save"}, {"tb_find", u"find"}, {"tb_go", u"goto"}};
  for (const auto& [key, id] : hints) bar.LocalizeToolbarHint(id, Utf8ToUtf16(ini.ReadString("ui", key, "")));
  bar.LocalizeToolbarHint(u"e_cut", Utf8ToUtf16(txtEditCut));
  bar.LocalizeToolbarHint(u"e_copy", Utf8ToUtf16(txtEditCopy));
  bar.LocalizeToolbarHint(u"e_paste", Utf8ToUtf16(txtEditPaste));
  bar.LocalizeToolbarHint(u"e_undo", Utf8ToUtf16(txtEditUndo));
  bar.LocalizeToolbarHint(u"e_redo", Utf8ToUtf16(txtEditRedo));
  bar.LocalizeToolbarHint(u"unpri", captionOf("mnuViewUnpri"));
  bar.LocalizeToolbarHint(u"p_side", captionOf("mnuViewSide"));
  bar.LocalizeToolbarHint(u"p_btm", captionOf("mnuViewBottom"));
  bar.LocalizeToolbarHint(u"map", captionOf("mnuViewMinimap"));

  // 5. The editors' text menu.
  const struct {
    const char* Item;
    const std::string& Text;
  } text[] = {{"mnuTextUndo", txtEditUndo},    {"mnuTextRedo", txtEditRedo},   {"mnuTextCut", txtEditCut},
              {"mnuTextCopy", txtEditCopy},    {"mnuTextPaste", txtEditPaste}, {"mnuTextDelete", txtEditDelete},
              {"mnuTextSel", txtEditSelectAll}};
  for (const auto& T : text)
    if (TMenuItem* I = menus.TextItem(T.Item)) I->Caption = Utf8ToUtf16(T.Text);

  // 6. Context menus: text, console (through the plug-in host, which owns
  // it), tabs, the code tree (whose captions the editors' folding menu
  // shares) and the tab size.
  PopupTab();  // made now, so its items are there to take their texts
  section("ct");
  FPlugins->Localize(ini);
  LocalizeEditorText(MsgFoldAll, ini, "ct", "fld_a");
  LocalizeEditorText(MsgUnfoldAll, ini, "ct", "fld_un");
  LocalizeEditorText(MsgFoldLevel, ini, "ct", "fld_lv");
  const std::string tabSize = ini.ReadString("ct", "tsz", "Tab size:");
  for (int size : {1, 2, 4, 8})
    if (QAction* A = findItem("mnuTabsize" + std::to_string(size)))
      TMainMenus::SetCaption(*A, Q(tabSize + " " + std::to_string(size)));

  // 7. The status bar's Cancel button.
  FStatusBar->ButtonCancel().SetCaption(Utf8ToUtf16(txtButtonCancel));

  // 8. Error, information and confirmation texts.
  for (const char* S : {"se", "si", "sc"}) section(S);

  // 9. The dialogs that live on.
  LocalizeDialogs(ini);

  // 10. The first tab, when it still has its first untitled name.
  if (TEditorFrame* F = GetFrame(0); F && F->TabCaption == "Untitled1") F->SetTabCaption(txtUntitled + "1");
}

void TfmMain::LocalizeDialogs(const TIniFile& AIni) {
  if (FFindForm) FFindForm->Localize(AIni);
  if (FfmGoto) FfmGoto->Localize(AIni);
  // Dialogs made once and kept are localised here too.
  if (FfmCharmaps) FfmCharmaps->Localize(AIni);
}

}  // namespace palimpa
