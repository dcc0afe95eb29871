// The shipped lexers on the constructs of their languages whose tokens or
// folds depend on more than the next few characters (the library test
// covers their fixtures; these rows pin the decisions one by one).
#include <gtest/gtest.h>

#include "tests/lexer/lexlib/lexlib_cases.h"

namespace palimpa {
namespace {

using testing::TEditCase;
using testing::TTextCase;

TEST(LexlibLanguages, TokensThatDependOnTheirContext) {
  // A / divides after an operand and begins a regular expression elsewhere.
  const TTextCase script[] = {
      {"a / b / c", "a/Id //Symbol b/Id //Symbol c/Id"},
      {"x = /a\\/b[/]/g;", "x/Id =/Symbol /a\\/b[/]/g/Regex ;/Symbol"},
      {"return /a/.test(s)", "return/Keyword /a//Regex ./Symbol test/Id (/Symbol s/Id )/Symbol"},
      {"(n) / 2", "(/Symbol n/Id )/Symbol //Symbol 2/Number"},
      {"`a ${b} c`", "`a ${b} c`/Template string"},
  };
  testing::ExpectTokens("JavaScript", script);
  // Python: string prefixes, a string alone at a line start documents,
  // decorators at the line start and inside a class, @ between operands.
  const TTextCase python[] = {
      {"x = rb'\\x00' + f\"{y}\"", "x/Id =/Symbol rb'\\x00'/String +/Symbol f\"{y}\"/String"},
      {"'''doc'''\ns = '''text'''", "'''doc'''/Comment doc s/Id =/Symbol '''text'''/String"},
      {"class A:\n    @staticmethod\n    def f(): pass",
       "class/Keyword A/Id :/Symbol     /Id @staticmethod/Annotation     /Id def/Keyword f/Id (/Symbol )/Symbol "
       ":/Symbol "
       "pass/Keyword"},
      {"m = a @ b", "m/Id =/Symbol a/Id @/Symbol b/Id"},
  };
  testing::ExpectTokens("Python", python);
  // Rust: a character literal closes on its line, else ' starts a lifetime.
  const TTextCase rust[] = {
      {"f::<'a>('x', '\\n', 'y)",
       "f/Id ::/Symbol </Symbol 'a/Label >/Symbol (/Symbol 'x'/Char ,/Symbol '\\n'/Char "
       ",/Symbol 'y/Label )/Symbol"},
      {"r##\"a\"#b\"## /* a /* b */ c */ x", "r##\"a\"#b\"##/String /* a /* b */ c *//Comment x/Id"},
  };
  testing::ExpectTokens("Rust", rust);
  // Bash: # begins a comment at a word's start only; <<< is no here document.
  const TTextCase bash[] = {
      {"echo a#b $# # c", "echo/Id a#b/Id $#/Variable # c/Comment"},
      {"cat <<< $x", "cat/Id <<</Symbol $x/Variable"},
      {"cat <<-'END'\n\tline $x\n\tEND\necho", "cat/Id <<-'END'\n\tline $x\n\tEND/String echo/Id"},
  };
  testing::ExpectTokens("Bash", bash);
  // C#: verbatim strings double their quotes; raw strings take any quotes.
  const TTextCase csharp[] = {
      {"@\"a\"\"b\\\" x", "@\"a\"\"b\\\"/String x/Id"},
      {"$\"\"\"a \"q\" {b}\"\"\";", "$\"\"\"a \"q\" {b}\"\"\"/String ;/Symbol"},
  };
  testing::ExpectTokens("C#", csharp);
  // Markdown: an underscore inside a word is no emphasis; a fence closes on
  // its own character at least as long.
  const TTextCase markdown[] = {
      {"snake_case_name and _this_", "snake/Text _/Text case/Text _/Text name/Text and/Text _this_/Emphasis"},
      {"````\n```\n````\nafter", "````\n```\n````/Code after/Text"},
  };
  testing::ExpectTokens("Markdown", markdown);
  // TOML: a line of an array that begins with [ is no table.
  const TTextCase toml[] = {
      {"a = [\n  [1, 2],\n]\n[t]",
       "a/Key =/Symbol [/Symbol [/Symbol 1/Number ,/Symbol 2/Number ]/Symbol ,/Symbol "
       "]/Symbol [t]/Section"},
  };
  testing::ExpectTokens("TOML", toml);
  // PHP: a line comment ends before ?>, which leaves PHP.
  const TTextCase php[] = {
      {"<?php // a ?> <b>", "<?php/Preprocessor // a /Comment ?>/Preprocessor </Tag bound b/Tag >/Tag bound"},
  };
  testing::ExpectTokens("PHP", php);
  // YAML: the lines of a block scalar, blank ones too, are its text.
  const TTextCase yaml[] = {
      {"a: |\n  k: v\n\n  more\nb: 1", "a/Key :/Symbol |\n  k: v\n\n  more/String b/Key :/Symbol 1/Number"},
  };
  testing::ExpectTokens("YAML", yaml);
}

TEST(LexlibLanguages, FoldsThatDependOnTheirContext) {
  // Python folds by indentation: a block ends before the next line that is
  // not indented deeper than its first, comments and blank lines aside; a
  // colon inside brackets opens nothing.
  const TTextCase python[] = {
      {"if a:\n    b\nelse:\n    c\n", "0-1:Block\n2-3:Block\n"},
      {"def f(a,\n      b):\n    return a\n# note\n    \nx = 1\n", "0-3:Function\n"},
      {"class A:\n    def f(self):\n        pass\n    def g(self):\n        pass\n",
       "0-4:Class\n1-2:Nested function\n3-4:Nested function\n"},
      {"d = {\n  'a':\n    1}\n", ""},
  };
  testing::ExpectRanges("Python", python);
  // Ruby: modifiers and methods named like keywords open no block.
  const TTextCase ruby[] = {
      {"def f\n  return 1 if x\n  y.class\n  while z do\n    w\n  end\nend\n", "0-6:Definition\n3-5:Block\n"},
  };
  testing::ExpectRanges("Ruby", ruby);
  // SQL: BEGIN; is a statement and END IF no end of a block.
  const TTextCase sql[] = {
      {"BEGIN;\nCREATE PROCEDURE p()\nBEGIN\n  IF a THEN\n    b;\n  END IF;\nEND;\nCOMMIT;\n",
       "1-1:Parentheses\n2-6:Block\n"},
  };
  testing::ExpectRanges("SQL", sql);
  // HTML: void elements and empty elements close nothing of their parent.
  const TTextCase html[] = {
      {"<div>\n<br>\n<img/>\n<p>\ntext\n</p>\n</div>\n", "0-6:Element\n3-5:Element\n"},
  };
  testing::ExpectRanges("HTML", html);
  // Lua: if ... elseif ... else ... end folds branch by branch.
  const TTextCase lua[] = {
      {"if a then\n  b()\nelseif c then\n  d()\nelse\n  e()\nend\n", "0-1:Block\n2-3:Block\n4-6:Block\n"},
  };
  testing::ExpectRanges("Lua", lua);
  // Markdown: a heading's section ends before the next heading of its level
  // or a higher one.
  const TTextCase markdown[] = {
      {"# A\ntext\n## B\nmore\n### C\nx\n## D\ny\n# E\n",
       "0-7:Section 1\n2-5:Section 2\n4-5:Section 3\n6-7:Section 2\n8-8:Section 1\n"},
  };
  testing::ExpectRanges("Markdown", markdown);
}

// Edits that change what folds: indentation typed before a line, a heading
// made, a here document closed, a tag closed.
TEST(LexlibLanguages, EditsGiveTheResultsOfAFreshParse) {
  const TEditCase python[] = {
      {"def f():\n    a\nb\n", 15, "    "},  // b moves into the block
      {"def f():\n    a\n", 15, "    b\n"},  // typed at the end extends it
      {"if x:\n    y\n", 0, "    "},         // the block's own line indented
  };
  testing::ExpectEditsGiveFreshResults("Python", python);
  const TEditCase yaml[] = {{"a:\n  b: 1\nc: 2\n", 10, "  "}};
  testing::ExpectEditsGiveFreshResults("YAML", yaml);
  const TEditCase markdown[] = {{"# A\ntext\nB\nmore\n", 9, "# "}};
  testing::ExpectEditsGiveFreshResults("Markdown", markdown);
  const TEditCase bash[] = {{"cat <<EOF\na\nb\n", 14, "EOF\necho x\n"}};
  testing::ExpectEditsGiveFreshResults("Bash", bash);
  const TEditCase html[] = {{"<div>\n<p>\nx\n", 12, "</p>\n</div>\n"}};
  testing::ExpectEditsGiveFreshResults("HTML", html);
}

}  // namespace
}  // namespace palimpa
