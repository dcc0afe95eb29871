// Two small informational dialogs: TfmAbout (the product name, version,
// build line, the maker's site and, on request, the credits) and
// TfmAddonReport (what an add-on installation did).
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "editor/syn_edit.h"
#include "platform/base/menu.h"
#include "widgets/link_label.h"

class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace palimpa {

class TControlHost;
class TIniFile;
class TQtPlatform;

// The web site the about dialog links to; the help commands' pages are
// below it.
inline constexpr const char* cAppWebSite = "https://palimpa.org";

class TfmAbout final : public QDialog {
 public:
  TfmAbout(TQtPlatform& APlatform, QWidget* AParent);
  ~TfmAbout() override;

  QLabel* LabelName = nullptr;
  QLabel* labelVer = nullptr;
  QLabel* labelInf = nullptr;
  TLinkLabel Link;
  // The credits, hidden until the Credits button shows them.
  TKwSynEdit memo;
  TPopupMenu PopupText;
  QDialogButtonBox* ButtonPanel1 = nullptr;
  QPushButton* bOk = nullptr;
  QPushButton* bCredits = nullptr;

  // The texts of a translation (a missing key keeps the current text).
  void Localize(const TIniFile& AIni);
  QWidget* MemoWidget() const;
  bool CreditsShown() const;
  void bCreditsClick();
  void mnuTextCopyClick();
  void mnuTextSelClick();
  // Opens the link under the point where the menu was opened, if any.
  void mnuTextOpenUrlClick();
  // Where the text menu was last opened (screen pixels).
  TPixelPoint PopupPoint{-1, -1};

 protected:
  void showEvent(QShowEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  TQtPlatform& FPlatform;
  std::unique_ptr<TControlHost> FLinkHost, FMemoHost;
};

// The build line: the system, the processor and the widget set joined by
// "-", then ", " and the compiler with its version.
std::string AboutBuildDescription();
// The fixed credits text.
const std::u16string& AboutCreditsText();

class TfmAddonReport final : public QDialog {
 public:
  explicit TfmAddonReport(QWidget* AParent);

  QListWidget* ListBox1 = nullptr;
  QLabel* PanelInfo = nullptr;
  QPushButton* btnOk = nullptr;

  // One row per line of the report (lines end at line feeds; the rows stop
  // at the first empty line); the info panel shows only with text.
  void SetReport(const std::string& AReport, const std::string& AInfo);

 protected:
  void showEvent(QShowEvent* AEvent) override;
};

// The rows of a report: its lines up to the first empty one.
std::vector<std::string> AddonReportRows(const std::string& AReport);

// Shows the report of an installed add-on modally.
void DoDialogAddonReport(const std::string& AReport, const std::string& AInfo);

}  // namespace palimpa
