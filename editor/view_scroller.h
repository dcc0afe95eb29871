// Keeps the scroll bars of one editor in step with its view: the platform's
// bars and the editor's own (TKwScroll) after a paint, the scroll messages
// they send back, and the hint with the top line while a thumb is dragged.
// It remembers the scroll infos of the last scroll event, so that the event
// is raised once per change.
#pragma once

#include "editor/editor_types.h"
#include "editor/scroll_bar.h"
#include "platform/base/control.h"

namespace palimpa {

class TKwSynEdit;
class TKwTextView;
class TKwDisplayRows;

class TKwViewScroller {
 public:
  TKwViewScroller(TKwSynEdit& AEdit, TKwTextView& AView, TKwDisplayRows& ARows);
  TKwViewScroller(const TKwViewScroller&) = delete;
  TKwViewScroller& operator=(const TKwViewScroller&) = delete;

  // Set while the editor itself moves its scroll bars, so that their change
  // events are ignored.
  bool ScrollbarsUpdating = false;

  // Puts the own bars into the editor's new window.
  void HostChanged();
  // Whether the own bar of that kind is shown now.
  bool CustomScrollbarVisible(TScrollBarKind AKind) const;
  // Recomputes the scroll infos and both kinds of bars; true when a platform
  // bar appeared or disappeared, or the horizontal position had to move into
  // the range (the picture is stale then).
  bool UpdateScrollbars();
  // Applies a scroll message to an info; false while the thumb is dragged.
  bool ApplyScrollMessage(const TKwScrollMessage& AMsg, TKwSynScrollInfo& AInfo);
  void DoScrollMessage(TScrollBarKind AKind, const TKwScrollMessage& AMsg);
  void OnCustomScrollbarChange(TKwScroll& ABar);
  void ShowScrollHint();
  void HideHint();

 private:
  void OnPlatformScroll(TScrollBarKind AKind, TScrollCode ACode, int APos);

  TKwSynEdit& FEdit;
  TKwTextView& FView;
  TKwDisplayRows& FRows;
  TKwSynScrollInfo FPrevScrollHorz{0, 0, 0, 0, 0}, FPrevScrollVert{0, 0, 0, 0, 0};
  bool FHintShown = false;
};

}  // namespace palimpa
