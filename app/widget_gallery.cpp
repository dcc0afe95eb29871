// The gallery: one window of fixed-size cells, each holding one control in
// one state. Hover and drag states are made by calling the controls' own
// mouse handlers, as the window would.
#include "app/widget_gallery.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/base/label.h"
#include "platform/base/panel.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/qt_platform.h"
#include "widgets/buttons.h"
#include "widgets/gauge.h"
#include "widgets/groups.h"
#include "widgets/link_label.h"
#include "widgets/listbox.h"
#include "widgets/scrolled_tree_view.h"
#include "widgets/status.h"
#include "widgets/tabs.h"

namespace palimpa {

namespace {

// Builds one window full of controls in fixed states and saves a picture of it.
// RenderWidgetGallery creates the gallery and its host, calls the section methods, paints once,
// runs the steps queued in AfterPaint, then grabs and saves the image. The sections place their
// controls on Root through Add, while Owned, Menus and Icons keep alive what is elsewhere held by
// plain pointer or reference. Toolbar has to run before Trees, because it fills Icons.
constexpr int kWidth = 1240;
// The list boxes reach lowest, to 1060 + 20 + 180 = 1260, and the tree views furthest right, to
// 934 + 300 = 1234. A section that grows past these sizes is cut off in the picture unless they
// are raised too.
constexpr int kHeight = 1270;

std::u16string U(const char* S) { return QString::fromUtf8(S).toStdU16String(); }

// Members are destroyed in reverse order: the steps with their references to controls go first,
// and Root goes after the controls in Owned. FServices stands first because Root is constructed
// from it, and initialisation follows the order of declaration.
class TGallery {
 public:
  explicit TGallery(TQtPlatform& APlatform) : FServices(APlatform.Services()), Root(FServices) {
    Root.Color = RGBToColor(236, 236, 236);
  }

  TPlatformServices FServices;
  TPanel Root;
  // The controls live on the heap, so references returned by Add stay valid when the vector grows.
  // The group documents are kept here too, as AddTab gets them by plain pointer.
  std::vector<std::unique_ptr<TWinControl>> Owned;
  std::vector<std::unique_ptr<TPopupMenu>> Menus;
  // Null until Toolbar fills it with four images, indexes 0 to 3, which the code tree shares.
  std::unique_ptr<TImageList> Icons;
  // Steps that need the first paint's geometry (hover, drags).
  std::vector<std::function<void()>> AfterPaint;

  template <class T>
  T& Add(std::unique_ptr<T> AControl, const TRect& ABounds) {
    // Taken before the move below, which leaves AControl null; callers finish the set-up through
    // this reference.
    T& C = *AControl;
    C.SetBounds(ABounds);
    Root.InsertControl(C, alNone);
    Owned.push_back(std::move(AControl));
    return C;
  }

  void Caption(int X, int Y, const char* AText, int AWidth = 600) {
    auto L = std::make_unique<TLabel>();
    L->Caption = U(AText);
    L->Color = Root.Color;
    L->Font = TFont{cDefaultUiFont, 9, fsBold, RGBToColor(40, 40, 40)};
    Add(std::move(L), RectOfSize(X, Y, AWidth, 16));
  }

  // Callers pick tabs by these fixed indexes: 0 active, 1 modified, 2 coloured, 3 plain. With its
  // caption a strip takes 17 + 35 = 52 pixels, so the rows at 26, 82 and 138 do not touch.
  TKwTabs& Strip(int X, int Y, int W, const char* ACaption) {
    Caption(X, Y, ACaption, W);
    auto T = std::make_unique<TKwTabs>(FServices);
    TKwTabs& S = Add(std::move(T), RectOfSize(X, Y + 17, W, 35));
    S.AddTab(-1, u"main.cpp");
    S.AddTab(-1, u"notes.txt", nullptr, TTabModified(true));
    S.AddTab(-1, u"readme.md", nullptr, TTabModified(false), TTabColor(RGBToColor(230, 160, 40)));
    S.AddTab(-1, u"build.log");
    S.SetTabIndex(0);
    return S;
  }

