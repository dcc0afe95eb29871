// Object handles for plug-ins: typed, never reused, stale ones resolve to
// nothing.
#include "plugins/engine/handle_registry.h"

#include <gtest/gtest.h>

#include <memory>

namespace palimpa {
namespace {

TEST(HandleRegistry, IdsAreTypedAndNeverComeBack) {
  THandleRegistry registry;
  int editor = 0, menu = 0;
  THandleToken first = registry.Register(THandleKind::Editor, &editor);
  THandleToken item = registry.Register(THandleKind::MenuItem, &menu);
  EXPECT_GT(first.Id(), 10000);
  EXPECT_GT(item.Id(), first.Id());
  EXPECT_EQ(registry.Find<int>(first.Id(), THandleKind::Editor), &editor);
  EXPECT_EQ(registry.Find(first.Id(), THandleKind::MenuItem), nullptr);  // another kind
  EXPECT_EQ(registry.IdOf(&menu, THandleKind::MenuItem), item.Id());
  for (int64_t unknown : {int64_t{0}, int64_t{1}, int64_t{2}, int64_t{10000}, int64_t{-5}, item.Id() + 1})
    EXPECT_EQ(registry.Find(unknown, THandleKind::Editor), nullptr) << unknown;

  // The object goes (its token with it): the id is stale for good, even when
  // a new object comes at the same address.
  const int64_t staleId = first.Id();
  first.Reset();
  EXPECT_EQ(registry.Find(staleId, THandleKind::Editor), nullptr);
  THandleToken again = registry.Register(THandleKind::Editor, &editor);
  EXPECT_NE(again.Id(), staleId);
  EXPECT_EQ(registry.Find(staleId, THandleKind::Editor), nullptr);
  EXPECT_EQ(registry.LiveCount(), 2u);

  // A moved token keeps the entry; the moved-from one no longer owns it.
  THandleToken moved = std::move(again);
  EXPECT_EQ(registry.Find<int>(moved.Id(), THandleKind::Editor), &editor);
  EXPECT_THROW(registry.Register(THandleKind::Editor, &editor), std::logic_error);
}

TEST(HandleRegistry, TokensMayOutliveTheRegistry) {
  int object = 0;
  THandleToken token;
  {
    THandleRegistry registry;
    token = registry.Register(THandleKind::Canvas, &object);
  }
  token.Reset();  // nothing left to remove from
  EXPECT_EQ(token.Id(), 0);
}

}  // namespace
}  // namespace palimpa
