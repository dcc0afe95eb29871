// The lexer adapter's answers to the application: tokens, ranges,
// sub-lexer ranges and the code tree.
#include <algorithm>

#include "lexer/adapter/adapter_vandor.h"
#include "lexer/block_rule.h"
#include "lexer/client_analyzer.h"
#include "lexer/sub_lexer_rule.h"
#include "lexer/syntax_format.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// A name or group for the tree: trimmed of blanks and control characters,
// and only its first line.
std::string TreeText(const std::u16string& AText) {
  size_t from = 0, to = AText.size();
  while (from < to && AText[from] <= 32) ++from;
  while (to > from && AText[to - 1] <= 32) --to;
  std::u16string_view s(AText.data() + from, to - from);
  if (const size_t lf = s.find(u'\n'); lf != s.npos) s = s.substr(0, lf);
  if (const size_t cr = s.find(u'\r'); cr != s.npos) s = s.substr(0, cr);
  return Utf16ToUtf8(s);
}

}  // namespace

void TKwAdapterVandor::GetTokenProps(int AIndex, TPoint& APntStart, TPoint& APntEnd, std::string& ATokenString,
                                     std::string& ATokenStyle) {
  APntStart = APntEnd = TPoint{-1, -1};
  ATokenString.clear();
  ATokenStyle.clear();
  if (!FParser) return;
  SyncText();
  if (AIndex < 0 || AIndex >= FParser->GetTokenCount()) return;
  const TvdSyntToken& t = FParser->Token(AIndex);
  APntStart = FBuffer.OffsetToCaret(t.StartPos);
  APntEnd = FBuffer.OffsetToCaret(t.EndPos);
  ATokenString = Utf16ToUtf8(FParser->TokenText(AIndex));
  if (const TvdSyntaxFormat* style = t.Style()) ATokenStyle = style->DisplayName();
}

void TKwAdapterVandor::GetTokenPropsAtPos(TPoint APos, TPoint& APntStart, TPoint& APntEnd, std::string& ATokenString,
                                          std::string& ATokenStyle) {
  APntStart = APntEnd = TPoint{-1, -1};
  ATokenString.clear();
  ATokenStyle.clear();
  if (!FParser) return;
  SyncText();
  const int offset = FBuffer.CaretToOffset(APos);
  if (offset < 0) return;
  const int k = TokenIndexAt(offset);
  if (k < 0) return;
  const TvdSyntToken& t = FParser->Token(k);
  if (t.StartPos <= offset && offset < t.EndPos) GetTokenProps(k, APntStart, APntEnd, ATokenString, ATokenStyle);
}

void TKwAdapterVandor::GetRangeStart(const TvdTextRange* ARange, TPoint& APnt) {
  APnt = TPoint{0, 0};
  if (!FParser) return;
  SyncText();
  if (!IsCurrentRange(ARange)) return;
  APnt = FBuffer.OffsetToCaret(ARange->StartPos);
}

void TKwAdapterVandor::GetRangeBounds(const TvdTextRange* ARange, TPoint& APnt1, TPoint& APnt2) {
  APnt1 = APnt2 = TPoint{-1, -1};
  if (!FParser) return;
  SyncText();
  if (!IsCurrentRange(ARange) || !IsSoundRange(ARange, true)) return;
  APnt1 = FBuffer.OffsetToCaret(FParser->Token(ARange->StartIdx).StartPos);
  if (ARange->EndIdx >= 0)
    APnt2 = FBuffer.OffsetToCaret(ARange->EndPos >= 0 ? ARange->EndPos : FParser->Token(ARange->EndIdx).EndPos);
}

int TKwAdapterVandor::GetSublexerRangeCount() const { return FParser ? FParser->SubLexerRangeCount() : 0; }

bool TKwAdapterVandor::GetSublexerRange(int AIndex, TPoint& APntStart, TPoint& APntEnd, std::string& ALexerName) {
  APntStart = APntEnd = TPoint{0, 0};
  ALexerName.clear();
  if (!FParser) return false;
  SyncText();
  if (AIndex < 0 || AIndex >= FParser->SubLexerRangeCount()) return false;
  const TvdSubLexerRange& r = FParser->SubLexerRanges(AIndex);
  if (r.StartPos >= 0) APntStart = FBuffer.OffsetToCaret(r.StartPos);
  if (r.EndPos >= 0) APntEnd = FBuffer.OffsetToCaret(r.EndPos);
  if (r.Rule && r.Rule->SyntAnalyzer()) ALexerName = r.Rule->SyntAnalyzer()->LexerName();
  return true;
}