  // A strip styled like the groups' strips (flat, on the window colour).
  void GroupStyle(TKwTabs& S) {
    S.SetTabAngle(0);
    S.TabIndentTop = 1;
    S.TabIndentXSize = 14;
    S.TabIndentColor = 5;
    S.TabShowModifiedText = TKwPages::cModifiedMark;
    S.ColorBg = clWindow;
    S.ColorCloseX = RGBToColor(128, 128, 128);
    // Replaces the height of 35 that Strip gave, so the style has to be applied after Strip.
    S.SetHeight(26);
  }

  // From 0 up ATab is a tab index; otherwise cTabPlus means the plus tab and anything else the
  // menu arrow. The step runs after this call has returned, so ATab and ACross are captured by
  // value, while the strip itself lives on in Owned.
  void Hover(TKwTabs& S, int ATab, bool ACross) {
    AfterPaint.push_back([&S, ATab, ACross] {
      const TRect R = ATab >= 0 ? S.GetTabRect(ATab) : ATab == cTabPlus ? S.GetPlusTabRect() : S.GetMenuArrowRect();
      // Ten pixels left of the centre: a tab from 100 to 200 gives 140. With ACross the centre of
      // the close button replaces this point.
      TPixelPoint P{(R.Left + R.Right) / 2 - 10, (R.Top + R.Bottom) / 2};
      if (ACross) {
        const TRect X = S.GetCloseButtonRect(R);
        P = {(X.Left + X.Right) / 2, (X.Top + X.Bottom) / 2};
      }
      S.MouseMove(0, P.X, P.Y);
    });
  }

  void TabStrips() {
    Caption(10, 6, "Tab strips");
    TKwTabs& A = Strip(10, 26, 600, "top, angled: active, modified, coloured, hovered cross, plus tab and menu arrow");
    Hover(A, 3, true);
    TKwTabs& B = Strip(630, 26, 600, "bottom, angled: hovered passive tab");
    B.TabBottom = true;
    B.SetTabIndex(1);
    Hover(B, 2, false);
    TKwTabs& C = Strip(10, 82, 600, "top, flat (group look): modified bullet, hovered plus tab, numbers");
    GroupStyle(C);
    C.TabNumPrefix = u"%d. ";
    Hover(C, cTabPlus, false);
    TKwTabs& D = Strip(630, 82, 600, "bottom, flat, whole tab coloured, hovered menu arrow");
    GroupStyle(D);
    D.TabBottom = true;
    D.TabShowEntireColor = true;
    D.SetTabIndex(2);
    Hover(D, cTabArrow, false);
    TKwTabs& E = Strip(10, 138, 600, "many tabs: narrow, no crosses, the last ones cut by the arrow");
    // These join the four tabs from Strip, which makes 34; index 5 is therefore file1.txt.
    for (int i = 0; i < 30; ++i) E.AddTab(-1, U(("file" + std::to_string(i) + ".txt").c_str()));
    E.SetTabIndex(5);
    TKwTabs& F = Strip(630, 138, 600, "dragging the first tab: drop mark after the third");
    AfterPaint.push_back([&F] {
      const TRect R0 = F.GetTabRect(0), R2 = F.GetTabRect(2);
      // No release follows, so the drag is still going on when the picture is taken.
      F.MouseDown(mbLeft, ssLeft, R0.Left + 20, R0.Top + 10);
      F.MouseMove(ssLeft, R2.Left + 30, R2.Top + 10);
    });
  }

  std::unique_ptr<TPanel> Document(const std::u16string& AName, TColor AColor) {
    auto P = std::make_unique<TPanel>(FServices);
    P->Color = AColor;
    P->Caption = AName;
    P->Font = TFont{cDefaultUiFont, 8, 0, RGBToColor(90, 90, 90)};
    return P;
  }

