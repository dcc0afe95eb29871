// Theme colours into the kit's controls, each assignment naming the id it
// takes.
#include "app/window/theme_apply.h"

#include "app/settings/app_theme.h"
#include "app/settings/settings_unit.h"
#include "editor/completion_popup.h"
#include "editor/scroll_bar.h"
#include "lexer/syntax_format.h"
#include "platform/base/tree_view.h"
#include "widgets/buttons.h"
#include "widgets/gauge.h"
#include "widgets/groups.h"
#include "widgets/listbox.h"
#include "widgets/status.h"
#include "widgets/tabs.h"

namespace palimpa {

namespace {

// The numbered bookmarks 0 to 9.
constexpr int kFirstNumberedBookmark = 240, kLastNumberedBookmark = 249;

// The colour is looked up at each call and the controls keep the value, so the functions below
// must run again after the theme changes.
TColor C(const char* AId) { return GetAppColor(AId); }

}  // namespace

// Styles are held through pointers, so each one is cloned into a new object; later edits to the
// copy's styles then leave ATheme's alone.
TAppTheme CopyTheme(const TAppTheme& ATheme) {
  TAppTheme r;
  r.Colors = ATheme.Colors;
  // Drops any styles a new TAppTheme starts with, so that the copy ends up with the same styles in
  // the same order as the source.
  r.Styles.clear();
  r.Styles.reserve(ATheme.Styles.size());
  for (const auto& style : ATheme.Styles) {
    auto copy = std::make_unique<TvdSyntaxFormat>(nullptr);
    style->AssignTo(*copy);
    copy->SetDisplayName(style->DisplayName());
    r.Styles.push_back(std::move(copy));
  }
  return r;
}

// Sets shared variables and repaints nothing itself. The arrow's border and fill take the
// background's id, so only its sign stands out from the bar.
void ApplyThemeToScrollbars() {
  ScrollColorBG = C("ScrollBack");
  ScrollColorThumbBorder = C("ScrollRect");
  ScrollColorThumbFill = C("ScrollFill");
  ScrollColorArrowBorder = C("ScrollBack");
  ScrollColorArrowFill = C("ScrollBack");
  ScrollColorArrowSign = C("ScrollArrow");
  ScrollColorScrolled = C("ScrollScrolled");
}

// Fills the shared ButtonTheme without repainting any button. The arrows use the tabs' "TabArrow"
// id, so changing that colour affects both.
void ApplyThemeToButtons() {
  ButtonTheme.ColorFont = C("ButtonFont");
  ButtonTheme.ColorFontDisabled = C("ButtonFontDisabled");
  ButtonTheme.ColorBgPassive = C("ButtonBgPassive");
  ButtonTheme.ColorBgOver = C("ButtonBgOver");
  ButtonTheme.ColorBgChecked = C("ButtonBgChecked");
  ButtonTheme.ColorBgDisabled = C("ButtonBgDisabled");
  ButtonTheme.ColorBorderPassive = C("ButtonBorderPassive");
  ButtonTheme.ColorArrows = C("TabArrow");
  ButtonTheme.ColorBorderOver = C("ButtonBorderOver");
  ButtonTheme.ColorBorderFocused = C("ButtonBorderFocused");
}

// Columns are coloured by position: the text and parameter columns are found through indexes in
// CompletionOps, which must be valid places in ColumnColors.
void ApplyThemeToCompletion() {
  CompletionOps.ColorBg = C("ListBg");
  CompletionOps.ColorBgSel = C("ListSelBg");
  // The first column shows the typed prefix.
  CompletionOps.ColumnColors[0] = C("ListCompletePrefix");
  // Written after column 0, so if the text or parameter index is 0, its colour replaces the prefix
  // colour.
  CompletionOps.ColumnColors[size_t(CompletionOps.IndexOfText)] = C("ListFont");
  CompletionOps.ColumnColors[size_t(CompletionOps.IndexOfParams)] = C("ListCompleteParams");
}

// Both ends are included, so exactly ten entries change and other bookmark kinds keep their
// colours.
void ApplyThemeToBookmarks() {
  for (int kind = kFirstNumberedBookmark; kind <= kLastNumberedBookmark; ++kind)
    AppBookmarkSetup[size_t(kind)].Color = C("EdBookmarkBg");
}

// Each row pairs a tab option with its theme id, so a new colour needs only a new row. Options are
// set as integers, hence the cast, and a single repaint follows the last one.
void ApplyThemeToGroups(TKwGroups& AGroups) {
  static constexpr struct {
    TKwGroupsTabOption Option;
    const char* Id;
  } kOptions[] = {
      {tabOptColorFont, "TabFont"},
      {tabOptColorFontModified, "TabFontMod"},
      {tabOptColorBg, "TabBg"},
      {tabOptColorActive, "TabActive"},
      {tabOptColorPassive, "TabPassive"},
      {tabOptColorOver, "TabOver"},
      {tabOptColorBorderActive, "TabBorderActive"},
      {tabOptColorBorderPassive, "TabBorderPassive"},
      {tabOptColorArrow, "TabArrow"},
      {tabOptColorArrowOver, "TabArrowOver"},
      {tabOptColorCloseBg, "TabCloseBg"},
      {tabOptColorCloseBgOver, "TabCloseBgOver"},
      {tabOptColorCloseBorderOver, "TabCloseBorderOver"},
      {tabOptColorCloseX, "TabCloseX"},
      {tabOptColorCloseXOver, "TabCloseXOver"},
  };
  for (const auto& o : kOptions) AGroups.SetTabOption(o.Option, int(C(o.Id)));
  AGroups.Invalidate();
}

// Works on one tab bar through its fields, not through group options. It also sets ColorTabActive,
// the field UpdateTabsActiveColor writes, so on the same bar the later call wins.
void ApplyThemeToTabs(TKwTabs& ATabs) {
  ATabs.Font.Color = C("TabFont");
  ATabs.ColorBg = C("TabBg");
  ATabs.ColorTabActive = C("TabActive");
  ATabs.ColorTabPassive = C("TabPassive");
  ATabs.ColorTabOver = C("TabOver");
  ATabs.ColorBorderActive = C("TabBorderActive");
  ATabs.ColorBorderPassive = C("TabBorderPassive");
  ATabs.Invalidate();
}

void ApplyThemeToStatus(TKwStatus& AStatus, TKwStatus& AStatusAlt) {
  AStatus.Font.Color = C("StatusFont");
  AStatus.Color = C("StatusBg");
  AStatus.ColorBorderTop = C("StatusLines");
  AStatus.ColorBorderR = C("StatusLines");
  AStatusAlt.Font.Color = C("StatusAltFont");
  AStatusAlt.Color = C("StatusAltBg");
  // The second bar has its own font and background but shares the border lines; they are copied
  // from AStatus, so its borders must be set first.
  AStatusAlt.ColorBorderTop = AStatus.ColorBorderTop;
  AStatusAlt.ColorBorderR = AStatus.ColorBorderR;
  AStatus.Invalidate();
  AStatusAlt.Invalidate();
}

// The font colour comes from the caller, while the border shares the passive button border's id.
void ApplyThemeToGauge(TGauge& AGauge, TColor AFontColor) {
  AGauge.Font.Color = AFontColor;
  AGauge.SetForeColor(C("GaugeFill"));
  AGauge.SetBackColor(C("GaugeBg"));
  AGauge.SetBorderColor(C("ButtonBorderPassive"));
  AGauge.Invalidate();
}

// Starts from the tree's present look, so fields not assigned here survive, and hands the whole
// set back in one SetLook call.
void ApplyThemeToTreeview(TTreeView& ATree, bool AShowLines) {
  TTreeViewLook look = ATree.Look();
  look.FontColor = C("TreeFont");
  look.BgColor = C("TreeBg");
  look.SelFontColor = C("TreeSelFont");
  look.SelBgColor = C("TreeSelBg");
  look.LineColor = C("TreeLines");
  look.SignColor = C("TreeSign");
  // From here on these are behaviour settings, not colours: a tree that had them otherwise gets
  // these values at each theme change.
  look.HideSelection = false;
  look.ShowButtons = true;
  look.ShowRoot = true;
  look.ToolTips = true;
  look.ShowLines = AShowLines;
  look.RowSelect = true;
  look.RightClickSelect = true;
  ATree.SetLook(look);
  ATree.Invalidate();
}

void ApplyThemeToListbox(TKwListbox& AList) {
  AList.Color = C("ListBg");
  AList.Invalidate();
}

// Goes through the side and bottom panel tables; a panel may have a tree, a list box, both or
// neither.
void ApplyThemeToPanelTables(bool AShowLines) {
  auto apply = [AShowLines](auto& ATable) {
    for (TAppSidePanel& panel : ATable) {
      // The first free slot ends the walk, so a table must be filled from the front without gaps;
      // a panel behind a free slot would keep its old colours.
      if (panel.IsFree()) break;
      if (panel.TreeView) ApplyThemeToTreeview(*panel.TreeView, AShowLines);
      if (panel.ListBox) ApplyThemeToListbox(*panel.ListBox);
    }
  };
  apply(AppPanels);
  apply(AppBottomPanels);
}

// Groups count from 1 to 6. With AFocusedGroup 2, group 2 gets "TabActive" and the other five
// "TabActiveOthers"; a number outside the range, such as 0, leaves no group marked as focused.
// Call it again whenever the focus moves to another group.
void UpdateTabsActiveColor(TKwGroups& AGroups, int AFocusedGroup) {
  const TColor focused = C("TabActive"), others = C("TabActiveOthers");
  for (int g = 1; g <= 6; ++g) {
    TKwTabs& T = AGroups.Pages(g).Tabs;
    T.ColorTabActive = g == AFocusedGroup ? focused : others;
    T.Invalidate();
  }
}

}  // namespace palimpa
