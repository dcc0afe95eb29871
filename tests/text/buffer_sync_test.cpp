// TKwBufferSync keeping a flat text buffer in step with a document from its
// line changes: after every kind of edit (typing, line breaks, joins, line
// deletes, undo and redo, a reload) the buffer must hold exactly the text a
// fresh fill gives, and edits the stream describes must not cost a fill.
#include "text/buffer_sync.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "text/line_store.h"
#include "text/string_buffer.h"

namespace palimpa {
namespace {

struct TSyncRig {
  TKwStrings Doc;
  TKwStringBuffer Buffer;
  TKwBufferSync Sync;
  TSyncRig() {
    Doc.SetLinesFromUtf16(u"alpha\nbeta\ngamma\ndelta\n\nzeta");
    Doc.OnLineChange = [this](TKwStrings&, int32_t ALine, TKwLineChangeKind AKind) { Sync.NoteChange(ALine, AKind); };
    EXPECT_TRUE(Sync.Apply(Doc, Buffer));  // the first fill is whole
  }
  std::u16string Fresh() const {
    TKwStringBuffer fresh;
    fresh.SetupFromStrings(Doc);
    return fresh.View().Copy(0, fresh.Length());
  }
  std::u16string Held() const { return Buffer.View().Copy(0, Buffer.Length()); }
};

TEST(BufferSync, EveryKindOfEditArrivesLineByLine) {
  TPoint shift, after;
  struct TStep {
    const char* Name;
    std::function<void(TKwStrings&)> Edit;
    bool Whole;  // the change cannot be told line by line
  };
  const TStep steps[] = {
      {"type in a line", [&](TKwStrings& d) { d.InsertText(2, 1, u"x", false, shift, after); }, false},
      {"break a line", [&](TKwStrings& d) { d.InsertText(1, 2, u"\n", false, shift, after); }, false},
      {"join lines", [&](TKwStrings& d) { d.DeleteRange(3, 0, 0, 2, shift, after); }, false},
      {"paste lines", [&](TKwStrings& d) { d.InsertText(0, 3, u"p\nq\nr\n", false, shift, after); }, false},
      {"delete lines", [&](TKwStrings& d) { d.DeleteLines(1, 3, true); }, false},
      {"two edits far apart",
       [&](TKwStrings& d) {
         d.SetLine(0, u"first");
         d.SetLine(d.Count() - 1, u"last");
       },
       false},
      {"undo", [&](TKwStrings& d) { d.Undo(false); }, false},
      {"redo", [&](TKwStrings& d) { d.Redo(false); }, false},
      {"nothing", [&](TKwStrings&) {}, false},
      {"reload", [&](TKwStrings& d) { d.SetLinesFromUtf16(u"new\ntext"); }, true},
      {"edit after the reload", [&](TKwStrings& d) { d.SetLine(1, u"texts"); }, false},
  };
  TSyncRig rig;
  for (const TStep& s : steps) {
    s.Edit(rig.Doc);
    EXPECT_EQ(s.Whole, rig.Sync.Apply(rig.Doc, rig.Buffer)) << s.Name;
    EXPECT_TRUE(rig.Held() == rig.Fresh()) << s.Name;
    EXPECT_FALSE(rig.Sync.Dirty()) << s.Name;
  }
}

TEST(BufferSync, RandomEditsKeepTheBufferExact) {
  TSyncRig rig;
  std::mt19937 rng(7);
  TPoint shift, after;
  for (int round = 0; round < 300; ++round) {
    // A few edits between two applies, as between two searches.
    for (int k = 0, edits = 1 + static_cast<int>(rng() % 3); k < edits; ++k) {
      const int32_t y = static_cast<int32_t>(rng() % static_cast<uint32_t>(rig.Doc.Count()));
      const int32_t len = rig.Doc.GetLineLength(y);
      const int32_t x = len ? static_cast<int32_t>(rng() % static_cast<uint32_t>(len + 1)) : 0;
      switch (rng() % 5) {
        case 0:
          rig.Doc.InsertText(x, y, u"ab", false, shift, after);
          break;
        case 1:
          rig.Doc.InsertText(x, y, u"c\nd", false, shift, after);
          break;
        case 2:
          if (y + 1 < rig.Doc.Count()) rig.Doc.DeleteRange(x, y, 0, y + 1, shift, after);
          break;
        case 3:
          if (rig.Doc.Count() > 2) rig.Doc.DeleteLines(y, 1, true);
          break;
        default:
          rig.Doc.Undo(false);
      }
    }
    EXPECT_FALSE(rig.Sync.Apply(rig.Doc, rig.Buffer)) << "round " << round;
    ASSERT_TRUE(rig.Held() == rig.Fresh()) << "round " << round;
  }
}

TEST(BufferSync, AStreamThatDisagreesWithTheBufferFillsItWhole) {
  TSyncRig rig;
  // A change heard for a line the buffer never had: the next apply must not
  // trust the stream.
  rig.Sync.NoteChange(50, cLineChangeEdited);
  rig.Doc.SetLine(0, u"changed");
  EXPECT_TRUE(rig.Sync.Apply(rig.Doc, rig.Buffer));
  EXPECT_TRUE(rig.Held() == rig.Fresh());
  // Changes made while nobody listened are not in the stream either.
  rig.Doc.OnLineChange = nullptr;
  TPoint shift, after;
  rig.Doc.InsertText(0, 0, u"unheard\n", false, shift, after);
  rig.Sync.MarkFull();
  EXPECT_TRUE(rig.Sync.Apply(rig.Doc, rig.Buffer));
  EXPECT_TRUE(rig.Held() == rig.Fresh());
}

}  // namespace
}  // namespace palimpa
