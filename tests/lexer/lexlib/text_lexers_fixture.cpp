// The sources of the lexers of prose and build files: Markdown, Makefile,
// CMake and Diff.
#include "tests/lexer/lexlib/lexer_builder.h"
#include "tests/lexer/lexlib/lexlib_catalog.h"

namespace palimpa::testing {

namespace {

// Four functions fill an analyzer definition through a TLexerBuilder, for Markdown, Makefile,
// CMake and diff text, and return what MapFileText gives. They set up token rules first, then the
// fold rules, which pick tokens out by type and sometimes by their text. Order carries meaning in
// both: a narrow token rule stands before a broader one that would also match, and in Markdown and
// Diff a rule that ends a range stands before the one that starts the next. Token types beyond the
// default ones are plain indexes into the list of type names, so names and constants must change
// together.
constexpr int cTypeHeading = 7;
// Matches the \#{1,6} of the Heading token; a change to one needs the other.
constexpr int cHeadingLevels = 6;

}  // namespace

std::string BuildMarkdownLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "Markdown", "md markdown mdown mkd mkdn", u"");
  b.Comments("<!--", "-->", "<!--", "-->");
  std::vector<std::string> names = DefaultTokenTypeNames();
  // The name must land at index cTypeHeading, right after the default names.
  names.push_back("Heading");
  def.SetTokenTypeNames(names);
  // Block constructs at a line start (up to three blanks in).
  constexpr const char16_t* start = uR"((?<= ^ [\x20]{0,3}))";
  // The blanks are in a lookbehind, so a token begins at its mark and the fold masks below see the
  // # or the fence first.
  const std::u16string at(start);
  // A fence closes on a line of the same character, at least as long.
  b.Token(
      "Fenced code", "Code",
      at +
          uR"re(( (`{3,}) (?!`) [^`\n]* | (~{3,}) (?!~) [^\n]* ) \n (?s).*? ( ^ [\x20]{0,3} (\2 | \3) [`~]* [\x20\t]* $ | \Z ))re",
      cTypeString);
  // Needs a blank or the line end after the marks: "#tag" and seven marks in a row are no
  // headings.
  b.Token("Heading", "Heading", at + uR"(\#{1,6} (?= ([\x20\t] | $)) [^\n]*)", cTypeHeading);
  // Typed as a symbol, not a heading, so an underlined title opens no section.
  b.Token("Heading underline", "Heading", at + uR"(=+ [\x20\t]* $)", cTypeSymbol);
  // Comes before List item, which would take the first "-" of "- - -" as a bullet.
  b.Token("Rule", "Symbol", at + uR"(( ( \* [\x20\t]* ){3,} | ( - [\x20\t]* ){3,} | ( _ [\x20\t]* ){3,} ) $)",
          cTypeSymbol);
  b.Token("Quote", "Symbol", at + uR"(> ( [\x20]? > )*)", cTypeSymbol);
  // Any indentation will do here, as nested items stand deeper than three blanks. The blank
  // required after the mark keeps "*word*" and "1.5" out.
  b.Token("List item", "Symbol", uR"((?<= ^ [\x20\t]*) ( [\-\*\+] | [0-9]{1,9} [\.\)] ) (?= [\x20\t]))", cTypeSymbol);
  b.Token("Link definition", "Link", at + uR"(\[ [^\]\n]+ \] : [^\n]*)", cTypeString);
  b.Token("Comment", "Comment", uR"(<!-- (?s).*? (--> | \Z))", cTypeComment);
  // Inline constructs.
  b.Token("Code span", "Code", uR"(( `` [^\n]*? `` | ` [^`\n]+ ` ))", cTypeString);
  // The marks must touch the text they enclose, so "a ** b ** c" stays plain. The underscore form
  // also needs no letter or digit on its outer sides, which leaves names such as my__own__name
  // whole.
  b.Token("Strong", "Strong",
          uR"(( \*\* (?! [\x20\t]) [^\n]*? [^\x20\t\\] \*\* | (?<! [a-zA-Z0-9]) __ (?! [\x20\t]) [^\n]*? [^\x20\t] __
                (?! [a-zA-Z0-9]) ))",
          cTypeUnknown);
  b.Token("Emphasis", "Emphasis",
          uR"(( \* (?! [\x20\t\*]) [^\n\*]*? [^\x20\t\\] \* | (?<! [a-zA-Z0-9]) _ (?! [\x20\t_]) [^\n_]*? [^\x20\t] _
                (?! [a-zA-Z0-9]) ))",
          cTypeUnknown);
  // The second part is required: "[x]" alone falls through to Mark and Text.
  b.Token("Link", "Link", uR"(!? \[ [^\]\n]* \] ( \( [^\)\n]* \) | \[ [^\]\n]* \] ))", cTypeString);
  b.Token("Autolink", "Link", uR"(< ( https? | ftp | mailto ) : [^>\x20\n]* >)", cTypeString);
  b.Token("Address", "Link", uR"(( https? | ftp ) :// [^\x20\t\n<>"'\)\]]+)", cTypeString);
  b.Token("Tag", "Tag", uR"(</? [a-zA-Z] [\w\-]* ( [^>\n"']+ | " [^"\n]* " | ' [^'\n]* ' )* /? >)", cTypeId);
  b.Token("Entity", "Entity", uR"(& ( [a-zA-Z] [a-zA-Z0-9]* | \# [0-9]+ | \# [xX] [0-9a-fA-F]+ ) ;)", cTypeId);
  // Takes the backslash and its mark together, so the * of "\*" is never tried as the start of
  // emphasis. It must precede Mark, which matches a lone backslash.
  b.Token("Escape", "Text", uR"(\\ [\\`\*_\{\}\[\]\(\)\#\+\-\.!\|<>~])", cTypeUnknown);
  // Stops at a blank so that the next word is tried against the rules above; a longer run would
  // swallow an address in the middle of a sentence.
  b.Token("Text", "Text", uR"([^\n\x20\*_`\[\]!<>&\\]+)", cTypeUnknown);
  // Catches a character that Text excludes when no construct above began with it.
  b.Token("Mark", "Text", uR"([\*_`\[\]!<>&\\])", cTypeUnknown);
  // A heading's section folds up to the next heading of its level or a
  // higher one: the closing rules come first, for the levels from the
  // deepest up.
  for (int level = cHeadingLevels; level >= 1; --level) {
    TvdTagBlockCondition* end = b.Block("Section " + std::to_string(level) + " end", btRangeEnd);
    // Matches headings of this level or higher. For "## B" the rules for 6 down to 2 match and end
    // those sections; the rule for 1 does not, since (?!\#) rejects a second mark, so the
    // enclosing level 1 section stays open.
    TLexerBuilder::Condition(*end, "\\#{1," + std::to_string(level) + "}(?!\\#)", tcMask, Bit(cTypeHeading));
    end->SetBlockOffset(1);
  }
  for (int level = 1; level <= cHeadingLevels; ++level) {
    const std::string name = "Section " + std::to_string(level);
    TvdTagBlockCondition* section = b.Block(name, btRangeStart);
    TLexerBuilder::Condition(*section, "\\#{" + std::to_string(level) + "}(?!\\#)", tcMask, Bit(cTypeHeading));
    section->SetEndOfTextClose(true);
    // The end rules were made before their sections, so the link is set here by name; both loops
    // must spell the name alike.
    def.BlockRules().ItemByName(name + " end")->SetBlockEnd(name);
  }
  // Links and code spans share the string type; the mask picks out the fences.
  b.FoldMultiLine("Code fold", "[`~]{3}", Bit(cTypeString), u"```");
  b.FoldMultiLine("Comment fold", "<!--", Bit(cTypeComment), u"<!-- ... -->");
  return b.MapFileText();
}

