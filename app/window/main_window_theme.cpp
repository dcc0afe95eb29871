// The main window's themes: the current UI and syntax theme names, the two
// theme menus built from the themes folder, loading a theme by name,
// pushing the theme's colours into everything the window owns, and the
// colour dialog commands that may save the result as a theme file.
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <filesystem>

#include "app/dialogs/color_setup_form.h"
#include "app/dialogs/find_form.h"
#include "app/dialogs/goto_form.h"
#include "app/settings/app_paths.h"
#include "app/settings/app_theme.h"
#include "app/settings/editor_procs.h"
#include "app/settings/file_helpers.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "app/window/app_commands.h"
#include "app/window/main_menus.h"
#include "app/window/main_status_bar.h"
#include "app/window/main_toolbar.h"
#include "app/window/main_window.h"
#include "app/window/panel_area.h"
#include "app/window/plugin_hook.h"
#include "app/window/theme_apply.h"
#include "app/window/translation.h"
#include "app/window/window_panels.h"
#include "platform/base/file_stat.h"
#include "platform/base/message_box.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/qt_platform.h"
#include "widgets/buttons.h"

namespace palimpa {

namespace {

const char* Extension(bool AIsUi) { return AIsUi ? cThemeUiExtension : cThemeSyntaxExtension; }

std::string ThemeFileName(const std::string& AName, bool AIsUi) {
  return (std::filesystem::path(GetAppPath(cPathThemes)) / (AName + Extension(AIsUi))).string();
}

// Whether the name ends with the theme extension of that kind, in any case
// (as the folder's masks match).
bool HasThemeExtension(const std::string& AName, bool AIsUi) {
  const std::string_view ext = Extension(AIsUi);
  if (AName.size() <= ext.size()) return false;
  for (size_t i = 0; i < ext.size(); ++i) {
    const char c = AName[AName.size() - ext.size() + i];
    if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != ext[i]) return false;
  }
  return true;
}

// The theme name of a theme file: its name without folder and extension.
std::string ThemeNameOfFile(const std::string& AFileName) {
  const std::string name = std::filesystem::path(AFileName).filename().string();
  for (bool ui : {true, false})
    if (HasThemeExtension(name, ui)) return name.substr(0, name.size() - std::string_view(Extension(ui)).size());
  return std::filesystem::path(name).stem().string();
}

// Blanks and control characters off both ends.
std::string TrimControls(const std::string& AText) {
  size_t b = 0, e = AText.size();
  while (b < e && uint8_t(AText[b]) <= ' ') ++b;
  while (e > b && uint8_t(AText[e - 1]) <= ' ') --e;
  return AText.substr(b, e - b);
}

// A name that stays one file inside the themes folder.
bool IsPlainThemeName(const std::string& AName) {
  return AName.find_first_of("/\\") == std::string::npos && AName != "." && AName != "..";
}

// A widget's own background in a colour; its children draw their own.
void SetWidgetColor(QWidget& AWidget, TColor AColor) {
  // A new palette travels down to every child widget: only on a change.
  if (AWidget.autoFillBackground() && AWidget.palette().color(QPalette::Window) == ToQColor(AColor)) return;
  QPalette p = AWidget.palette();
  p.setColor(QPalette::Window, ToQColor(AColor));
  AWidget.setPalette(p);
  AWidget.setAutoFillBackground(true);
}

void SetLabelFontColor(QLabel& ALabel, TColor AColor) {
  QPalette p = ALabel.palette();
  p.setColor(QPalette::WindowText, ToQColor(AColor));
  ALabel.setPalette(p);
}

}  // namespace

bool TfmMain::DoThemeCommand(int ACode) {
  switch (ACode) {
    case cmd_DialogConfigUiTheme:
      DoDialogConfigTheme(true);
      return true;
    case cmd_DialogConfigSyntaxTheme:
      DoDialogConfigTheme(false);
      return true;
    default:
      return false;
  }
}

void TfmMain::SetThemeUi(const std::string& AName) { SetThemeOfKind(true, AName); }

void TfmMain::SetThemeSyntax(const std::string& AName) { SetThemeOfKind(false, AName); }

void TfmMain::SetThemeOfKind(bool AIsUi, const std::string& AName) {
  std::string& current = AIsUi ? ThemeUi : ThemeSyntax;
  if (AName == current) return;
  current = AName;
  if (!AName.empty()) {
    // Only this kind's half of the theme changes.
    ThemeLoadFromFile(ThemeFileName(AName, AIsUi), AppTheme, AIsUi);
  } else {
    ThemeUi.clear();
    ThemeSyntax.clear();
    ThemeInitDefault(AppTheme);
  }
  if (ClearLexerStylesMapCache) ClearLexerStylesMapCache();
  ApplyThemeColors();
}

