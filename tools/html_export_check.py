#!/usr/bin/env python3
"""Checks pages written by the editor's HTML export with Python's own HTML parser.

    html_export_check.py PAGE.html [TEXT]   one page, against its text when given
    html_export_check.py FOLDER             every *.html in it, each against its
                                            twin *.txt when there is one

A page passes when it parses, holds only the elements the export writes, closes
every element it opens in order, and its text block, unescaped, is the text
(CR LF or LF between lines). With a number column, it holds one number per
line. Files are read as UTF-8 with undecodable bytes kept, so a text that is
not valid UTF-8 still compares byte for byte.
"""
import html.parser
import pathlib
import sys

ELEMENTS = {"html", "head", "meta", "title", "style", "body", "table", "tr", "td", "pre", "code", "span", "b", "i", "s"}
VOID = {"meta"}


class PageParser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.errors = []
        self.stack = []
        self.blocks = []  # the text of each code element, as a list of pieces
        self.title = ""

    def handle_starttag(self, tag, attrs):
        if tag not in ELEMENTS:
            self.errors.append(f"unexpected element <{tag}> at {self.getpos()}")
        if tag in VOID:
            return
        self.stack.append(tag)
        if tag == "code":
            self.blocks.append([])

    def handle_startendtag(self, tag, attrs):
        if tag not in VOID:
            self.errors.append(f"self-closed <{tag}/> at {self.getpos()}")

    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1] != tag:
            self.errors.append(f"</{tag}> at {self.getpos()} closes {self.stack[-1:] or 'nothing'}")
            return
        self.stack.pop()

    def handle_data(self, data):
        if "code" in self.stack:
            self.blocks[-1].append(data)
        elif self.stack and self.stack[-1] == "title":
            self.title += data


def read_text(path):
    return pathlib.Path(path).read_bytes().decode("utf-8", "surrogateescape")


def block_lines(block):
    """The lines of a code block: it starts and ends with a line break."""
    block = block.replace("\r\n", "\n")
    if not (block.startswith("\n") and block.endswith("\n")):
        return None
    return block[1:-1].split("\n") if len(block) > 1 else [""]


def check_page(page_path, text_path=None):
    parser = PageParser()
    parser.feed(read_text(page_path))
    parser.close()
    errors = list(parser.errors)
    if parser.stack:
        errors.append(f"left open: {parser.stack}")
    if len(parser.blocks) not in (1, 2):
        errors.append(f"{len(parser.blocks)} code blocks")
    else:
        blocks = ["".join(b) for b in parser.blocks]
        lines = block_lines(blocks[-1])
        if lines is None:
            errors.append("the text block does not start and end with a line break")
        elif text_path is not None:
            expected = read_text(text_path).replace("\r\n", "\n").split("\n")
            if lines != expected:
                at = next((i for i, (a, b) in enumerate(zip(lines, expected)) if a != b), min(len(lines), len(expected)))
                errors.append(f"text differs from {text_path} at line {at + 1} "
                              f"({len(lines)} lines in the page, {len(expected)} in the text)")
        if len(parser.blocks) == 2 and lines is not None:
            numbers = block_lines(blocks[0])
            want = [f"{i}\u00a0\u00a0" for i in range(1, len(lines) + 1)]
            if numbers != want:
                errors.append("the number column does not number the lines 1 to %d" % len(lines))
    return errors


def main(args):
    if not args or len(args) > 2:
        print(__doc__.strip())
        return 2
    target = pathlib.Path(args[0])
    if target.is_dir():
        jobs = []
        for page in sorted(target.glob("*.html")):
            twin = page.with_suffix(".txt")
            jobs.append((page, twin if twin.exists() else None))
    else:
        jobs = [(target, args[1] if len(args) > 1 else None)]
    if not jobs:
        print(f"no pages in {target}")
        return 1
    failed = 0
    for page, text in jobs:
        errors = check_page(page, text)
        status = "ok" if not errors else "FAILED"
        print(f"{page}: {status}" + ("" if text else " (no text to compare)"))
        for e in errors:
            print(f"  {e}")
        failed += bool(errors)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