  void Groups() {
    Caption(10, 196, "Editor groups, one per layout mode (documents named by their group)");
    // Modes and Names run in parallel and the loop below counts to 11, so a new mode needs an
    // entry in both and a higher bound.
    const TKwGroupsMode Modes[] = {gmOne, gm2v, gm2h, gm3v, gm3h, gm1plus2v, gm1plus2h, gm4v, gm4h, gm4grid, gm6grid};
    const char* Names[] = {"gmOne",     "gm2v", "gm2h", "gm3v",    "gm3h",   "gm1plus2v",
                           "gm1plus2h", "gm4v", "gm4h", "gm4grid", "gm6grid"};
    // Indexed by group number minus one; a mode with more than six groups would read past the end.
    const TColor Tints[] = {RGBToColor(255, 255, 255), RGBToColor(246, 250, 255), RGBToColor(255, 250, 240),
                            RGBToColor(245, 255, 245), RGBToColor(255, 245, 250), RGBToColor(250, 245, 255)};
    for (int m = 0; m < 11; ++m) {
      // Four cells to a row: m = 10 gives X = 10 + 2 * 308 = 626 and Y = 216 + 2 * 196 = 608. The
      // next place in that row, X = 934, is where Trees puts its cell.
      const int X = 10 + (m % 4) * 308, Y = 216 + (m / 4) * 196;
      Caption(X, Y, Names[m], 300);
      auto G = std::make_unique<TKwGroups>(FServices);
      TKwGroups& Gr = Add(std::move(G), RectOfSize(X, Y + 17, 300, 172));
      Gr.SetMode(Modes[m]);
      for (int g = 1; g <= Gr.PagesVisibleCount(); ++g)
        for (int t = 0; t < 2; ++t) {
          auto Doc =
              Document(U(("group " + std::to_string(g) + " doc " + std::to_string(t + 1)).c_str()), Tints[g - 1]);
          Gr.Pages(g).AddTab(Doc.get(), U(("g" + std::to_string(g) + "-" + std::to_string(t + 1)).c_str()),
                             TTabModified(t == 1), TTabColor(clNone));
          // Ownership moves last, because Doc is null afterwards and AddTab needs its pointer.
          Owned.push_back(std::move(Doc));
        }
      for (int g = 1; g <= Gr.PagesVisibleCount(); ++g) Gr.Pages(g).Tabs.SetTabIndex(0);
    }
  }

  // The code tree's look as the default theme sets it.
  static TTreeViewLook CodeTreeLook() {
    TTreeViewLook L;
    L.FontColor = RGBToColor(0x20, 0x20, 0x20);
    L.BgColor = RGBToColor(0xE4, 0xE4, 0xE4);
    L.SelFontColor = RGBToColor(0x20, 0x20, 0x20);
    L.SelBgColor = RGBToColor(0xC0, 0xC0, 0xC0);
    L.LineColor = RGBToColor(0x90, 0x90, 0x90);
    L.SignColor = RGBToColor(0x90, 0x90, 0x90);
    L.RowSelect = true;
    L.HideSelection = false;
    L.RightClickSelect = true;
    return L;
  }

