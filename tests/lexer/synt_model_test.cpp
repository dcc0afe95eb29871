// The lexer definition model: naming, styles, name resolution, change
// propagation, masters bookkeeping and copying.
#include <gtest/gtest.h>

#include "lexer/syntax_manager.h"

namespace palimpa {
namespace {

// Exercises a lexer definition as an object graph: styles, rules and sub-lexers that refer to one
// another by name or pointer. The tests build small definitions, then rename, delete, load, copy
// or free parts and check that references lead to the right object or become null. The other
// thread is notification: a change in a definition has to reach its clients and those of the
// lexers that use it as a sub-lexer. Most tests rely on default names, numbered per collection.
std::vector<std::string> StyleNames(const TvdSyntAnalyzer& def) {
  std::vector<std::string> names;
  for (int i = 0; i < def.Formats().Count(); ++i) names.push_back(def.Formats().Items(i)->DisplayName());
  return names;
}

TEST(SyntModel, NewItemsTakeTheSmallestFreeNumberAndRenamesStayUnique) {
  TvdSyntAnalyzer def;
  for (int i = 0; i < 3; ++i) def.Formats().Add();
  // The constructor already puts "Marked block" at index 0, so the added styles start at index 1.
  EXPECT_EQ(StyleNames(def), (std::vector<std::string>{"Marked block", "Style 1", "Style 2", "Style 3"}));
  // Index 2 is "Style 2". Its number becomes free and the next new style takes it, though that
  // style is appended at index 3, after "Style 3".
  def.Formats().Delete(2);
  def.Formats().Add();
  EXPECT_EQ(def.Formats().Items(3)->DisplayName(), "Style 2");

  TvdSyntaxFormat* first = def.Formats().Items(1);
  first->SetDisplayName("Style 3");  // taken: ignored
  EXPECT_EQ(first->DisplayName(), "Style 1");
  first->SetDisplayName("style 3");  // names compare case-sensitively
  EXPECT_EQ(first->DisplayName(), "style 3");

  EXPECT_EQ(def.TokenRules().Add()->DisplayName(), "Token rule 1");
  EXPECT_EQ(def.BlockRules().Add()->DisplayName(), "Tag block rule 1");
  EXPECT_EQ(def.SubAnalyzers().Add()->DisplayName(), "Sub lexer rule 1");
}

TEST(SyntModel, StyleHiddenIsMaskedByFormatFlagsAndBordersAreIndexedBySide) {
  TvdSyntAnalyzer def;
  TvdSyntaxFormat* style = def.Formats().Add();
  // Each flag bit lets one property take effect. With the ffHidden bit cleared, Hidden reads false
  // although true was stored; restoring the bit brings the stored value back.
  style->SetFormatFlags(cAllFormatFlags & ~(1u << ffHidden));
  style->SetHidden(true);
  EXPECT_FALSE(style->Hidden());
  style->SetFormatFlags(cAllFormatFlags);
  EXPECT_TRUE(style->Hidden());

  EXPECT_EQ(style->BorderColor(bsLeft), 0);
  style->SetBorderType(bsTop, blWavyLine);
  style->SetBorderColor(bsBottom, 0x123456);
  // There are four sides, 0 to 3. Writing to another index does nothing, and reading one gives the
  // neutral values blNone and 0.
  style->SetBorderType(7, blSolid);  // ignored
  EXPECT_EQ(style->BorderType(1), blWavyLine);
  EXPECT_EQ(style->BorderColor(3), 0x123456);
  EXPECT_EQ(style->BorderType(7), blNone);
  EXPECT_EQ(style->BorderColor(-1), 0);
}

TEST(SyntModel, DeletingAReferencedStyleLeavesNilReferences) {
  TvdSyntAnalyzer def;
  TvdSyntaxFormat* style = def.Formats().Add();
  style->SetDisplayName("Keyword");
  def.SetDefaultStyleName("Keyword");
  TvdTokenRule* rule = def.TokenRules().Add();
  rule->SetStyleName("Keyword");
  TvdTagBlockCondition* block = def.BlockRules().Add();
  block->SetTreeItemStyle("Keyword");
  ASSERT_EQ(def.DefStyle(), style);
  ASSERT_EQ(rule->Style(), style);

  // Counting starts after the set-up, so only the deletion can raise the number.
  int changes = 0;
  def.OnChange = [&](TvdSyntAnalyzer&) { ++changes; };
  // Index 0 is the constructor's own style, so 1 is "Keyword". The default style, the token rule
  // and the block rule all refer to it, and each must let go before the object is freed.
  def.Formats().Delete(1);
  EXPECT_EQ(def.DefStyle(), nullptr);
  EXPECT_EQ(def.DefaultStyleName(), "");
  EXPECT_EQ(rule->Style(), nullptr);
  EXPECT_EQ(rule->StyleName(), "");
  EXPECT_EQ(block->TreeItemStyleObj(), nullptr);
  EXPECT_GE(changes, 1);
}

TEST(SyntModel, NamesReadWhileLoadingResolveWhenLoadingEnds) {
  // The block rule names, as its BlockName, a rule listed after it.
  TvdSyntAnalyzer def;
  // 'Outer' doesn't exist yet when 'Inner' is read, so its two references can't be resolved on the
  // spot. The style 'Str' has been read by then.
  def.LoadFromString(
      "object X: TLibSyntAnalyzer\r\n"
      "  Formats = <\r\n    item\r\n      DisplayName = 'Str'\r\n    end>\r\n"
      "  BlockRules = <\r\n"
      "    item\r\n      DisplayName = 'Inner'\r\n      BlockName = 'Outer'\r\n      StyleName = 'Str'\r\n"
      "      BlockEnd = 'Outer'\r\n    end\r\n"
      "    item\r\n      DisplayName = 'Outer'\r\n    end>\r\n"
      "  DefaultStyleName = 'Str'\r\nend\r\n");
  TvdTagBlockCondition* inner = def.BlockRules().Items(0);
  TvdTagBlockCondition* outer = def.BlockRules().Items(1);
  EXPECT_EQ(inner->Block(), outer);
  EXPECT_EQ(inner->BlockEndCond(), outer);
  EXPECT_EQ(inner->Style(), def.Formats().Items(0));
  EXPECT_EQ(def.DefStyle(), def.Formats().Items(0));
  // Formats was replaced by the file's styles, the constructor's included.
  EXPECT_EQ(def.Formats().Count(), 1);
}

TEST(SyntModel, AssignResolvesForwardBlockEndInTheCopy) {
  TvdSyntAnalyzer source;
  for (int i = 0; i < 4; ++i) source.BlockRules().Add();
  // Both references point forward to the last rule. Copied in order, rule 0 would look for a
  // fourth rule that the copy doesn't have yet.
  source.BlockRules().Items(0)->SetBlockEnd("Tag block rule 4");
  source.BlockRules().Items(2)->SetBlockName("Tag block rule 4");
  source.SetLexerName("Src");
  TvdCodeTemplate* tpl = source.CodeTemplates().Add();
  *tpl = {"for", "loop", true, {"for (;;) {", "}"}};
  source.CodeTemplates().Add()->Name = "while";

  TvdSyntAnalyzer copy;
  copy.Assign(source);
  ASSERT_EQ(copy.BlockRules().Count(), 4);
  // The reference has to lead to the copy's own rule; one into the source would dangle once the
  // source is gone.
  EXPECT_EQ(copy.BlockRules().Items(0)->BlockEndCond(), copy.BlockRules().Items(3));
  EXPECT_EQ(copy.BlockRules().Items(2)->Block(), copy.BlockRules().Items(3));
  EXPECT_EQ(copy.LexerName(), "Src");
  ASSERT_EQ(copy.CodeTemplates().Count(), 2);
  EXPECT_EQ(*copy.CodeTemplates().Items(0), *source.CodeTemplates().Items(0));
  EXPECT_EQ(copy.CodeTemplates().Items(1)->Name, "while");
}

TEST(SyntModel, SubLexerRulesKeepTheMastersList) {
  // Held by a pointer so that the sub-lexer can be freed while the master still lives.
  auto sub = std::make_unique<TvdSyntAnalyzer>();
  TvdSyntAnalyzer master;
  TvdSubAnalyzerRule* a = master.SubAnalyzers().Add();
  TvdSubAnalyzerRule* b = master.SubAnalyzers().Add();
  a->SetSyntAnalyzer(sub.get());
  b->SetSyntAnalyzer(sub.get());
  // Two rules name the sub-lexer, but their master is listed once. It may leave the list only when
  // the last such rule lets go, as the next steps check.
  EXPECT_EQ(sub->Masters(), std::vector<TvdSyntAnalyzer*>{&master});
  a->SetSyntAnalyzer(nullptr);
  EXPECT_EQ(sub->Masters().size(), 1u) << "the other rule still names the sub-lexer";
  b->SetSyntAnalyzer(nullptr);
  EXPECT_TRUE(sub->Masters().empty());

  // A rule naming its own definition lists nothing anywhere.
  a->SetSyntAnalyzer(&master);
  EXPECT_TRUE(master.Masters().empty());
  a->SetSyntAnalyzer(nullptr);

  // Freeing the sub-lexer clears the references to it.
  a->SetSyntAnalyzer(sub.get());
  // The rule doesn't own the sub-lexer; the dying definition uses its masters list to find the
  // rules that still point to it.
  sub.reset();
  EXPECT_EQ(a->SyntAnalyzer(), nullptr);
}

TEST(SyntModel, ChangesOfRulesClearTheClientsAndReachMasters) {
  struct TCountingClient : TvdSyntClientLink {
    int Cleared = 0, Formats = 0;
    void ClearClientResults() override { ++Cleared; }
    void ClientFormatChanged() override { ++Formats; }
  };
  // The sub-lexer has its own client and the master has another, so the counts show how far a
  // change travels.
  TvdSyntAnalyzer sub, master;
  master.SubAnalyzers().Add()->SetSyntAnalyzer(&sub);
  TCountingClient subClient, masterClient;
  sub.AddClientLink(&subClient);
  master.AddClientLink(&masterClient);

  // One added rule clears both clients once: results of the master may hold tokens made by the
  // sub-lexer.
  sub.TokenRules().Add();
  EXPECT_EQ(subClient.Cleared, 1);
  EXPECT_EQ(masterClient.Cleared, 1);
  EXPECT_GE(masterClient.Formats, 1);

  sub.SetLexerName("quiet");  // stored without notification
  sub.SetSkipSpaces(false);
  // Two setters ran, but the count rose only from 1 to 2: the name change was silent and the
  // SkipSpaces change was not.
  EXPECT_EQ(subClient.Cleared, 2);
  // The links are raw pointers and the clients are destroyed before the definitions, so they are
  // taken off first.
  sub.RemoveClientLink(&subClient);
  master.RemoveClientLink(&masterClient);
}

}  // namespace
}  // namespace palimpa

