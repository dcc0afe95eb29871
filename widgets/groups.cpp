// The editor groups: construction, layout modes, splitters, proportions and
// tab-strip options.
#include "widgets/groups.h"

#include <cmath>

#include "platform/base/redraw_lock.h"

namespace palimpa {

namespace {

// Widens each char on its own to one UTF-16 unit, which gives the right text for codes below 128.
// The menu captions built in the constructor hold just digits and a slash.
std::u16string Ascii(const std::string& S) { return std::u16string(S.begin(), S.end()); }

}  // namespace

// Leaves FMode at gmNone with group 1 visible and the rest hidden. Arrange has not run by then,
// and because SetMode returns early for the current mode, SetMode(gmNone) right after construction
// lays out nothing, while SetMode(gmOne) does.
TKwGroups::TKwGroups(const TPlatformServices& AServices)
    : TPanel(AServices),
      Panel1(AServices),
      Panel2(AServices),
      Splitter1(AServices),
      Splitter2(AServices),
      Splitter3(AServices),
      Splitter4(AServices),
      Splitter5(AServices),
      Pages1(AServices),
      Pages2(AServices),
      Pages3(AServices),
      Pages4(AServices),
      Pages5(AServices),
      Pages6(AServices) {
  BevelOuter = bvNone;
  // The order here fixes the numbers: entry i is group or splitter i + 1. Both arrays must be
  // filled before the loops below, as Pages(i) and Splitter(i) read through them.
  FPages = {&Pages1, &Pages2, &Pages3, &Pages4, &Pages5, &Pages6};
  FSplitters = {&Splitter1, &Splitter2, &Splitter3, &Splitter4, &Splitter5};
  // TabEmpty reads this flag: when group 1 loses its last tab, a new one is requested instead of
  // the focus going elsewhere.
  Pages1.AllowEmpty = false;
  PagesCurrent = &Pages1;
  for (int i = 1; i <= 6; ++i) {
    TKwPages& P = Pages(i);
    P.SetVisible(i == 1);
    InsertControl(P, alLeft);
    P.Tabs.OnContextPopup = [this](TKwTabs* S, TPixelPoint Pos, bool& Handled) { TabContextPopup(S, Pos, Handled); };
    P.OnTabEmpty = [this](TKwTabs* S) { TabEmpty(S); };
    // The forwarding lambdas look up the owner's handler when the event fires, so the owner may
    // set or replace it after construction, and an unset handler is skipped.
    P.OnTabFocus = [this](TKwTabs* S) {
      if (OnTabFocus) OnTabFocus(S);
    };
    P.SetOnTabClose([this](TKwTabs* S, int I, bool& CanClose, bool& CanContinue) {
      if (OnTabClose) OnTabClose(S, I, CanClose, CanContinue);
    });
    P.SetOnTabAdd([this](TKwTabs* S) {
      if (OnTabAdd) OnTabAdd(S);
    });
    P.OnTabOver = [this](TKwTabs* S, int I) {
      if (OnTabOver) OnTabOver(S, I);
    };
    P.OnTabMove = [this](TKwTabs* S, int F, int T) {
      if (OnTabMove) OnTabMove(S, F, T);
    };
  }
  for (int i = 1; i <= 5; ++i) {
    TSplitter& S = Splitter(i);
    InsertControl(S, alLeft);
    S.SetVisible(false);
    // The number is captured by value, so SplitterMoved learns which splitter was dragged although
    // one method serves the five.
    S.OnMoved = [this, i](TSplitter*) { SplitterMoved(i); };
    S.MinSize = cSplitterMinSize;
    S.ResizeStyle = rsPattern;
    S.AutoSnap = false;
  }
  for (TPanel* P : {&Panel1, &Panel2}) {
    P->BevelOuter = bvNone;
    P->SetVisible(false);
  }
  InsertControl(Panel1, alTop);
  InsertControl(Panel2, alClient);
  // Builds seven entries, from "20/80" to "80/20". Tag carries the first share, so for "30/70" the
  // handler calls SetSplitPercent(30).
  for (int N = 20; N <= 80; N += 10) {
    TMenuItem Item;
    Item.Caption = Ascii(std::to_string(N) + "/" + std::to_string(100 - N));
    Item.Tag = N;
    Item.OnClick = [this](TPopupMenu&, const TMenuItem& AItem) { SetSplitPercent(AItem.Tag); };
    PopupSplitter.Items.push_back(std::move(Item));
  }
}

TKwGroups::~TKwGroups() = default;

// Compares addresses and gives a number counted from 1, ready for Pages(N). A null pointer gives
// -1, since FPages holds no null once constructed; callers rely on this when no group is current.
int TKwGroups::PagesIndexOf(const TKwPages* APages) const {
  for (int i = 0; i < 6; ++i)
    if (FPages[size_t(i)] == APages) return i + 1;
  return -1;
}

// Strip events carry the strip and not its group, so the group is found by the address of its Tabs
// member. A strip from elsewhere gives null.
TKwPages* TKwGroups::PagesOfStrip(const TKwTabs* AStrip) {
  for (TKwPages* P : FPages)
    if (&P->Tabs == AStrip) return P;
  return nullptr;
}

// A control that fills its parent gets its size from alignment, so the value is dropped. The lower
// limit matters when proportions are unknown: SplitPos starts as zeros, and W * 0 = 0 must leave
// the control as it is instead of collapsing it.
void TKwGroups::SetWidthGuarded(TWinControl& AControl, int AValue) {
  if (AControl.Container() && FillsParent(AControl.Container()->Children(), AControl)) return;
  if (AValue > 4) AControl.SetWidth(AValue);
}

void TKwGroups::SetHeightGuarded(TWinControl& AControl, int AValue) {
  if (AControl.Container() && FillsParent(AControl.Container()->Children(), AControl)) return;
  if (AValue > 4) AControl.SetHeight(AValue);
}

// Adds the tab to the target, then removes it from the source. Nothing happens when GetTabData has
// no data for the index. A TabObject that is not a TWinControl is handed on as null by the cast.
void TKwGroups::MoveTab(TKwPages& AFromPages, int AFromIndex, TKwPages& AToPages, int /*AToIndex*/, bool AActivate) {
  const TKwTabData* D = AFromPages.Tabs.GetTabData(AFromIndex);
  if (!D) return;
  // D points at data of the source strip, so the fields are copied before either strip changes.
  const TKwTabData Copy = *D;
  // The tab always goes last.
  AToPages.AddTab(dynamic_cast<TWinControl*>(Copy.TabObject), Copy.TabCaption, TTabModified(Copy.TabModified),
                  TTabColor(Copy.TabColor));
  AFromPages.Tabs.DeleteTab(AFromIndex, false, false);
  // The count is read after the deletion, so the index is right even if source and target are the
  // same group: with 3 tabs it goes to 4, back to 3, and tab 2 is selected.
  if (AActivate) AToPages.Tabs.SetTabIndex(AToPages.Tabs.TabCount() - 1);
}

// Runs in a fixed order: empty the groups that will vanish, note the old ratio, switch FMode,
// place the controls, size them, then align and remember the proportions. Arrange and SaveSplitPos
// work from FMode, so both must follow the switch.
void TKwGroups::SetMode(TKwGroupsMode AMode) {
  if (AMode == FMode || AMode > gm6grid) return;
  const int W = ClientWidth(), H = ClientHeight();
  {
    TRedrawLock Lock(Host());
    const int N = PagesIndexOf(PagesCurrent);
    const int Count = cGroupsModeCount[FMode], NewCount = cGroupsModeCount[AMode];
    // Runs when the new mode shows fewer groups. From gm4v to gm2v, groups 3 and then 4 are
    // emptied into group 2; taking tab 0 repeatedly keeps their order.
    for (int i = NewCount + 1; i <= Count; ++i)
      while (Pages(i).Tabs.TabCount() > 0) MoveTab(Pages(i), 0, Pages(NewCount), -1, false);
    // Carries the share of group 1 between the two-group modes and is read from the old FMode. If
    // group 1 has 300 of 1200 pixels in gm2v, R is 0.25, and gm2h at height 800 gives it 200.
    // Coming from other modes it is one half.
    double R = 0.5;
    if (FMode == gm2v && W > 0) R = double(Pages1.Width()) / W;
    if (FMode == gm2h && H > 0) R = double(Pages1.Height()) / H;
    FMode = AMode;
    // Both menus are cleared first because gm4v, for one, shows these two splitters without a
    // percentage choice. The menu goes where SetSplitPercent has a size to change.
    Splitter1.PopupMenu = nullptr;
    Splitter3.PopupMenu = nullptr;
    if (AMode == gm2v || AMode == gm2h) Splitter1.PopupMenu = &PopupSplitter;
    if (AMode == gm1plus2v || AMode == gm1plus2h) Splitter3.PopupMenu = &PopupSplitter;
    // Group visibility is settled here, since Arrange shows the panels and splitters it places but
    // leaves the groups to this loop.
    for (int i = 1; i <= 6; ++i) Pages(i).SetVisible(i <= NewCount);
    // Must come before the sizes: the guarded setters look at the container and at whether the
    // control fills it, and both change here.
    Arrange();
    // Sizes go to all but the last item of a row, which takes the rest. In gm3v with W = 1000,
    // groups 1 and 2 get 333 each, and group 3 gets 334 less the two splitters.
    switch (AMode) {
      case gm2v:
        SetWidthGuarded(Pages1, int(std::trunc(W * R)));
        break;
      case gm2h:
        SetHeightGuarded(Pages1, int(std::trunc(H * R)));
        break;
      case gm3v:
        for (TKwPages* P : {&Pages1, &Pages2}) SetWidthGuarded(*P, W / 3);
        break;
      case gm3h:
        for (TKwPages* P : {&Pages1, &Pages2}) SetHeightGuarded(*P, H / 3);
        break;
      case gm1plus2v:
        SetWidthGuarded(Panel1, W / 2);
        SetHeightGuarded(Pages2, H / 2);
        break;
      case gm1plus2h:
        SetHeightGuarded(Panel1, H / 2);
        SetWidthGuarded(Pages2, W / 2);
        break;
      case gm4v:
        for (TKwPages* P : {&Pages1, &Pages2, &Pages3}) SetWidthGuarded(*P, W / 4);
        break;
      case gm4h:
        for (TKwPages* P : {&Pages1, &Pages2, &Pages3}) SetHeightGuarded(*P, H / 4);
        break;
      case gm4grid:
        SetHeightGuarded(Panel1, H / 2);
        for (TKwPages* P : {&Pages1, &Pages3}) SetWidthGuarded(*P, W / 2);
        break;
      case gm6grid:
        SetHeightGuarded(Panel1, H / 2);
        for (TKwPages* P : {&Pages1, &Pages2, &Pages4, &Pages5}) SetWidthGuarded(*P, W / 3);
        break;
      default:
        break;
    }
    AlignControls();
    // Stores the new mode's proportions at once; otherwise the next Resize would apply fractions
    // that belong to the previous mode's controls.
    SaveSplitPos();
    // Tells the owner which group has the focus now. If group 4 had it and two groups remain, the
    // clamp gives 2, where its tabs went; with no current group, N is -1 and group 1 is named.
    if (OnTabFocus) OnTabFocus(&Pages(std::clamp(N, 1, NewCount)).Tabs);
  }
}

// Describes the mode as up to three lists, one for this control and one for each inner panel, then
// parks what is in none of them and inserts the rest. List order is display order, so a splitter
// must stand right after the item it resizes.
void TKwGroups::Arrange() {
  using E = TAlignedChildren::TEntry;
  std::vector<E> Outer, Inner1, Inner2;
  const bool Nested = FMode == gm1plus2v || FMode == gm1plus2h || FMode == gm4grid || FMode == gm6grid;
  // A row (or column) of groups with a splitter after each but the last,
  // which fills what is left.
  auto Row = [](std::vector<E>& AOut, std::initializer_list<TWinControl*> AItems, TAlign AAlign) {
    // For Pages1, Splitter1, Pages2 the counter reaches 3 at the last item, so that one gets
    // alClient and the others the given alignment. A single item fills its parent.
    const size_t Count = AItems.size();
    size_t i = 0;
    for (TWinControl* C : AItems) AOut.push_back({C, ++i == Count ? alClient : AAlign});
  };
  switch (FMode) {
    case gmNone:
    case gmOne:
      Row(Outer, {&Pages1}, alLeft);
      break;
    case gm2v:
      Row(Outer, {&Pages1, &Splitter1, &Pages2}, alLeft);
      break;
    case gm2h:
      Row(Outer, {&Pages1, &Splitter1, &Pages2}, alTop);
      break;
    case gm3v:
      Row(Outer, {&Pages1, &Splitter1, &Pages2, &Splitter2, &Pages3}, alLeft);
      break;
    case gm3h:
      Row(Outer, {&Pages1, &Splitter1, &Pages2, &Splitter2, &Pages3}, alTop);
      break;
    case gm1plus2v:
      Row(Outer, {&Panel1, &Splitter3, &Panel2}, alLeft);
      Row(Inner1, {&Pages1}, alLeft);
      Row(Inner2, {&Pages2, &Splitter2, &Pages3}, alTop);
      break;
    case gm1plus2h:
      Row(Outer, {&Panel1, &Splitter3, &Panel2}, alTop);
      Row(Inner1, {&Pages1}, alLeft);
      Row(Inner2, {&Pages2, &Splitter2, &Pages3}, alLeft);
      break;
    case gm4v:
      Row(Outer, {&Pages1, &Splitter1, &Pages2, &Splitter2, &Pages3, &Splitter3, &Pages4}, alLeft);
      break;
    case gm4h:
      Row(Outer, {&Pages1, &Splitter1, &Pages2, &Splitter2, &Pages3, &Splitter3, &Pages4}, alTop);
      break;
    case gm4grid:
      Row(Outer, {&Panel1, &Splitter3, &Panel2}, alTop);
      Row(Inner1, {&Pages1, &Splitter1, &Pages2}, alLeft);
      Row(Inner2, {&Pages3, &Splitter2, &Pages4}, alLeft);
      break;
    case gm6grid:
      Row(Outer, {&Panel1, &Splitter3, &Panel2}, alTop);
      Row(Inner1, {&Pages1, &Splitter1, &Pages2, &Splitter2, &Pages3}, alLeft);
      Row(Inner2, {&Pages4, &Splitter4, &Pages5, &Splitter5, &Pages6}, alLeft);
      break;
  }
  // Everything the mode does not place waits hidden in the groups panel.
  auto Placed = [&](TWinControl* C) {
    for (const auto* L : {&Outer, &Inner1, &Inner2})
      for (const E& X : *L)
        if (X.Control == C) return true;
    return false;
  };
  // Covers the thirteen controls a mode can use. In gm2v, for example, both panels, splitters 2 to
  // 5 and groups 3 to 6 are parked.
  std::vector<TWinControl*> All = {&Panel1, &Panel2};
  for (TSplitter* S : FSplitters) All.push_back(S);
  for (TKwPages* P : FPages) All.push_back(P);
  for (TWinControl* C : All) {
    if (Placed(C)) continue;
    C->SetVisible(false);
    // Inserting with alNone takes the control out of the inner panel it may have sat in and
    // reserves no room for it in the layout.
    InsertControl(*C, alNone);
  }
  auto Put = [](TPanel& AParent, const std::vector<E>& AEntries) {
    for (const E& X : AEntries) {
      AParent.InsertControl(*X.Control, X.Align);
      if (dynamic_cast<TKwPages*>(X.Control) == nullptr) X.Control->SetVisible(true);
    }
  };
  // The outer list goes first, so the panels are in place before they receive their own rows.
  Put(*this, Outer);
  if (Nested) {
    Put(Panel1, Inner1);
    Put(Panel2, Inner2);
  }
}

// SaveSplitPos and RestoreSplitPos both walk this table, so entry i means the same size in both
// directions; true stands for a share of the width, false for the height. Unused entries have a
// null control and are skipped. A listed control that fills its parent, such as Pages2 in gm2v, is
// saved too, but the guarded setters ignore it on restore.
std::array<TKwGroups::TSplitSize, 5> TKwGroups::SplitSizes() {
  // Which size each entry of SplitPos remembers in the current mode.
  switch (FMode) {
    case gm2v:
    case gm3v:
    case gm4v:
      return {{{&Pages1, true}, {&Pages2, true}, {&Pages3, true}}};
    case gm2h:
    case gm3h:
    case gm4h:
      return {{{&Pages1, false}, {&Pages2, false}, {&Pages3, false}}};
    case gm1plus2v:
      return {{{&Panel1, true}, {&Pages2, false}}};
    case gm1plus2h:
      return {{{&Panel1, false}, {&Pages2, true}}};
    case gm4grid:
      return {{{&Pages1, true}, {&Pages3, true}, {&Panel1, false}}};
    case gm6grid:
      return {{{&Pages1, true}, {&Pages2, true}, {&Panel1, false}, {&Pages4, true}, {&Pages5, true}}};
    default:
      return {};
  }
}

// With no usable client size it keeps the earlier fractions, which also avoids dividing by zero.
// Shares are of the whole control, even for groups inside a panel: Pages1 at 300 of 1200 is stored
// as 0.25.
void TKwGroups::SaveSplitPos() {
  const int W = ClientWidth(), H = ClientHeight();
  if (W <= 0 || H <= 0) return;
  SplitPos.fill(0);
  const auto Sizes = SplitSizes();
  for (size_t i = 0; i < Sizes.size(); ++i) {
    if (!Sizes[i].Control) continue;
    SplitPos[i] = Sizes[i].Width ? double(Sizes[i].Control->Width()) / W : double(Sizes[i].Control->Height()) / H;
  }
}

// The reverse of SaveSplitPos: 0.25 at a new width of 1600 gives 400. Callers must align
// afterwards, as this sets sizes without laying out the rest.
void TKwGroups::RestoreSplitPos() {
  const int W = ClientWidth(), H = ClientHeight();
  if (W <= 0 || H <= 0) return;
  const auto Sizes = SplitSizes();
  for (size_t i = 0; i < Sizes.size(); ++i) {
    if (!Sizes[i].Control) continue;
    if (Sizes[i].Width)
      SetWidthGuarded(*Sizes[i].Control, int(std::trunc(W * SplitPos[i])));
    else
      SetHeightGuarded(*Sizes[i].Control, int(std::trunc(H * SplitPos[i])));
  }
}

// Does not save after restoring, so rounding cannot build up. A share of 0.1 gives 100 at width
// 1005 and 100 again at 1000; saving in between would turn it into 99.
void TKwGroups::Resize() {
  const int W = ClientWidth(), H = ClientHeight();
  // A call at an unchanged size must not restore, or it would overwrite sizes that have not been
  // saved yet.
  if (W != FPrevWidth || H != FPrevHeight) {
    FPrevWidth = W;
    FPrevHeight = H;
    RestoreSplitPos();
  }
  AlignControls();
}

// In the grids the upper and lower rows have their own splitters, so the dragged column's width is
// copied to the other row to keep the columns in line. Dragging splitter 1 in gm4grid until Pages1
// is 500 wide makes Pages3 500 wide too. Splitter 2 belongs to the lower row in gm4grid but to the
// upper one in gm6grid. Splitter 3 has no counterpart, yet its move is still aligned and saved.
void TKwGroups::SplitterMoved(int N) {
  switch (N) {
    case 1:
      if (FMode == gm4grid) SetWidthGuarded(Pages3, Pages1.Width());
      if (FMode == gm6grid) SetWidthGuarded(Pages4, Pages1.Width());
      break;
    case 2:
      if (FMode == gm4grid) SetWidthGuarded(Pages1, Pages3.Width());
      if (FMode == gm6grid) SetWidthGuarded(Pages5, Pages2.Width());
      break;
    case 4:
      if (FMode == gm6grid) SetWidthGuarded(Pages1, Pages4.Width());
      break;
    case 5:
      if (FMode == gm6grid) SetWidthGuarded(Pages2, Pages5.Width());
      break;
    default:
      break;
  }
  AlignControls();
  SaveSplitPos();
}

// N is the first part's share in per cent. Multiplying before dividing matters in integers: 30 *
// 1001 / 100 gives 300, while 30 / 100 would be 0. Modes with no single main split return without
// touching the saved proportions.
void TKwGroups::SetSplitPercent(int N) {
  const int W = ClientWidth(), H = ClientHeight();
  switch (FMode) {
    case gm2v:
      SetWidthGuarded(Pages1, N * W / 100);
      break;
    case gm2h:
      SetHeightGuarded(Pages1, N * H / 100);
      break;
    case gm1plus2v:
      SetWidthGuarded(Panel1, N * W / 100);
      break;
    case gm1plus2h:
      SetHeightGuarded(Panel1, N * H / 100);
      break;
    default:
      return;
  }
  AlignControls();
  SaveSplitPos();
}

// Sets the option on the six groups, hidden ones included, so a group shown by a later mode
// already looks the same. AValue is read as a colour, number or flag depending on AId.
void TKwGroups::SetTabOption(TKwGroupsTabOption AId, int AValue) {
  // A flag is taken from the low byte alone: 1 and 257 are true, 256 is false.
  const bool B = (AValue & 0xFF) != 0;
  const TColor C = TColor(AValue);
  for (TKwPages* P : FPages) {
    TKwTabs& T = P->Tabs;
    switch (AId) {
      case tabOptColorFont:
        T.Font.Color = C;
        break;
      case tabOptColorFontModified:
        T.ColorFontModified = C;
        break;
      case tabOptColorBg:
        T.ColorBg = C;
        P->Color = C;
        break;
      case tabOptColorActive:
        T.ColorTabActive = C;
        break;
      case tabOptColorPassive:
        T.ColorTabPassive = C;
        break;
      case tabOptColorOver:
        T.ColorTabOver = C;
        break;
      case tabOptColorBorderActive:
        T.ColorBorderActive = C;
        break;
      case tabOptColorBorderPassive:
        T.ColorBorderPassive = C;
        break;
      case tabOptColorCloseBg:
        T.ColorCloseBg = C;
        break;
      case tabOptColorCloseBgOver:
        T.ColorCloseBgOver = C;
        break;
      case tabOptColorCloseBorderOver:
        T.ColorCloseBorderOver = C;
        break;
      case tabOptColorCloseX:
        T.ColorCloseX = C;
        break;
      case tabOptColorCloseXOver:
        T.ColorCloseXOver = C;
        break;
      case tabOptColorArrow:
        T.ColorArrow = C;
        break;
      case tabOptColorArrowOver:
        T.ColorArrowOver = C;
        break;
      case tabOptFontSize:
        T.Font.Size = AValue;
        // The tab height follows the font: size 9 gives 16.2, cut to 16, plus 8, so 24. An
        // explicit tabOptTabHeight must therefore be set after the font size, or it is replaced
        // here.
        T.TabHeight = int(std::trunc(AValue * 1.8)) + 8;
        T.SetHeight(P->StripHeight());
        break;
      case tabOptAngle:
        T.SetTabAngle(AValue);
        break;
      case tabOptBottom:
        T.TabBottom = B;
        P->SetChildAlign(T, B ? alBottom : alTop);
        break;
      case tabOptVisible:
        T.SetVisible(B);
        // The page area has to take over the room of a hidden strip, or give it back.
        P->AlignControls();
        break;
      case tabOptShowClose:
        // From the options file: a value that names no mode is ignored.
        if (AValue >= tbShowNone && AValue <= tbShowMouseOver) T.TabShowClose = TKwTabShowClose(AValue);
        break;
      case tabOptShowPlus:
        T.TabShowPlus = B;
        break;
      case tabOptShowNumbers:
        T.TabNumPrefix = B ? u"%d. " : u"";
        break;
      case tabOptShowEntireColor:
        T.TabShowEntireColor = B;
        break;
      case tabOptDoubleClickClose:
        T.TabDoubleClickClose = B;
        break;
      case tabOptDragEnabled:
        T.TabDragEnabled = B;
        break;
      case tabOptStripHeight:
        T.SetHeight(AValue);
        P->AlignControls();
        break;
      case tabOptTabHeight:
        T.TabHeight = AValue;
        break;
      case tabOptWidthMin:
        T.TabWidthMin = AValue;
        break;
      case tabOptWidthMax:
        T.TabWidthMax = AValue;
        break;
      case tabOptIndentTop:
        T.TabIndentTop = AValue;
        break;
      case tabOptIndentInit:
        T.TabIndentInit = AValue;
        break;
      case tabOptIndentInter:
        T.TabIndentInter = AValue;
        break;
      case tabOptIndentColor:
        T.TabIndentColor = AValue;
        break;
      case tabOptIndentXRight:
        T.TabIndentXRight = AValue;
        break;
      case tabOptIndentXSize:
        T.TabIndentXSize = AValue;
        break;
      case tabOptModifiedMark: {
        // A lone surrogate is no character; a code of 0 means no mark.
        const char16_t Code = char16_t(AValue & 0xFFFF);
        if (Code >= 0xD800 && Code <= 0xDFFF) break;
        T.TabShowModifiedText = Code ? std::u16string(1, Code) : std::u16string();
        break;
      }
    }
  }
  // Splitters belong to no group, so they are coloured outside the loop to match the strips.
  if (AId == tabOptColorBg)
    for (TSplitter* S : FSplitters) S->Color = C;
  if (AId == tabOptFontSize) AlignControls();
}

// Replaces the whole font, so a colour or size set earlier through SetTabOption is lost, while
// TabHeight stays as it was.
void TKwGroups::SetTabFont(const TFont& AFont) {
  for (TKwPages* P : FPages) P->Tabs.Font = AFont;
}

}  // namespace palimpa