  void Trees() {
    const int X = 934, Y = 608;
    Caption(X, Y, "Tree views: code tree, icons; plain, scrolled", 300);
    auto A = std::make_unique<TKwScrolledTreeView>(FServices);
    TKwScrolledTreeView& Code = Add(std::move(A), RectOfSize(X, Y + 17, 146, 172));
    Code.SetLook(CodeTreeLook());
    Code.SetFont(TFont{cDefaultUiFont, 9});
    // Still null if Toolbar has not run.
    Code.SetImages(Icons.get());
    TTreeNodes& N = Code.Items();
    const TTreeNode Types = N.Add({}, u"Types");
    N.SetImages(Types, 3, 3);
    const TTreeNode Parser = N.Add(Types, u"class Parser");
    N.SetImages(Parser, 0, 0);
    for (const char16_t* M : {u"Parser()", u"read(stream)", u"next_token_after_whitespace()"})
      N.SetImages(N.Add(Parser, M), 1, 1);
    N.SetImages(N.Add(Types, u"struct Token"), 0, 0);
    const TTreeNode Funcs = N.Add({}, u"Functions");
    N.SetImages(Funcs, 3, 3);
    for (const char16_t* F : {u"main", u"parse_args", u"usage"}) N.SetImages(N.Add(Funcs, F), 2, 2);
    N.SetImages(N.Add({}, u"Globals"), 3, 3);
    // Children count from 0 in the order they were added: Types is 0, Functions 1 and Globals 2,
    // so this row goes under Globals.
    N.Add(N.Child({}, 2), u"verbose");
    // Child 1 of Parser is read(stream), the row selected below.
    Code.MakeVisible(N.Child(Parser, 1));
    Code.SetExpanded(Funcs, true);
    Code.SetSelected(N.Child(Parser, 1));

    auto B = std::make_unique<TKwScrolledTreeView>(FServices);
    TKwScrolledTreeView& Plain = Add(std::move(B), RectOfSize(X + 154, Y + 17, 146, 172));
    TTreeNodes& P = Plain.Items();
    Plain.BeginUpdate();
    // Twelve folders of four files make 60 nodes, far more than 172 pixels can show, so the view
    // has something to scroll.
    for (int g = 0; g < 12; ++g) {
      const TTreeNode G = P.Add({}, U(("folder " + std::to_string(g)).c_str()));
      for (int i = 0; i < 4; ++i) P.Add(G, U(("file " + std::to_string(g) + "." + std::to_string(i)).c_str()));
    }
    Plain.FoldToLevel(1);
    // Comes after FoldToLevel, which would otherwise decide the state of this folder as well.
    Plain.SetExpanded(P.Child({}, 6), false);
    Plain.SetSelected(P.Child(P.Child({}, 5), 2));
    Plain.EndUpdate();
    // The maximum is asked for inside the step, since it depends on the size and rows as they are
    // after the first paint.
    AfterPaint.push_back([&Plain] { Plain.SetScrolledTop(Plain.MaxScrollTop() / 2); });
  }

  void StatusBars() {
    const int Y = 810;
    Caption(10, Y, "Status bar: left, centred and right aligned cells, the last one stretched");
    auto S = std::make_unique<TKwStatus>(FServices);
    TKwStatus& St = Add(std::move(S), RectOfSize(10, Y + 17, 600, 24));
    St.IndentLeft = 2;  // as the main window sets it
    St.AddPanel(140, taLeftJustify, u"Ln 12, Col 5");
    St.AddPanel(120, taCenter, u"UTF-8");
    St.AddPanel(120, taRightJustify, u"C++");
    St.AddPanel(0, taLeftJustify, u"Saved notes.txt");
    // Index 3 is the cell added with width 0. The others take 140 + 120 + 120 = 380 of the 600
    // pixels, which leaves it about 220.
    St.DoPanelAutosize(3);
    auto S2 = std::make_unique<TKwStatus>(FServices);
    TKwStatus& St2 = Add(std::move(S2), RectOfSize(630, Y + 17, 600, 24));
    St2.Color = RGBToColor(60, 64, 72);
    St2.Font.Color = RGBToColor(230, 230, 230);
    St2.ColorBorderTop = RGBToColor(100, 110, 130);
    St2.ColorBorderR = RGBToColor(100, 110, 130);
    // Three cells of 200 fill the 600 pixels, so none has to be stretched.
    St2.AddPanel(200, taCenter, u"dark theme, centred");
    St2.AddPanel(200, taRightJustify, u"right aligned");
    St2.AddPanel(200, taLeftJustify, u"left aligned");
  }

