"""Tests of tools/gen_completion_lists.py: that it reads list lines the way the
completion does, rejects the lines the completion would misread, and refuses
faulty typed data."""
import importlib.util
import os
import shutil
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
_spec = importlib.util.spec_from_file_location("gen_completion_lists",
                                               os.path.join(ROOT, "tools", "gen_completion_lists.py"))
gen = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(gen)

GLOBALS = ",inherit,initial,revert,revert-layer,unset"


class AcpReadingTest(unittest.TestCase):
    def test_entry_lines_split_at_the_completion_positions(self):
        cases = [
            # line, colon mode -> type, name, parameters, description
            ("F N(B)|D", False, ("F", "N", "(B)", "D")),
            ("class vector <T, A>|dynamic array", False, ("class", "vector", " <T, A>", "dynamic array")),
            ("keyword final |cannot be overridden", False, ("keyword", "final", " ", "cannot be overridden")),
            ("keyword if", False, ("keyword", "if", "", "")),
            ("x a|b c|d", False, ("x", "a|b", " c", "d")),
            ("name(x)", False, ("", "name", "(x)", "")),
            ("func f(a; b[, c])|d", False, ("func", "f", "(a, b,[ c])", "d")),
            ("var a%2Fb%2f%20 |d", False, ("var", "a/b%2f ", " ", "d")),
            ("function Max:Integer(a, b: Integer): Integer|d", True, ("function", "Max", "(a, b: Integer)", "d")),
        ]
        for line, colon, expected in cases:
            with self.subTest(line=line):
                self.assertEqual(gen.read_acp_line(line, True, colon)[:4], expected)

    def test_chars_line_with_a_bracket_turns_bracket_splitting_off(self):
        entries, problems = gen.read_acp(b"#chars ()\nf g(x y)|d\n")
        self.assertEqual(problems, [])
        self.assertEqual(entries, [(2, "f", "g(x", " y)", "d")])

    def test_long_description_is_reported_and_cut_on_a_character_boundary(self):
        line = "f g(x)|" + "a" * 299 + "\u00e9"
        entries, problems = gen.read_acp(line.encode("utf-8"))
        self.assertEqual(entries[0][4], "a" * 299)
        self.assertEqual([n for n, _ in problems], [1])
        self.assertIn("300 bytes", problems[0][1])


class ListProblemsTest(unittest.TestCase):
    def test_clean_lists_pass(self):
        cases = [
            (gen.check_css_list, b"color=red,blue\r\nwidth=auto\r\n"),
            (gen.check_html_list, b"ol=reversed|type<1?A?a?I?i\n"),
            (gen.check_html_list, b"form=enctype<multipart/form-data?text/plain|target<_blank"),
            (gen.acp_problems, b"# comment\n#chars\n\nfunc f(a)|d\nclass vector <T>|d\n"),
        ]
        for checker, data in cases:
            with self.subTest(data=data):
                self.assertEqual(checker(data), [])

    def test_lines_the_completion_would_misread_are_reported(self):
        css, html, acp = gen.check_css_list, gen.check_html_list, gen.acp_problems
        cases = [
            (css, b"color=red,,blue\n", 1, "empty value"),
            (css, b"color=red,\n", 1, "stray separator"),
            (css, b"color=red\nColor=blue\n", 2, "repeats line 1"),
            (css, b"color\n", 1, "no '='"),
            (css, b"=red\n", 1, "empty property name"),
            (css, b"font size=small\n", 1, "never recognises"),
            (css, b"color=dark red\n", 1, "white space"),
            (css, b"color=red|blue\n", 1, "'|'"),
            (css, b"color=red,RED\n", 1, "listed twice"),
            (css, b"color=\n", 1, "nothing to offer"),
            (css, b"color=red\n\nwidth=auto\n", 2, "empty line"),
            (css, b"\xef\xbb\xbfcolor=red\n", 1, "byte-order mark"),
            (css, b"color=red\nwidth=\xff\n", 2, "not UTF-8"),
            (css, b"", 1, "empty"),
            (html, b"a=href|\n", 1, "stray separator after the last attribute"),
            (html, b"a=href||target\n", 1, "empty attribute"),
            (html, b"a=target<\n", 1, "'<' but no values"),
            (html, b"a=target<_blank??_self\n", 1, "empty value of 'target'"),
            (html, b"a=rel<no\"pe\n", 1, "'\"'"),
            (html, b"a=href|HREF\n", 1, "attribute 'HREF' is listed twice"),
            (html, b"a=href\nA=href\n", 2, "repeats line 1"),
            (html, b"my-tag=id\n", 1, "never recognises"),
            (acp, b"strlen(s)|d\n", 1, "no space"),
            (acp, b"func  f\n", 1, "empty name"),
            (acp, b"class vector|<vector> dynamic array\n", 1, "holds '|'"),
            (acp, b"func f(a%7Cb)\n", 1, "hold '|'"),
            (acp, b"#charset utf-8\nfunc f\n", 1, "'#chars' alone"),
            (acp, b"func f\n#chars :\n", 2, "after the first entry"),
            (acp, b"func Max\nfunc max\n", 2, "repeats line 1"),
            (acp, b"func f\x01x\n", 1, "control character 1"),
            (acp, b"# only a comment\n", 1, "no entries"),
        ]
        for checker, data, line, fragment in cases:
            with self.subTest(data=data):
                problems = checker(data)
                self.assertTrue(any(n == line and fragment in m for n, m in problems), problems)


