// Events with several listeners: order, handles that unsubscribe, changes
// made by listeners while the event is raised, and the editor's events next
// to its single-slot properties.
#include "editor/multicast.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "editor/commands.h"
#include "editor_rig.h"

namespace palimpa {
namespace {

TEST(Multicast, ListenersInOrderUntilTheirHandleGoes) {
  TKwMulticast<int> event;
  std::string heard;
  TKwSubscription a = event.Subscribe([&](int n) { heard += "a" + std::to_string(n); });
  {
    TKwSubscription b = event.Subscribe([&](int n) { heard += "b" + std::to_string(n); });
    event.Raise(1);
  }
  event.Raise(2);
  TKwSubscription moved = std::move(a);  // the hold moves with the handle
  event.Raise(3);
  moved.Reset();
  event.Raise(4);
  EXPECT_EQ("a1b1a2a3", heard);
  EXPECT_FALSE(event.HasListeners());
}

TEST(Multicast, ListenersChangingTheListWhileRaised) {
  TKwMulticast<> event;
  std::string heard;
  TKwSubscription first, second, late;
  // The first listener drops the second and adds a late one: the second is
  // not called any more, the late one from the next raise on.
  first = event.Subscribe([&] {
    heard += "1";
    second.Reset();
    if (!late.Subscribed()) late = event.Subscribe([&] { heard += "L"; });
  });
  second = event.Subscribe([&] { heard += "2"; });
  event.Raise();
  event.Raise();
  EXPECT_EQ("11L", heard);

  // A listener that drops itself and one raising the event again.
  TKwMulticast<> other;
  int calls = 0;
  TKwSubscription self;
  self = other.Subscribe([&] {
    ++calls;
    self.Reset();
    other.Raise();  // nested: the dropped listener is not called again
  });
  other.Raise();
  other.Raise();
  EXPECT_EQ(1, calls);
}

TEST(Multicast, EventAndHandleOutliveEachOther) {
  TKwSubscription handle;
  {
    TKwMulticast<> event;
    handle = event.Subscribe([] {});
  }
  handle.Reset();  // the event is gone: nothing to do

  // A listener may destroy the event it is called from.
  auto owned = std::make_unique<TKwMulticast<>>();
  int after = 0;
  TKwSubscription killer = owned->Subscribe([&] { owned.reset(); });
  TKwSubscription next = owned->Subscribe([&] { ++after; });
  owned->Raise();
  EXPECT_EQ(nullptr, owned);
  EXPECT_EQ(1, after);  // the raise in progress finishes
}

TEST(Multicast, ThrowingListenerLeavesTheEventUsable) {
  TKwMulticast<> event;
  int good = 0;
  TKwSubscription bad;
  bad = event.Subscribe([&] {
    bad.Reset();
    throw std::runtime_error("listener failed");
  });
  TKwSubscription other = event.Subscribe([&] { ++good; });
  EXPECT_THROW(event.Raise(), std::runtime_error);
  event.Raise();
  EXPECT_EQ(1, good);  // the thrower was removed, the other still listens
}

// Both parties hear each kind of change; the owner's property as well.
TEST(Multicast, EditorEventsReachEveryListener) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  rig.SetLines({u"abc", u"def"});
  rig.Paint();  // the scroll state settles
  std::string heard;
  TKwSubscription changes1 = e.Events.Changed.Subscribe([&](TKwSynEdit&) { heard += "c1 "; });
  TKwSubscription changes2 = e.Events.Changed.Subscribe([&](TKwSynEdit&) { heard += "c2 "; });
  TKwSubscription carets = e.Events.CaretsMoved.Subscribe([&](TKwSynEdit&) { heard += "m "; });
  TKwSubscription scrolls = e.Events.Scrolled.Subscribe([&](TKwSynEdit&) { heard += "s "; });
  e.OnChange = [&](TKwSynEdit&) { heard += "OnChange "; };
  e.DoCommand(cCmdTyping, u"x");
  EXPECT_EQ("m c1 c2 OnChange ", heard);
  heard.clear();
  changes1.Reset();
  e.DoCommand(cCmdScrollLineDown, {});
  e.DoCommand(cCmdTyping, u"y");
  EXPECT_EQ("s m c2 OnChange ", heard);
}

}  // namespace
}  // namespace palimpa