  void Toolbar() {
    const int Y = 862;
    Caption(10, Y, "Toolbar: icons, caption, hovered button, checked button, drop-down, separator, cross");
    Icons = std::make_unique<TImageList>(16, 16);
    const TColor Colors[] = {RGBToColor(60, 120, 200), RGBToColor(80, 160, 80), RGBToColor(200, 80, 60),
                             RGBToColor(200, 160, 40)};
    for (TColor Col : Colors) {
      auto Img = FServices.Images(16, 16);
      TCanvas& C = Img->Canvas();
      C.FillRect({0, 0, 16, 16}, clWhite);  // the bottom-left colour is left out
      C.FillRect({2, 2, 14, 14}, Col);
      C.FrameRect({2, 2, 14, 14}, RGBToColor(40, 40, 40));
      C.FillRect({5, 5, 11, 7}, clWhite);
      // C refers to the canvas of this image, so all drawing is done before the image is handed
      // over as shared and constant.
      Icons->Add(std::shared_ptr<const TBitmap>(std::move(Img)));
    }
    auto T = std::make_unique<TKwButtonsToolbar>(FServices);
    TKwButtonsToolbar& Tb = Add(std::move(T), RectOfSize(10, Y + 17, 600, 22));
    Tb.Color = RGBToColor(242, 242, 242);
    Tb.Images = Icons.get();
    Tb.AddButton(0, nullptr, u"", u"New", u"", false);
    Tb.AddButton(1, nullptr, u"Open", u"Open a file", u"", true);
    TKwButton& Hot = Tb.AddButton(2, nullptr, u"", u"Save", u"", false);
    Tb.AddSeparator();
    TKwButton& Check = Tb.AddButton(3, nullptr, u"Wrap", u"Word wrap", u"", true);
    Check.Checkable = true;
    Check.SetChecked(true);
    Menus.push_back(std::make_unique<TPopupMenu>());
    // The button gets a plain pointer to an empty menu; Menus keeps that menu alive.
    Tb.AddDropdown(Menus.back().get(), nullptr, u"Encoding", u"Encodings", u"");
    Tb.AddSeparator();
    TKwButton& Cross = Tb.AddButton(-1, nullptr, u"", u"Close", u"", false);
    Cross.SetKind(abuCross);
    Tb.UpdateButtons();
    // Called at once and not queued in AfterPaint, because entering takes no coordinates.
    Hot.MouseEnter();
    // Plain buttons beside it: normal, focused and pressed, disabled.
    auto Btn = [&](int X, const char* ACap) -> TKwButton& {
      auto B = std::make_unique<TKwButton>(FServices);
      TKwButton& R = Add(std::move(B), RectOfSize(X, Y + 17, 90, 25));
      R.SetCaption(U(ACap));
      return R;
    };
    Btn(630, "Normal");
    TKwButton& Pressed = Btn(730, "Pressed");
    // The press has no matching release, so the button is still down in the picture.
    AfterPaint.push_back([&Pressed] {
      Pressed.MouseEnter();
      Pressed.MouseDown(mbLeft, ssLeft, 10, 10);
    });
    Btn(830, "Disabled").SetEnabled(false);
    TKwButton& Dd = Btn(930, "Drop-down");
    Dd.SetKind(abuDropdown);
  }

  void Gauges() {
    const int Y = 920;
    Caption(10, Y, "Gauges at 0, 37 and 100 % of each kind (the last column shows the percentage inverted)");
    const TGaugeKind Kinds[] = {gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle, gkHalfPie};
    const int Values[] = {0, 37, 100};
    for (int k = 0; k < 6; ++k)
      for (int v = 0; v < 4; ++v) {
        auto G = std::make_unique<TGauge>(FServices);
        // The four gauges of a kind form a block of two by two: v = 3 lies 100 to the right and 58
        // down. For k = 5 the block starts at 1035 and ends at 1035 + 100 + 94 = 1229, inside the
        // window.
        const int X = 10 + k * 205 + (v % 2) * 100, Yg = Y + 17 + (v / 2) * 58;
        TGauge& Ga = Add(std::move(G), RectOfSize(X, Yg, 94, 52));
        Ga.Color = Root.Color;
        Ga.SetKind(Kinds[k]);
        // Values has three entries, so the fourth gauge repeats 37 and differs from the second by
        // its inverted text.
        Ga.SetProgress(v < 3 ? Values[v] : 37);
        Ga.SetShowTextInverted(v == 3);
      }
  }

