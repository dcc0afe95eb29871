// An editor off the screen holds no picture, and coming back it paints a
// picture of what it is now, never one left from before it was hidden.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/commands.h"
#include "editor/syn_edit.h"
#include "paint_qt_app.h"
#include "platform/base/manual_platform.h"
#include "platform/ui/qt_canvas.h"

namespace palimpa {
namespace {

constexpr std::u16string_view kText =
    u"first line, long enough to wrap at the narrow width of the second size\n"
    u"\tsecond\n"
    u"third line with words\n"
    u"fourth";

// An editor inside a frame, as in a tab: hiding the frame hides the editor.
struct TFramedEditor {
  TManualPlatform Platform;
  TPlatformServices Services;
  TControl Frame;
  TManualControlHost FrameHost;
  TKwSynEdit Edit;
  std::unique_ptr<TControlHost> EditHost;

  TFramedEditor(int AWidth, int AHeight) : Services(MakeServices()), FrameHost(Frame, AWidth, AHeight), Edit(Services) {
    Edit.SetOptCharSpacingY(0);
    EditHost = FrameHost.CreateChildHost(Edit);
    SetSize(AWidth, AHeight);
    Edit.SetText(kText);
  }
  TPlatformServices MakeServices() {
    TPlatformServices s = Platform.Services();
    s.Images = TQtImage::Factory();
    return s;
  }
  void SetSize(int AWidth, int AHeight) { EditHost->SetBounds({0, 0, AWidth, AHeight}); }
  // What the screen shows after a paint of the whole control.
  QImage Screen() {
    auto& host = static_cast<TManualControlHost&>(*EditHost);
    TQtImage screen(host.ClientWidth(), host.ClientHeight());
    host.PaintTo(screen.Canvas());
    return screen.Image();
  }
};

TEST(HiddenPicture, MadeByThePaintNotByTheResize) {
  test::PaintTestApplication();
  TFramedEditor e(400, 160);
  EXPECT_EQ(nullptr, e.Edit.Bitmap()) << "laid out at its size, not yet painted";
  e.SetSize(1050, 100);
  e.Edit.SetLineTop(2);
  EXPECT_EQ(nullptr, e.Edit.Bitmap());
  EXPECT_EQ(2, e.Edit.LineTop()) << "laid out all the same";
  e.Screen();
  ASSERT_NE(nullptr, e.Edit.Bitmap());
  EXPECT_EQ(1200, e.Edit.Bitmap()->Width());
  EXPECT_EQ(200, e.Edit.Bitmap()->Height());
}

TEST(HiddenPicture, ShownAgainPaintsWhatAFreshEditorPaints) {
  test::PaintTestApplication();
  TFramedEditor e(400, 160);
  e.Screen();
  ASSERT_NE(nullptr, e.Edit.Bitmap());
  // An edit on the screen asks for its rows only; the tab is hidden before
  // they are painted.
  e.Edit.DoCommand(cCmdDeleteLine, {});

  e.FrameHost.SetVisible(false);
  EXPECT_EQ(nullptr, e.Edit.Bitmap()) << "a hidden tab's editor lets its picture go";
  e.SetSize(260, 200);
  e.Edit.SetLineTop(0);
  e.Edit.DoCommand(cCmdTyping, u"typed while hidden ");
  EXPECT_EQ(nullptr, e.Edit.Bitmap()) << "resizing, scrolling and editing off the screen make none";

  e.FrameHost.SetVisible(true);
  const QImage shown = e.Screen();
  ASSERT_NE(nullptr, e.Edit.Bitmap());
  EXPECT_GE(e.Edit.Bitmap()->Width(), 260);
  EXPECT_GE(e.Edit.Bitmap()->Height(), 200);

  TFramedEditor fresh(260, 200);
  fresh.Edit.DoCommand(cCmdDeleteLine, {});
  fresh.Edit.DoCommand(cCmdTyping, u"typed while hidden ");
  EXPECT_EQ(fresh.Screen(), shown);

  // Hidden and shown with nothing changed in between: the same picture.
  e.FrameHost.SetVisible(false);
  e.FrameHost.SetVisible(true);
  EXPECT_EQ(shown, e.Screen());
}

}  // namespace
}  // namespace palimpa