std::string BuildMakefileLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "Makefile", "mk mak /makefile /gnumakefile /bsdmakefile /makefile.am /makefile.in", u"#");
  // A rule folds its recipe: from the target down to the last line before
  // the next line that starts in the first column (recipe lines start with
  // a tab). Every token in the first column is a line start for that.
  std::vector<std::string> names = DefaultTokenTypeNames();
  // The order fixes the type numbers: with seven default names before them, "1 target" gets index
  // 10, the value of cTypeTarget.
  names.insert(names.end(), {"1 indentation", "1 line start", "Block mark", "1 target"});
  def.SetTokenTypeNames(names);
  constexpr int cTypeTarget = 10;
  const auto lineStart = [](TvdTokenRule* rule) { rule->SetColumnTo(1); };
  constexpr const char16_t* directives =
      uR"(( -?include | sinclude | ifeq | ifneq | ifdef | ifndef | else | endif | define | endef | export |
            unexport | override | undefine | vpath | private ) (?= ([\x20\t] | $)))";
  // Has a type apart from line starts, so a recipe line does not end its rule's fold.
  lineStart(b.Token("Recipe indentation", "Id", uR"(\t [\x20\t]* (?= [^\x20\t\n]))", cTypeIndent));
  lineStart(b.Token("Line start comment", "Comment", uR"(\# [^\n]*)", cTypeLineStart));
  // Stands before Target, which would read "ifeq (a,b:c)" as a target up to the colon.
  lineStart(b.Token("Line start directive", "Keyword", directives, cTypeLineStart));
  // Must precede Target: in "X ::= 1" Target's lookahead could settle for the first colon alone,
  // as the next character is another colon and not "=".
  lineStart(b.Token("Line start assignment", "Variable", uR"([^\x20\t\n:\#=\$]+ (?= [\x20\t]* ( [:+?!]?= | ::= )))",
                    cTypeLineStart));
  // Inner blanks are allowed, so "a.o b.o: c.h" gives one target token, "a.o b.o".
  lineStart(b.Token("Target", "Label", uR"([^\x20\t\n:\#=] [^\n:\#=]* (?= [\x20\t]* ::? (?!=)))", cTypeTarget));
  b.Token("Comment", "Comment", uR"(\# [^\n]*)", cTypeComment);
  // Allows blanks but no tab before the word, so a recipe line that begins with "include" is not
  // taken for a directive.
  b.Token("Directive", "Keyword", std::u16string(uR"((?<= ^ [\x20]*))") + directives, cTypeId);
  b.Token("Assignment", "Variable", uR"((?<= ^ [\x20]*) [^\x20\t\n:\#=\$]+ (?= [\x20\t]* ( [:+?!]?= | ::= )))",
          cTypeId);
  // A reference stops at a blank or another $, so nested ones get tokens of their own: "$(call
  // f,$(X))" gives "$(call", "f", ",", "$(X)" and ")".
  constexpr const char16_t* variable =
      uR"(\$ ( \( [^\)\n\x20\$]* \)? | \{ [^\}\n\x20\$]* \}? | [@<\^\?\*%+\|\$] | [a-zA-Z0-9_] ))";
  lineStart(b.Token("Line start variable", "Variable", variable, cTypeLineStart));
  b.Token("Variable", "Variable", variable, cTypeId);
  AddQuotedString(b, "String", "String", u'"', false);
  b.Token("Char string", "String", uR"(' [^'\n]* '?)", cTypeString);
  b.Token("Assign", "Symbol", uR"(( ::?:?= | [+?!]? = ))", cTypeSymbol);
  b.Token("Word", "Id", uR"([^\x20\t\n\$\#"'=:;\|&<>\(\)\{\}\\,]+)", cTypeId);
  AddOperators(b, u"", uR"(=:;\|&<>\(\)\{\}\\,@\-+)");
  TvdTagBlockCondition* rule = b.Block("Rule", btRangeStart);
  rule->SetDisplayInTree(false);
  TLexerBuilder::Condition(*rule, "", tcEqual, Bit(cTypeTarget));
  // The last rule has no later line in the first column to end it.
  rule->SetEndOfTextClose(true);
  rule->SetGroupIndex(20);
  // Directives are line starts in the first column and plain identifiers when indented; the folds
  // below accept both.
  const uint32_t words = Bit(cTypeId) | Bit(cTypeLineStart);
  b.FoldPair("Conditional", "ifeq ifneq ifdef ifndef", "endif", words);
  b.FoldPair("Definition", "define", "endef", words);
  return b.MapFileText();
}