void TfmMain::UpdateMenuThemes(bool AIsUi) {
  QMenu* menu = FMenus ? FMenus->Menu(AIsUi ? "mnuThemesUI" : "mnuThemesSyntax") : nullptr;
  if (!menu) return;
  menu->clear();
  const std::string& current = AIsUi ? ThemeUi : ThemeSyntax;
  QAction* def = menu->addAction(QString::fromStdString(txtDefaultItem));
  def->setCheckable(true);
  def->setChecked(current.empty());
  connect(def, &QAction::triggered, this, [this, AIsUi] { MenuThemeDefaultClick(AIsUi); });
  std::vector<QString> captions{def->text()};
  RefreshThemeLists();
  const QString currentLower = QString::fromStdString(current).toLower();
  const std::vector<std::string>& files = AIsUi ? ListThemesUi : ListThemesSyntax;
  for (size_t i = 0; i < files.size(); ++i) {
    const QString caption = QString::fromStdString(ThemeNameOfFile(files[i])).toLower();
    if (std::find(captions.begin(), captions.end(), caption) != captions.end()) continue;
    captions.push_back(caption);
    QString shown = caption;
    QAction* item = menu->addAction(shown.replace('&', QStringLiteral("&&")));
    item->setData(int(i));
    item->setCheckable(true);
    item->setChecked(!current.empty() && caption == currentLower);
    const int tag = int(i);
    connect(item, &QAction::triggered, this,
            [this, AIsUi, tag] { AIsUi ? MenuThemesUiClick(tag) : MenuThemesSyntaxClick(tag); });
  }
}

void TfmMain::RefreshThemeLists() {
  // Both lists come from one listing, taken again only when files were
  // added, removed or renamed there: the menus are rebuilt on every theme
  // change, which must not read the folder each time.
  const std::string folder = GetAppPath(cPathThemes);
  const TFileStat st = StatFile(folder);
  const int64_t stamp = st.Exists ? st.ModifiedNs : 0;
  if (stamp == FThemesFolderStamp) return;
  FThemesFolderStamp = stamp;
  ListThemesUi.clear();
  ListThemesSyntax.clear();
  if (!st.Exists) return;
  std::vector<std::string> all;
  FindAllFilesInFolder(folder, "*", all);
  for (const std::string& f : all) {
    const std::string name = std::filesystem::path(f).filename().string();
    if (HasThemeExtension(name, true))
      ListThemesUi.push_back(f);
    else if (HasThemeExtension(name, false))
      ListThemesSyntax.push_back(f);
  }
}

void TfmMain::MenuThemeDefaultClick(bool AIsUi) {
  // Either "(default)" clears both names; through the other kind when this
  // one is at the defaults already (setting an unchanged name does nothing).
  const bool thisEmpty = (AIsUi ? ThemeUi : ThemeSyntax).empty();
  if (AIsUi != thisEmpty)
    SetThemeUi("");
  else
    SetThemeSyntax("");
  // The menus show the check where it was when nothing changed.
  UpdateMenuThemes(true);
  UpdateMenuThemes(false);
}

void TfmMain::MenuThemesUiClick(int ATag) {
  if (ATag < 0 || ATag >= int(ListThemesUi.size())) return;
  const std::string name = ThemeNameOfFile(ListThemesUi[size_t(ATag)]);
  // The theme in use already: nothing to load, repaint or ask.
  if (name == ThemeUi) {
    UpdateMenuThemes(true);
    return;
  }
  SetThemeUi(name);
  const bool syntaxToo = std::any_of(ListThemesSyntax.begin(), ListThemesSyntax.end(),
                                     [&](const std::string& F) { return ThemeNameOfFile(F) == name; });
  if (syntaxToo && MsgBox(txtAskApplySyntaxTheme, cMbOkCancel | cMbIconQuestion) == cIdOk) SetThemeSyntax(name);
}

void TfmMain::MenuThemesSyntaxClick(int ATag) {
  if (ATag < 0 || ATag >= int(ListThemesSyntax.size())) return;
  SetThemeSyntax(ThemeNameOfFile(ListThemesSyntax[size_t(ATag)]));
  UpdateMenuThemes(false);
}