namespace palimpa {
namespace {

TEST(SyntModel, BlockRuleWritersKeepTheirInvariants) {
  TvdSyntAnalyzer def;
  TvdTagBlockCondition* open = def.BlockRules().Add();
  TvdTagBlockCondition* close = def.BlockRules().Add();
  EXPECT_EQ(open->BlockType(), btRangeStart);
  EXPECT_TRUE(open->DisplayInTree());
  EXPECT_EQ(open->TokenType(), -1);
  EXPECT_EQ(open->TreeItemImage(), -1);
  close->SetBlockOffset(2);
  // Offset and end condition are set while the rule is still a range start, so that the type
  // change below has something to clear.
  close->SetBlockEnd(open->DisplayName());
  ASSERT_EQ(close->BlockEndCond(), open);
  close->SetBlockType(btLineBreak);  // a separator has no range to pair or offset
  EXPECT_EQ(close->BlockOffset(), 0);
  EXPECT_EQ(close->BlockEndCond(), nullptr);
  // A text of nothing but line breaks is stored as empty; with other characters in it, the break
  // at the end is kept.
  close->SetAutoCloseText(u"\r\n");
  EXPECT_EQ(close->AutoCloseText(), u"");
  close->SetAutoCloseText(u"end;\r\n");
  EXPECT_EQ(close->AutoCloseText(), u"end;\r\n");
  // An unknown name is not kept for later: the reference becomes null and the name reads back
  // empty.
  close->SetBlockName("no such rule");
  EXPECT_EQ(close->Block(), nullptr);
  EXPECT_EQ(close->BlockName(), "");
}

}  // namespace
}  // namespace palimpa