void TKwAdapterVandor::FillCodeTree(TKwCodeTree& ATree) {
  FBusyTreeFill = true;
  ATree.Clear();
  if (FParser) {
    SyncText();
    const int n = FParser->RangeCount();
    // The parent of a range is the nearest earlier one that spans its
    // tokens at a smaller depth. The ranges come by start, so the ranges
    // that can still span a later one lie on a stack: those that cannot
    // span the current range (they end before it) leave it.
    std::vector<int> open;
    std::vector<int> treeParent(static_cast<size_t>(n), -1);  // nearest tree range above, -1
    std::vector<int> nodeOf(static_cast<size_t>(n), -1);
    const auto spans = [](const TvdTextRange* C, const TvdTextRange* R) {
      const int cEnd = C->EndIdx, rEnd = R->EndIdx;
      // An open range reaches the end of the text.
      const bool endsLater = cEnd == -1 || (rEnd != -1 && cEnd >= rEnd);
      return C->StartIdx <= R->StartIdx && endsLater;
    };
    for (int i = 0; i < n; ++i) {
      const TvdTextRange* r = FParser->Ranges(i);
      if (!IsSoundRange(r, true)) continue;
      while (!open.empty() && !spans(FParser->Ranges(open.back()), r)) open.pop_back();
      int parent = -1;
      const int level = r->Level();
      for (size_t k = open.size(); k-- > 0;) {
        if (FParser->Ranges(open[k])->Level() < level) {
          parent = open[k];
          break;
        }
      }
      open.push_back(i);
      // Step up to the nearest range that shows in the tree.
      if (parent >= 0 && !FParser->Ranges(parent)->Rule->DisplayInTree())
        parent = treeParent[static_cast<size_t>(parent)];
      treeParent[static_cast<size_t>(i)] = parent;

      const TvdTagBlockCondition* rule = r->Rule;
      if (!rule->DisplayInTree()) continue;
      const std::string text = TreeText(FParser->GetRangeName(r));
      const std::string group = TreeText(FParser->GetRangeGroup(r));
      int node = parent >= 0 ? nodeOf[static_cast<size_t>(parent)] : -1;
      // The group path: each named item is a group node (found or made)
      // under the current one; an empty item goes back to the top level.
      for (size_t from = 0; !group.empty() && from <= group.size();) {
        size_t to = group.find('\\', from);
        if (to == std::string::npos) to = group.size();
        const std::string item = group.substr(from, to - from);
        if (item.empty()) {
          node = -1;
        } else {
          const int found = ATree.FindChild(node, item);
          node = found >= 0 ? found : ATree.Add(node, item, rule->TreeGroupImage(), rule->TreeGroupImage(), nullptr);
        }
        from = to + 1;
      }
      nodeOf[static_cast<size_t>(i)] = ATree.Add(node, text, rule->TreeItemImage(), rule->TreeItemImage(), r);
    }
  }
  if (ATree.OnChanged) ATree.OnChanged(ATree);
  FBusyTreeFill = false;
}

int TKwAdapterVandor::SelectTreeNodeAtCaret(TKwCodeTree& ATree, TPoint APos) {
  if (ATree.Empty() || !FParser) return -1;
  SyncText();
  const int offset = FBuffer.CaretToOffset(APos);
  if (offset < 0) return -1;
  const int token = FParser->TokenIndexAtPos(offset);
  if (token < 0) return -1;
  for (int i = FParser->RangeCount() - 1; i >= 0; --i) {
    const TvdTextRange* r = FParser->Ranges(i);
    if (!IsSoundRange(r, true) || !r->Rule->DisplayInTree()) continue;
    if (r->StartPos > offset || r->EndIdx < token) continue;
    const int node = ATree.FindRangeNode(r);
    if (node >= 0) ATree.Selected = node;
    return node;
  }
  return -1;
}

}  // namespace palimpa