std::string BuildCMakeLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "CMake", "cmake /cmakelists.txt", u"#");
  b.IgnoreCase();
  b.Comments("#[[", "]]");
  // Bracket comments and arguments: [[ ]] or [==[ ]==], closed at the same
  // level of equals signs (level 0 apart: a back reference never matches an
  // empty capture).
  b.Token("Bracket comment", "Comment", uR"(\# \[ ( \[ (?s).*? ( \]\] | \Z) | (=+) \[ (?s).*? ( \] \3 \] | \Z) ))",
          cTypeComment);
  // Comes after Bracket comment, which it would otherwise cut off at the line end.
  b.Token("Comment", "Comment", uR"(\# [^\n]*)", cTypeComment);
  b.Token("Bracket argument", "String", uR"(\[ ( \[ (?s).*? ( \]\] | \Z) | (=+) \[ (?s).*? ( \] \3 \] | \Z) ))",
          cTypeString);
  // May span lines; a backslash takes the next character with it, so \" does not close the string.
  b.Token("String", "String", uR"(" ( [^"\\]+ | \\ (?s). )* "?)", cTypeString);
  // Generator expressions nest; one level inside is followed.
  b.Token("Variable", "Variable",
          uR"(\$ ( ( ENV | CACHE )? \{ [^\}\n]* \}? | < ( [^<>\n\$]+ | \$ (?!<) | \$< [^<>\n]* >? )* >? ))", cTypeId);
  // A name counts as a command by the bracket after it, whatever it is called. It must precede
  // Argument, which matches the same text.
  b.Token("Command", "Keyword", uR"([a-zA-Z_] \w* (?= [\x20\t]* \())", cTypeId);
  b.Token("Bracket", "Symbol", uR"([\(\)])", cTypeSymbol);
  b.Token("Argument", "Id", uR"([^\x20\t\n\(\)\#"\\\$;]+)", cTypeId);
  b.Token("Punctuation", "Symbol", uR"([\\\$;])", cTypeSymbol);
  b.Words("Operators", "Keyword",
          "AND OR NOT COMMAND POLICY TARGET TEST EXISTS IS_NEWER_THAN IS_DIRECTORY IS_SYMLINK IS_ABSOLUTE DEFINED "
          "MATCHES LESS GREATER EQUAL LESS_EQUAL GREATER_EQUAL STRLESS STRGREATER STREQUAL STRLESS_EQUAL "
          "STRGREATER_EQUAL VERSION_LESS VERSION_GREATER VERSION_EQUAL VERSION_LESS_EQUAL VERSION_GREATER_EQUAL "
          "IN_LIST ON OFF TRUE FALSE YES NO");
  // elseif and else are in neither list, so an if folds as one range down to its endif.
  b.FoldPair("Block", "if foreach while function macro block",
             "endif endforeach endwhile endfunction endmacro endblock", Bit(cTypeId));
  b.FoldPair("Arguments", "(", ")", Bit(cTypeSymbol));
  // Line comments have the same type; the mask admits bracket comments only.
  b.FoldMultiLine("Comment fold", "\\#\\[=*\\[", Bit(cTypeComment), u"#[[ ... ]]");
  return b.MapFileText();
}