namespace palimpa {
namespace {

TEST(SyntModel, ClientsOutlivingTheirDefinitionAreTold) {
  struct TClient : TvdSyntClientLink {
    bool OwnerGone = false;
    void ClearClientResults() override {}
    void ClientFormatChanged() override {}
    void ClientOwnerDestroyed() override { OwnerGone = true; }
  } client;
  auto def = std::make_unique<TvdSyntAnalyzer>();
  def->AddClientLink(&client);
  // The client was never unlinked, so the definition still knows it and must tell it before going,
  // or the client would keep a dead pointer.
  def.reset();
  EXPECT_TRUE(client.OwnerGone);
}

}  // namespace
}  // namespace palimpa

namespace palimpa {
namespace {

TEST(SyntModel, DeletingAReferencedBlockRuleLeavesNilReferences) {
  TvdSyntAnalyzer def;
  TvdTagBlockCondition* open = def.BlockRules().Add();
  TvdTagBlockCondition* close = def.BlockRules().Add();
  // The rule is referred to from three collections, partly by name and partly by pointer. Both
  // ways must end in the same tracked reference.
  close->SetBlockEnd(open->DisplayName());
  close->SetBlock(open);
  TvdTokenRule* token = def.TokenRules().Add();
  token->SetBlock(open);
  TvdSubAnalyzerRule* sub = def.SubAnalyzers().Add();
  sub->SetBlockName(open->DisplayName());
  ASSERT_EQ(sub->Block(), open);
  // Index 0 is the opening rule. The closing rule moves up to index 0, but its pointer here stays
  // valid.
  def.BlockRules().Delete(0);
  EXPECT_EQ(close->BlockEndCond(), nullptr);
  EXPECT_EQ(close->Block(), nullptr);
  EXPECT_EQ(token->Block(), nullptr);
  EXPECT_EQ(sub->Block(), nullptr);
  // The name empties along with the pointer, so no name of a deleted rule lingers.
  EXPECT_EQ(close->BlockEnd(), "");
}

}  // namespace
}  // namespace palimpa