class GeneratorTest(unittest.TestCase):
    def test_css_values_are_expanded_deduplicated_and_sorted(self):
        data = "@g = b a\n# comment\nx = @g\n  c\ny = ^x A z\nall =\n"
        self.assertEqual(gen.build_css_list(data),
                         "all=" + GLOBALS[1:] + "\nx=a,b,c" + GLOBALS + "\ny=a,b,c,z" + GLOBALS + "\n")

    def test_html_lines_hold_own_then_global_then_event_attributes(self):
        elements = "a: target href\nbdo:\nsvg: foreign: viewBox display=block,inline\n"
        attributes = ("@t = _top _blank\ntarget: a = @t\nhref: a\nonclick: *\nid: *\n"
                      "dir: * = rtl ltr auto\ndir: bdo = rtl ltr\n")
        self.assertEqual(gen.build_html_list(elements, attributes),
                         "a=href|target<_blank?_top|dir<auto?ltr?rtl|id|onclick\n"
                         "bdo=dir<ltr?rtl|id|onclick\n"
                         "svg=display<block?inline|viewBox|onclick\n")

    def test_faulty_data_writes_nothing(self):
        css_cases = [
            ("x = @nosuch", "unknown group"),
            ("x = ^y", "unknown property"),
            ("x = a ^x", "refers to itself"),
            ("-webkit-x = a", "vendor-prefixed"),
            ("x = a a", "written twice"),
            ("x = inherit", "added to every property"),
            ("x = a\nx = b", "defined twice"),
            ("x = a,b", "not a keyword"),
            ("@named-color = red\nx = @named-color", "1 named colours"),
        ]
        for data, fragment in css_cases:
            with self.subTest(data=data):
                with self.assertRaisesRegex(gen.DataError, fragment):
                    gen.build_css_list(data)
        html_cases = [
            ("a: href", "href: a b", "does not hold"),
            ("a: href", "href: a\nping: a", "disagree on 'a'"),
            ("a: href id", "href: a\nid: *", "global attribute"),
            ("a: target", "target: a = _top\ntarget: a", "listed twice"),
            ("a: target", "target: a = _t?p", "separator"),
            ("a:\na:", "id: *", "listed twice"),
        ]
        for elements, attributes, fragment in html_cases:
            with self.subTest(elements=elements, attributes=attributes):
                with self.assertRaisesRegex(gen.DataError, fragment):
                    gen.build_html_list(elements, attributes)


class CheckModeTest(unittest.TestCase):
    """--check over a small tree: generated lists, one lexer, one word list."""

    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        for path, text in gen.generate().items():
            self.write(path, text.encode("utf-8"))
        self.write("data/lexlib/my.lcf", b"object A: TLibSyntAnalyzer\n  LexerName = 'My ''Lexer''_'\nend\n")
        self.write("data/autocomplete/My 'Lexer'.acp", b"func f(a)|d\n")

    def write(self, path, data):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)

    def test_a_consistent_tree_passes(self):
        self.assertEqual(gen.check(self.root), [])

    def test_faults_of_the_tree_are_reported(self):
        css_path = os.path.join(self.root, gen.CSS_LIST)
        with open(css_path, "rb") as f:
            css = f.read()
        cases = [
            ("stale list", lambda: self.write(gen.CSS_LIST, css.split(b"\n", 1)[1]), "differs"),
            ("missing list", lambda: os.remove(os.path.join(self.root, gen.HTML_LIST)), "missing"),
            ("bad line", lambda: self.write(gen.CSS_LIST, b"x=a,,b\n" + css), "css_list.ini:1: empty value"),
            ("unknown lexer", lambda: self.write("data/autocomplete/Nope.acp", b"func f\n"),
             "no lexer is named 'Nope'"),
            ("bad word list", lambda: self.write("data/autocomplete/My 'Lexer'.acp", b"f\n"), ".acp:1: no space"),
            ("stray file", lambda: self.write("data/autocomplete/notes.txt", b"x"), "not an .acp list"),
        ]
        for name, damage, fragment in cases:
            with self.subTest(name):
                self.setUp()
                damage()
                problems = gen.check(self.root)
                self.assertTrue(any(fragment in p for p in problems), problems)


if __name__ == "__main__":
    unittest.main()