void TfmMain::ApplyThemeColors() {
  UpdateMenuThemes(true);
  UpdateMenuThemes(false);
  ApplyThemeToScrollbars();
  ApplyThemeToListbox(FPanels->ListboxOut);
  ApplyThemeToListbox(FPanels->ListboxVal);
  ApplyThemeToBookmarks();
  if (FToolbar) {
    FToolbar->Toolbar().Color = GetAppColor("TabBg");
    FToolbar->Toolbar().Invalidate();
    // The window's own area, not its menu bar: that keeps the platform's
    // colours, its text with them.
    if (QWidget* central = centralWidget()) SetWidgetColor(*central, FToolbar->Toolbar().Color);
  }
  if (FStatusBar) {
    ApplyThemeToStatus(*FStatus, FStatusBar->StatusAlt());
    ApplyThemeToGauge(FStatusBar->Gauge(), FStatus->Font.Color);
  }
  ApplyThemeToButtons();
  ApplyThemeToGroups(*FGroups);
  TKwTabs& bottom = FPanels->Bottom().Tabs();
  ApplyThemeToTabs(bottom);
  FPanels->Side().TakeColorsOf(bottom);
  if (FfmGoto) {
    SetWidgetColor(*FfmGoto, GetAppColor("TabBg"));
    if (FfmGoto->LabelGoto) SetLabelFontColor(*FfmGoto->LabelGoto, GetAppColor("TabFont"));
    EditorApplyTheme(FfmGoto->edInput);
    FfmGoto->edInput.Update();
  }
  if (FFindForm) {
    SetWidgetColor(*FFindForm, GetAppColor("TabBg"));
    if (FFindForm->LabelFind) SetLabelFontColor(*FFindForm->LabelFind, GetAppColor("ListFont"));
    for (TKwSynEdit* E : {static_cast<TKwSynEdit*>(&FFindForm->edFind), static_cast<TKwSynEdit*>(&FFindForm->edRep)}) {
      EditorApplyTheme(*E);
      E->Update();
    }
  }
  ApplyThemeToPanelTables(AppUiOps.ui_tree_show_lines);
  // The console's editors and the list panels plug-ins made.
  FPlugins->ApplyTheme();
  ThemeFrames(true);
  ApplySplitterColors();
  ApplyThemeToCompletion();
  UpdateTabsActiveColor();
}

void TfmMain::ThemeFrames(bool AEditorColors) {
  // Lexers are shared by the frames that show them: each is themed once.
  std::vector<TvdSyntAnalyzer*> themed;
  for (TEditorFrame* F : Frames()) {
    if (TvdSyntAnalyzer* L = F->GetLexer();
        L && FFrameSetup.CheckLexerStylesMap && std::find(themed.begin(), themed.end(), L) == themed.end()) {
      themed.push_back(L);
      FFrameSetup.CheckLexerStylesMap(*L);
    }
    for (TKwSynEdit* E : {static_cast<TKwSynEdit*>(F->Ed1.get()), static_cast<TKwSynEdit*>(F->Ed2.get())}) {
      if (AEditorColors) EditorApplyTheme(*E);
      // Rows coloured before keep their old colours in the row cache.
      E->InvalidateHiliteCache();
      E->Update(false, true);
    }
  }
}

void TfmMain::UpdateTabsActiveColor() {
  const int group = FGroups->PagesIndexOf(&CurrentPages());
  palimpa::UpdateTabsActiveColor(*FGroups, group < 1 ? 1 : group);
}

void TfmMain::FormColorsApply(const TAppTheme& ATheme) {
  AppTheme = CopyTheme(ATheme);
  if (ClearLexerStylesMapCache) ClearLexerStylesMapCache();
  ApplyThemeColors();
}

bool TfmMain::DoDialogColorSetup(TAppTheme& ATheme, bool AIsUi) {
  TfmColorSetup form(FPlatform, this);
  LocalizeFromLanguageFile(form);
  form.ShowPage(AIsUi);
  form.OnApply = [this](TfmColorSetup&, const TAppTheme& T) { FormColorsApply(T); };
  form.ConfigStyle = ConfigLexerStyle;
  form.Theme = CopyTheme(ATheme);
  if (form.exec() != QDialog::Accepted) return false;
  ATheme = std::move(form.Theme);
  if (ClearLexerStylesMapCache) ClearLexerStylesMapCache();
  ThemeFrames(false);
  return true;
}

void TfmMain::DoDialogConfigTheme(bool AIsUi) {
  const std::string name = AIsUi ? ThemeUi : ThemeSyntax;
  if (!DoDialogColorSetup(AppTheme, AIsUi)) return;
  ApplyThemeColors();
  if (MsgBox(txtAskSaveTheme, cMbOkCancel | cMbIconQuestion) != cIdOk) return;
  bool ok = false;
  const QString typed =
      QInputDialog::getText(this, QStringLiteral("Palimpa"), QString::fromStdString(txtThemeNamePrompt),
                            QLineEdit::Normal, QString::fromStdString(name), &ok);
  const std::string answer = TrimControls(ok ? typed.toStdString() : name);
  if (answer.empty()) return;
  // The name becomes a file of the themes folder, never a path elsewhere.
  if (!IsPlainThemeName(answer)) {
    MsgBox(txtErrBadFilename + "\r" + answer, cMbOk | cMbIconError);
    return;
  }
  // A program folder without themes yet gets its folder with the first one.
  std::error_code ec;
  std::filesystem::create_directories(GetAppPath(cPathThemes), ec);
  ThemeSaveToFile(ThemeFileName(answer, AIsUi), AppTheme, AIsUi);
  UpdateMenuThemes(AIsUi);
}

}  // namespace palimpa