  void SmallControls() {
    const int Y = 1060;
    Caption(10, Y, "Link label (normal, under the pointer), colour panels (frame 0, 2 and 4), list box");
    auto L1 = std::make_unique<TLinkLabel>(FServices);
    L1->Caption = u"https://example.org/palimpa";
    L1->Color = Root.Color;
    L1->SetLink(L1->Caption);
    // L1 is null after the move, so the label is set up completely before it.
    Add(std::move(L1), RectOfSize(10, Y + 20, 240, 18));
    auto L2 = std::make_unique<TLinkLabel>(FServices);
    L2->Caption = u"hovered link";
    L2->Color = Root.Color;
    L2->MouseEnter();
    Add(std::move(L2), RectOfSize(10, Y + 44, 240, 18));
    const TColor Fills[] = {RGBToColor(240, 200, 80), RGBToColor(90, 150, 220), RGBToColor(120, 200, 120)};
    for (int i = 0; i < 3; ++i) {
      auto P = std::make_unique<TKwColorPanel>(FServices);
      P->Color = Fills[i];
      P->BorderWidth = i * 2;
      P->BorderColor = RGBToColor(30, 30, 30);
      Add(std::move(P), RectOfSize(270 + i * 70, Y + 20, 60, 40));
    }
    auto Lb = std::make_unique<TKwScrolledListbox>(FServices);
    TKwScrolledListbox& List = Add(std::move(Lb), RectOfSize(500, Y + 20, 300, 180));
    List.Color = RGBToColor(250, 250, 250);
    List.SetItemHeight(20);
    // At 20 pixels a row about nine of the 1000 rows fit into the height of 180, which gives the
    // list a long scroll range.
    List.SetItemCount(1000);
    List.SetItemIndex(3);
    List.OnDrawItem = [](TKwListbox* S, TCanvas& C, int AIndex, const TRect& R) {
      const bool Sel = AIndex == S->ItemIndex();
      C.FillRect(R, Sel ? RGBToColor(60, 110, 200) : RGBToColor(250, 250, 250));
      TFont F{cDefaultUiFont, 9, 0, Sel ? clWhite : RGBToColor(30, 30, 30)};
      C.SetFont(F);
      // A clear brush keeps the text from painting its own background over the row colour filled
      // above.
      C.SetBrush({clWhite, bsClear});
      C.TextOut(R.Left + 6, R.Top + 3, u"row " + U(std::to_string(AIndex).c_str()));
    };
    auto Lb2 = std::make_unique<TKwListbox>(FServices);
    TKwListbox& Plain = Add(std::move(Lb2), RectOfSize(820, Y + 20, 200, 180));
    Plain.SetItemCount(50);
    Plain.SetItemIndex(1);
  }
};

}  // namespace

// The gallery is on the heap so that it can be destroyed at a chosen point: after the host, which
// was made for its Root, and while Platform and App still exist. Returns 1 when the picture cannot
// be written, else 0.
int RenderWidgetGallery(int argc, char** argv, const std::string& APath) {
  // Qt chooses its platform while QApplication is constructed, so the variable must be set before
  // that.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Palimpa"));
  TQtPlatform Platform;
  auto G = std::make_unique<TGallery>(Platform);
  std::unique_ptr<TControlHost> Host = Platform.CreateHost(G->Root);
  QWidget* Window = TQtPlatform::HostWidget(*Host);
  Window->resize(kWidth, kHeight);
  G->TabStrips();
  G->Groups();
  G->StatusBars();
  G->Toolbar();
  G->Gauges();
  G->SmallControls();
  G->Trees();
  Window->show();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  (void)Window->grab();  // the first paint lays the tabs out
  // Runs in the order of queueing; the events processed afterwards let the controls react before
  // the second grab.
  for (auto& Step : G->AfterPaint) Step();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  // A QImage holds its own pixels, so it can be saved after the window is gone.
  const QImage Picture = Window->grab().toImage();
  Host.reset();
  G.reset();
  // The format is named, so the extension of APath does not matter.
  if (!Picture.save(QString::fromStdString(APath), "PNG")) {
    std::fprintf(stderr, "palimpa: cannot write %s\n", APath.c_str());
    return 1;
  }
  return 0;
}

}  // namespace palimpa