std::string BuildDiffLexer(TvdSyntAnalyzer& def) {
  TLexerBuilder b(def, "Diff", "diff patch rej", u"");
  def.SetSkipSpaces(false);  // a context line begins with a blank
  std::vector<std::string> names = DefaultTokenTypeNames();
  names.insert(names.end(), {"File header", "Old file", "Hunk"});
  def.SetTokenTypeNames(names);
  constexpr int cTypeFileHeader = 7, cTypeOldFile = 8, cTypeHunk = 9;
  // One token a line, told apart by how the line begins.
  const auto line = [](TvdTokenRule* rule) { rule->SetColumnTo(1); };
  line(b.Token("File header", "Heading",
               uR"(( diff \x20 | index \x20 | similarity \x20 | dissimilarity \x20 | rename \x20 | copy \x20 |
                    new \x20 file | deleted \x20 file | old \x20 mode | new \x20 mode | Only \x20 in | Binary \x20 files )
                   [^\n]*)",
               cTypeFileHeader));
  // Precedes Deleted, which would match the same line by its first "-". The blank after the marks
  // is required, so "---x" is still a deleted line.
  line(b.Token("Old file", "Heading", uR"(( --- | \*\*\* ) \x20 [^\n]*)", cTypeOldFile));
  // Left untyped, as it follows the old file's line, which has already opened the fold.
  line(b.Token("New file", "Heading", uR"(\+\+\+ \x20 [^\n]*)", cTypeUnknown));
  line(b.Token("Hunk", "Hunk", uR"(@@ [^\n]*)", cTypeHunk));
  line(b.Token("Inserted", "Inserted", uR"([+>] [^\n]*)", cTypeUnknown));
  line(b.Token("Deleted", "Deleted", uR"([\-<!] [^\n]*)", cTypeUnknown));
  line(b.Token("No line end", "Comment", uR"(\\ [^\n]*)", cTypeComment));
  b.Token("Line", "Text", uR"([^\n]+)", cTypeUnknown);
  // A file folds from its --- line, a hunk from its @@ line, each up to the
  // next of its kind; a file header line ends the hunk and the file before.
  TvdTagBlockCondition* hunkEnd = b.Block("Hunk end", btRangeEnd);
  // The old file line is needed too: a Hunk closes itself only at another hunk, so in a diff
  // without header lines it would run on into the next file.
  TLexerBuilder::Condition(*hunkEnd, "", tcEqual, Bit(cTypeFileHeader) | Bit(cTypeOldFile));
  hunkEnd->SetBlockOffset(1);
  TvdTagBlockCondition* fileEnd = b.Block("File end", btRangeEnd);
  // An old file line is left out here because File closes itself at the next one.
  TLexerBuilder::Condition(*fileEnd, "", tcEqual, Bit(cTypeFileHeader));
  fileEnd->SetBlockOffset(1);
  TvdTagBlockCondition* file = b.Block("File", btRangeStart);
  TLexerBuilder::Condition(*file, "", tcEqual, Bit(cTypeOldFile));
  file->SetSelfClose(true);
  file->SetEndOfTextClose(true);
  TvdTagBlockCondition* hunk = b.Block("Hunk", btRangeStart);
  TLexerBuilder::Condition(*hunk, "", tcEqual, Bit(cTypeHunk));
  hunk->SetSelfClose(true);
  hunk->SetEndOfTextClose(true);
  hunk->SetDisplayInTree(false);
  // The end rules come first so that a header line closes the open ranges before anything new
  // starts; their blocks are named here, once defined.
  hunkEnd->SetBlockEnd("Hunk");
  fileEnd->SetBlockEnd("File");
  return b.MapFileText();
}

}  // namespace palimpa::testing
