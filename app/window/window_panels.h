// The side and bottom panels of the main window and their splitters: the
// side panel left of the editor groups (its first tab "Tree"), the bottom
// panel under them with the tabs "Console", "Output" and "Validate" and the
// panels plug-ins add after those. This owns the areas, the Output and
// Validate lists and the page the console goes into, and shows and hides
// the panels; the window runs the commands that call it.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/window/output_panel.h"
#include "widgets/listbox.h"

class QSplitter;

namespace palimpa {

class TCodeTreePanel;
class TControlHost;
class TPanelArea;
class TPanelTables;
class TQtPlatform;

// A colour of the current theme; an id the theme lacks gives the fallback.
TColor ThemeColorOr(const char* AId, TColor AFallback);

class TWindowPanels {
 public:
  // The fixed tabs of the bottom panel.
  static constexpr int cTabConsole = 0, cTabOutput = 1, cTabValidate = 2;
  // Smallest height of the bottom panel and width of the side panel a
  // splitter drag leaves.
  static constexpr int cPanelMinSize = 60;

  // AGroups: the editor groups' widget, placed between the panels.
  TWindowPanels(TQtPlatform& APlatform, QWidget* AGroups, QWidget* AParent);
  ~TWindowPanels();
  TWindowPanels(const TWindowPanels&) = delete;
  TWindowPanels& operator=(const TWindowPanels&) = delete;

  // The widget holding the panels and the groups.
  QWidget* Root() const;
  TPanelArea& Side() { return *FSide; }
  TPanelArea& Bottom() { return *FBottom; }
  // "L": between the side panel and the groups; "B": above the bottom panel.
  QSplitter* SplitterVert() const { return FSplitterVert; }
  QSplitter* SplitterHorz() const { return FSplitterHorz; }
  // The console's place: the page of the Console tab.
  QWidget* ConsolePage() const { return FConsolePage; }
  TKwListbox ListboxOut, ListboxVal;
  // Their line positions, drawing and keys.
  TOutputList Out{ListboxOut}, Val{ListboxVal};
  // The output-like list of a list box (Output, Validate, the lists added
  // below); null for others.
  TOutputList* OutputListOf(const TKwListbox* AList);
  // Another output-like list (a plug-in's log panel): drawn, keyed and
  // opened like the Output list, its lines read with the record AProps
  // gives. AList outlives it or is removed first.
  TOutputList& AddOutputList(TKwListbox& AList, std::function<const TAppPanelProps*()> AProps);
  void RemoveOutputList(const TKwListbox* AList);
  // The code tree, the side panel's first page.
  TCodeTreePanel& CodeTree() { return *FCodeTree; }
  // The panels plug-ins add.
  TPanelTables& Tables() { return *FTables; }

  // The console's input or log, the Output or the Validate list has the
  // keyboard focus.
  bool BottomPanelFocused() const;
  bool GetShowBottom() const;
  bool GetShowSidePanel() const;
  // Shows or hides the panel; hiding a panel that has the focus gives the
  // focus to the current editor (FocusEditor).
  void SetShowBottom(bool AValue);
  void SetShowSidePanel(bool AValue);
  // The bottom panel shown on that tab; with AFocus its page takes the focus.
  void ShowBottomTab(int AIndex, bool AFocus);
  // The side panel shown, on the tab of that caption when it is not empty.
  void ShowSideTab(const std::string& ACaption);
  // Sizes as the history file keeps them: the side panel's width, the
  // bottom panel's height.
  int SideSize() const;
  int BottomSize() const;
  void SetSizes(int ASide, int ABottom);

  // Gives the keyboard focus to the current editor.
  std::function<void()> FocusEditor;
  // The side panel was shown (the code tree is refilled).
  std::function<void()> OnSideShown;
  // The Output and Validate lists in that font ("default": the interface
  // font), their rows as high as "Pyj" in it plus 3 pixels.
  void SetOutputFont(const std::string& AName, int ASize);
  // The handles of the two splitters in that colour.
  void SetSplitterColor(TColor AColor);

  // Draws one line of an output-like list (Output, Validate, the log panels
  // plug-ins add) in the theme's list colours, the selected line
  // highlighted: the text 4 pixels right of the row's left edge, 1 below
  // its top.
  static void DrawListLine(TKwListbox* AList, TCanvas& C, int AIndex, const TRect& ARect);
  // The same with AHot: the line names a file position (the theme's
  // hot-key font colour unless selected).
  static void DrawListRow(TKwListbox& AList, TCanvas& C, int AIndex, const TRect& ARect, bool AHot);

 private:
  QSplitter* FSplitterHorz;
  QSplitter* FSplitterVert;
  TPanelArea* FSide;
  TPanelArea* FBottom;
  QWidget* FConsolePage;
  std::unique_ptr<TCodeTreePanel> FCodeTree;
  std::unique_ptr<TPanelTables> FTables;
  std::vector<std::unique_ptr<TOutputList>> FOutputLists;
  std::unique_ptr<TControlHost> FOutHost, FValHost;
  // What the panels measured when last shown (a hidden panel has no size).
  int FSideSize = 202, FBottomSize = 200;
};

}  // namespace palimpa
