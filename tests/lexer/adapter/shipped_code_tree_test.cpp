// The code tree of the shipped lexers (data/lexlib) as the side panel shows
// it: functions, classes and the like by name, nested as in the file, and
// nothing for the calls and statements that look like them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lexer/syntax_manager.h"
#include "tests/lexer/adapter/adapter_rig.h"

namespace palimpa::adapter_test {
namespace {

TvdSyntaxManager& Library() {
  static TvdSyntaxManager library;
  static const bool loaded = [] {
    library.ReadErrorPrompt = [](const std::string&) { return recAll; };
    return library.LoadLexerFolder((std::filesystem::path(PALIMPA_SOURCE_DIR) / "data" / "lexlib").string()).empty();
  }();
  EXPECT_TRUE(loaded);
  return library;
}

// Lines of the tree: two blanks per level, then the caption.
std::string DumpCaptions(const TKwCodeTree& ATree, int AParent = -1, int ADepth = 0) {
  std::string s;
  for (int n : ATree.Children(AParent)) {
    s += std::string(static_cast<size_t>(2 * ADepth), ' ') + ATree.Node(n).Text + "\n";
    s += DumpCaptions(ATree, n, ADepth + 1);
  }
  return s;
}

struct TTreeCase {
  const char* Lexer;
  const char16_t* Text;
  const char* Expected;
};

const TTreeCase cCases[] = {
    // C: definitions in either brace style; calls, control statements,
    // initializers and compound literals are no functions.
    {"C",
     u"static int add(int a, int b) {\n  return a + b;\n}\n"
     u"int main(void)\n{\n  add(1, 2);\n  if (add(1, 2)) {\n  }\n  while (f(x)) {\n  }\n"
     u"  struct p q = {1, 2};\n  return (struct p){0}.x;\n}\n"
     u"char *name_of(const struct p *v) { return 0; }\n",
     "add\nmain\nname_of\n"},
    {"C", u"add(1);\nif (x) {\n}\nfor (;;) { }\nswitch (k) {\n}\n", ""},
    // C++: namespaces, classes and structs hold their members; a method
    // defined outside its class is shown with the class; lambdas, control
    // statements and a constructor with an initializer list (whose members
    // look like calls) add nothing.
    {"C++",
     u"namespace geo {\nclass Shape {\n public:\n  virtual double Area() const { return 0; }\n};\n"
     u"struct Circle : public Shape {\n  Circle(double r) : r_(r), n_(f(r)) {}\n"
     u"  double Area() const override {\n    auto sq = [](double v) { return v * v; };\n"
     u"    if (r_ > 0) {\n    }\n    return sq(r_);\n  }\n  double r_;\n};\n"
     u"class Solid final {\n};\n}  // namespace geo\n"
     u"int geo::Count(int n) {\n  for (int i = 0; i < n; ++i) {\n  }\n  return n;\n}\n",
     "namespace geo\n  class Shape\n    Area\n  struct Circle\n    Area\n  class Solid\ngeo::Count\n"},
    // Python: nested by indentation, decorated and async ones too; blocks
    // of statements, dictionaries and lambdas are no definitions.
    {"Python",
     u"import os\n\n@dataclass\nclass Point:\n    x: int = 0\n\n    def norm(self):\n"
     u"        if self.x:\n            return abs(self.x)\n        def inner(v):\n            return v\n"
     u"        return 0\n\n    class Meta:\n        pass\n\n"
     u"def main(argv):\n    for a in argv:\n        print(a)\n    d = {\n        'k': 1,\n    }\n"
     u"    f = lambda v: v\n\n\nif __name__ == '__main__':\n    main([])\n",
     "class Point\n  norm\n    inner\n  class Meta\nmain\n"},
    // Java and C#: types hold their methods in either brace style; calls,
    // object creation and statements are no methods.
    {"Java",
     u"public class Shapes extends Base {\n  interface Area {\n  }\n  public static void main(String[] args) {\n"
     u"    for (String a : args) {\n    }\n    Runnable r = new Runnable() {\n    };\n"
     u"    synchronized (this) {\n    }\n  }\n  private int size() { return 0; }\n}\n",
     "class Shapes\n  interface Area\n  main\n  size\n"},
    {"C#",
     u"namespace Demo\n{\n    public class Shelf : IShelf\n    {\n        public Shelf(int n) : base(n)\n        {\n"
     u"        }\n        void Sort()\n        {\n            foreach (var x in xs)\n            {\n            }\n"
     u"            using (var f = Open())\n            {\n            }\n        }\n    }\n"
     u"    struct Point\n    {\n    }\n}\n",
     "namespace Demo\n  class Shelf\n    Sort\n  struct Point\n"},
    // JavaScript and TypeScript: functions, classes and their methods; no
    // arrow functions, callbacks or control statements.
    {"JavaScript",
     u"function total(items) {\n  items.forEach(function (i) {\n  });\n  if (items.length) {\n  }\n}\n"
     u"class Cart extends Base {\n  add(item) {\n    return fetch(url).then(r => {\n    });\n  }\n}\n"
     u"export default async function load(url) {\n}\n",
     "total\nclass Cart\n  add\nload\n"},
    {"TypeScript",
     u"interface Sized {\n}\nclass Queue<T> {\n}\nclass Stack extends Queue {\n  size(): number {\n"
     u"    while (this.more()) {\n    }\n    return 0;\n  }\n}\nfunction make(n: number): Stack {\n}\n",
     "interface Sized\nclass Stack\n  size\nmake\n"},
    // Go: functions and methods with any results, struct and interface
    // types; if, for, switch and literals are none.
    {"Go",
     u"type Config struct {\n}\ntype Store interface {\n}\nfunc main() {\n\tif ok(x) {\n\t}\n"
     u"\tfor i := range f(x) {\n\t}\n\tc := Config{}\n\tgo func() {\n\t}()\n}\n"
     u"func Port(c Config) int {\n\treturn 1\n}\nfunc (h *Handler) Split(s string) (string, error) {\n}\n",
     "type Config\ntype Store\nmain\nPort\nSplit\n"},
    // Rust: fn (with or without a result), impl, struct, mod nested as
    // written; closures, match and control flow are none.
    {"Rust",
     u"mod shapes {\n    struct Circle {\n        r: f64,\n    }\n    impl Circle {\n"
     u"        pub fn area(&self) -> f64 {\n            match f(x) {\n            }\n"
     u"            if (x) {\n            }\n            let c = |v| { v };\n            0.0\n        }\n    }\n"
     u"    impl Display for Circle {\n    }\n}\nfn main() {\n}\n",
     "mod shapes\n  struct Circle\n  impl Circle\n    area\n  impl Display\nmain\n"},
    // Ruby: modules, classes and methods nested by their ends; blocks of
    // statements and do blocks are none.
    {"Ruby",
     u"module Shop\n  class Cart < Base\n    def add(item)\n      if item\n        items.each do |i|\n"
     u"        end\n      end\n    end\n  end\nend\ndef main\n  while x\n  end\nend\n",
     "module Shop\n  class Cart\n    add\nmain\n"},
    // Lua: named functions nested as written; anonymous ones are none.
    {"Lua",
     u"local function add(a, b)\n  return a + b\nend\nfunction M.run(x)\n  local f = function(y)\n    return y\n"
     u"  end\n  if x then\n    function inner() end\n  else\n  end\nend\n",
     "add\nM\n  inner\n"},
};

TEST(ShippedCodeTree, NamesDefinitionsNestedAsInTheFile) {
  for (const TTreeCase& row : cCases) {
    SCOPED_TRACE(std::string(row.Lexer) + ": " + std::string(row.Text, row.Text + 40));
    TvdSyntAnalyzer* lexer = Library().FindAnalyzer(row.Lexer);
    ASSERT_NE(lexer, nullptr);
    TAdapterRig r;
    r.SetText(row.Text);
    r.Assign(lexer);
    r.FinishParse();
    TKwCodeTree tree;
    r.Adapter.FillCodeTree(tree);
    EXPECT_EQ(DumpCaptions(tree), row.Expected);
  }
}

}  // namespace
}  // namespace palimpa::adapter_test
