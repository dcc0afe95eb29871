// TvdRegExpr: expression text and modifiers, compilation on demand, and the
// entry points that match at one position.
#include "lexer/lexer_regexpr.h"

#include "lexer/lexer_regexpr_nodes.h"

namespace palimpa {

using lexer_re::AddAllFirst;
using lexer_re::cDefaultMatchSteps;
using lexer_re::FinishNodes;
using lexer_re::MatchNode;
using lexer_re::TReContext;
using lexer_re::TreRootNode;
using lexer_re::TreSubExpr;

// Holds an expression's text and modifier bits and turns them into a program only when somebody
// asks for a result. The setters that change either one drop the program, and the next query
// compiles again through EnsureCompiled. Two members carry that state: FCompiled with a null
// FProgram means an empty expression, while FCompiled false means not compiled yet or failed.
// MatchAt then picks between the straight plans, the prefix refusal and the general backtracking
// matcher, and leaves the group positions in the program, where GroupBounds reads them until the
// program is dropped.
TvdRegExpr::TvdRegExpr() : FStepLimit(cDefaultMatchSteps) {}
TvdRegExpr::~TvdRegExpr() = default;

void TvdRegExpr::DropProgram() {
  FProgram.reset();
  FCompiled = false;
}

void TvdRegExpr::SetExpression(std::u16string_view AValue) {
  FExpression = RemoveRegExprComments(AValue);
  DropProgram();
}

void TvdRegExpr::SetModifierFlags(uint16_t AValue) {
  FModifierFlags = AValue;
  DropProgram();
}

void TvdRegExpr::SetModifier(uint16_t ABit, bool AOn) {
  if (AOn)
    FModifierFlags |= ABit;
  else
    FModifierFlags &= static_cast<uint16_t>(~ABit);
  DropProgram();
}

// Bit i of the flags belongs to letter i, so the order of cLetters must follow the cReMod values.
// The default 0x3B has every bit but 0x04 set and gives "(?irgmx-s)".
std::string TvdRegExpr::ModifierStr() const {
  static constexpr char cLetters[] = "irsgmx";
  std::string s = "(?", off;
  for (int i = 0; i < 6; ++i) {
    if (FModifierFlags & (1u << i))
      s += cLetters[i];
    else
      off += cLetters[i];
  }
  if (!off.empty()) s += "-" + off;
  s += ")";
  return s;
}

void TvdRegExpr::SetModifierStr(std::string_view AValue) {
  // The last character is cut off as the closing bracket without being looked at; "(?)" leaves no
  // letters and changes no flag.
  if (AValue.size() <= 2 || AValue.substr(0, 2) != "(?") return;
  const std::string_view letters = AValue.substr(2, AValue.size() - 3);
  // Work goes on in a copy, so an unknown letter further on can return with the flags and the
  // program untouched.
  uint16_t flags = FModifierFlags;
  bool on = true;
  for (char c : letters) {
    uint16_t bit = 0;
    switch (c) {
      case '-':
        // Holds for all letters that follow; nothing switches back to setting.
        on = false;
        continue;
      case 'i':
      case 'I':
        bit = cReModI;
        break;
      case 'r':
      case 'R':
        bit = cReModR;
        break;
      case 's':
      case 'S':
        bit = cReModS;
        break;
      case 'g':
      case 'G':
        bit = cReModG;
        break;
      case 'm':
      case 'M':
        bit = cReModM;
        break;
      case 'x':
      case 'X':
        bit = cReModX;
        break;
      default:
        return;  // not a modifier string: ignored
    }
    // Bits in FModifiersStatic keep their present value, whatever the string says.
    if (FModifiersStatic & bit) continue;
    if (on)
      flags |= bit;
    else
      flags &= static_cast<uint16_t>(~bit);
  }
  FModifierFlags = flags;
  DropProgram();
}

// FModifiersStatic and the step limit stay this object's own. The text had its comments removed
// when the source stored it, so it is copied as it is.
void TvdRegExpr::Assign(const TvdRegExpr& ASource) {
  FExpression = ASource.FExpression;
  FModifierFlags = ASource.FModifierFlags;
  DropProgram();
}

void TvdRegExpr::Compile() {
  // Dropping first means that an exception from the parser leaves no program of an earlier
  // expression behind.
  DropProgram();
  FFirst = TReFirstChars{};
  if (FExpression.empty()) {
    FCompiled = true;
    return;
  }
  auto root = std::make_unique<TreRootNode>();
  lexer_re::ParseExpression(FExpression, FModifierFlags, FModifiersStatic, *root);  // throws; the program stays empty
  FinishNodes(*root);
  // BuildPlan comes before BuildPrefixCheck, which reads HasPlan and PlanGroup and does nothing
  // when a plan exists.
  root->BuildPlan();
  root->BuildPrefixCheck();
  root->AddFirst(FFirst);
  FProgram = std::move(root);
  FCompiled = true;
}

bool TvdRegExpr::CompileOnDemand() {
  try {
    Compile();
  } catch (const EvdRegExprError&) {
    DropProgram();
    return false;
  }
  return FProgram != nullptr;
}

bool TvdRegExpr::IsInvalid() {
  // An empty expression counts as invalid too: it compiles without error but leaves FProgram null.
  if (!EnsureCompiled()) return true;
  return FProgram->Alternatives.empty();
}

const TReFirstChars& TvdRegExpr::FirstChars() {
  if (!EnsureCompiled()) {
    // A failed compilation never matches; report "could start anywhere" so
    // callers still ask (and get no match), as without the filter.
    AddAllFirst(FFirst);
  }
  return FFirst;
}

bool TvdRegExpr::MatchAt(const TKwFlatTextView& AText, int& APos, bool ABackward) {
  FLastResult = false;
  if (!EnsureCompiled()) return false;
  // APos is raised even when the match then fails; apart from this it changes only on success.
  if (APos < 1) APos = 1;
  // Positions are 1-based, so -1 marks a group as unset and clears what the last match left.
  for (TreSubExpr* g : FProgram->Groups) {
    g->StartPos = -1;
    g->EndPos = -1;
  }
  TReContext ctx;
  ctx.S = AText.Tail();
  ctx.Head = AText.Head();
  ctx.Split = AText.Split();
  ctx.Len = AText.Length();
  ctx.Backward = ABackward;
  ctx.StepLimit = FStepLimit;
  int pos = APos;
  int r;
  TreRootNode& root = *FProgram;
  if ((root.HasPlan || root.PlanGroup) && !ABackward) {
    r = root.HasPlan ? root.MatchPlan(ctx, pos) : root.MatchAltPlan(ctx, pos);
    root.StartPos = r ? APos : -1;
    root.EndPos = r ? pos : -1;
  } else if (root.PrefixGroup && !ABackward && root.PrefixRefuses(ctx, pos)) {
    r = 0;
  } else if (root.Alternatives.size() == 1 && !root.Alternatives[0]->Nodes.empty()) {
    // One alternative: the root group's own bookkeeping reduces to this.
    if (ABackward) {
      root.EndPos = pos;
      root.StartPos = 0;
    } else {
      root.StartPos = pos;
      root.EndPos = 0;
    }
    r = MatchNode(root.Alternatives[0]->Nodes.front().get(), ctx, pos);
    const int tail = ABackward ? root.StartPos : root.EndPos;
    // The 0 stored above means that the far end was never set. In that case the match is taken as
    // empty and pos returns to APos.
    pos = (r > 0 && tail > 0) ? tail : APos;
    if (r == 0) {
      root.StartPos = -1;
      root.EndPos = -1;
    }
  } else {
    r = MatchNode(&root, ctx, pos);
  }
  // An attempt that was aborted counts as no match, even if the matcher returned a result.
  FLastResult = r != 0 && !ctx.Aborted;
  if (FLastResult) APos = pos;
  return FLastResult;
}

int TvdRegExpr::MatchLength(const TKwFlatTextView& AText, int APos, bool ABackward) {
  // Raised here as well as in MatchAt, so that the length is counted from the position really
  // used. A backward match from 5 that ends with p at 3 gives 2. An empty match gives 0, the same
  // as no match.
  if (APos < 1) APos = 1;
  int p = APos;
  if (!MatchAt(AText, p, ABackward)) return 0;
  return ABackward ? APos - p : p - APos;
}

std::pair<int, int> TvdRegExpr::GroupBounds(int AIndex) const {
  if (!FProgram || AIndex < 0 || AIndex >= static_cast<int>(FProgram->Groups.size())) return {-1, -1};
  const TreSubExpr* g = FProgram->Groups[static_cast<size_t>(AIndex)];
  return {g->StartPos, g->EndPos};
}

// Replaces all flags instead of adding to them: 0x39 also clears r and s, and the program is
// dropped.
void SetLexerModifiers(TvdRegExpr& AExpr) { AExpr.SetModifierFlags(cReModLexer); }

}  // namespace palimpa
