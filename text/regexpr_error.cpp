// Error codes and messages of TKwRegExpr, and raising EKwRegExpr.
#include "text/regexpr.h"

namespace palimpa {

// Turns numeric error codes into fixed English text and raises them as exceptions. ErrorMsg is a
// plain lookup that touches no object state; Error records the code, extends the looked-up text
// with a pattern position for codes below 1000, and leaves by throwing, so control does not come
// back to its caller.
std::string TKwRegExpr::ErrorMsg(int code) {
  switch (code) {
    case 0:
      return "No errors";
    case 100:
      return "TKwRegExpr(comp): Null Argument";
    case 101:
      return "TKwRegExpr(comp): Regexp Too Big";
    case 102:
      return "TKwRegExpr(comp): ParseReg Too Many ()";
    // 103 and 104 share one text, so only the numeric code tells them apart.
    case 103:
    case 104:
      return "TKwRegExpr(comp): ParseReg Unmatched ()";
    case 105:
      return "TKwRegExpr(comp): ParseReg Junk On End";
    case 106:
      return "TKwRegExpr(comp): *+ Operand Could Be Empty";
    case 107:
      return "TKwRegExpr(comp): Nested *?+";
    case 108:
      return "TKwRegExpr(comp): Bad Hex Digit";
    case 109:
      return "TKwRegExpr(comp): Invalid [] Range";
    case 110:
      return "TKwRegExpr(comp): Parse Atom Trailing \\";
    case 111:
      return "TKwRegExpr(comp): No Hex Code After \\x";
    case 112:
      return "TKwRegExpr(comp): Hex Code After \\x Is Too Big";
    case 113:
      return "TKwRegExpr(comp): Unmatched []";
    case 114:
      return "TKwRegExpr(comp): Internal Urp";
    case 115:
      return "TKwRegExpr(comp): ?+*{ Follows Nothing";
    case 116:
      return "TKwRegExpr(comp): Trailing \\";
    case 119:
      return "TKwRegExpr(comp): RarseAtom Internal Disaster";
    case 122:
      return "TKwRegExpr(comp): BRACES Argument Too Big";
    case 124:
      return "TKwRegExpr(comp): BRACE Min Param Greater then Max";
    case 125:
      return "TKwRegExpr(comp): Unclosed (?#Comment)";
    case 126:
      return "TKwRegExpr(comp): Braces '{min,max}' and non-greedy ops '*?', '+?', '?"
             "?' for complex "
             "cases are not supported in this build";
    case 127:
      return "TKwRegExpr(comp): Urecognized Modifier";
    case 128:
      return "TKwRegExpr(comp): LinePairedSeparator must countain two different chars or no chars "
             "at all";
    // Reached from MatchOne when AtomCharTest answers -1 for the atom's opcode.
    case 1000:
      return "TKwRegExpr(exec): RegRepeat Called Inappropriately";
    // The matcher fails with this on an opcode or a stack entry kind it has no case for.
    case 1001:
      return "TKwRegExpr(exec): MatchPrim Memory Corruption";
    // A node whose next link is zero ends here, since only cOpEnd may finish a program.
    case 1002:
      return "TKwRegExpr(exec): MatchPrim Corrupted Pointers";
    case 1003:
      return "TKwRegExpr(exec): Not Assigned Expression Property";
    case 1004:
      return "TKwRegExpr(exec): Corrupted Program";
    case 1005:
      return "TKwRegExpr(exec): No Input String Specified";
    case 1006:
      return "TKwRegExpr(exec): Offset Must Be Greater Then 0";
    case 1007:
      return "TKwRegExpr(exec): ExecNext Without Exec[Pos]";
    case 1008:
      return "TKwRegExpr(exec): GetInputString Without InputString";
    case 1011:
      return "TKwRegExpr(dump): Corrupted Opcode";
    case 1014:
      // Entering a counted loop would take the depth above cLoopStackMax.
      return "TKwRegExpr(exec): Loop Stack Exceeded";
    case 1015:
      return "TKwRegExpr(exec): Loop Without LoopEntry !";
    // The step budget ran out; it grows with the distance the search has reached.
    case cRegErrTooComplex:
      return "TKwRegExpr(exec): Match Too Complex";
    case 2000:
      return "TKwRegExpr(misc): Bad p-code imported";
    // Unlisted codes such as 117 still get a text.
    default:
      return "Unknown error";
  }
}

void TKwRegExpr::Error(int code) {
  // Stored before the throw, so it stays readable once the exception is caught.
  LastError = code;
  std::string msg = ErrorMsg(code);
  int pos = 0;
  if (code < 1000) {
    // With ParsePos 7, code 105 ends in "(pos 7)" while compiling and "(pos 0)" otherwise; code
    // 1002 gets no suffix.
    pos = Compiling ? ParsePos : 0;
    msg += " (pos " + std::to_string(pos) + ")";
  }
  throw EKwRegExpr(msg, code, pos);
}

}  // namespace palimpa
