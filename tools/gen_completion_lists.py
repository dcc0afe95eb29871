#!/usr/bin/env python3
"""Writes the CSS and HTML completion lists and checks every completion list.

Output:
  data/autocompletespec/css_list.ini   one CSS property a line:
                                       name=value,value,...
  data/autocompletespec/html_list.ini  one HTML element a line:
                                       tag=attr|attr<value?value|...

Sources, typed by hand into tools/completion_data/ (no file of the standards
is read at build time):
  css_properties.txt   the W3C CSS property index ("All properties",
                       https://www.w3.org/Style/CSS/all-properties.en.html),
                       snapshot of October 2024, with each property's keyword
                       values from its grammar; vendor-prefixed names left out
  html_elements.txt    the WHATWG HTML element index and
  html_attributes.txt  the WHATWG HTML attribute index with its event handler
                       table (the Index section of the HTML Living Standard),
                       snapshot of October 2024

Both lists are sorted by name: the completion shows lines, attributes and
values in file order. Every CSS property also takes the CSS-wide keywords,
listed after its own values. An element's own attributes come first, then the
global attributes, then the event handler attributes, each part sorted.

Usage:
  tools/gen_completion_lists.py           write the two lists
  tools/gen_completion_lists.py --check   fail when the checked-in lists differ
                                          from what would be written, or when a
                                          line of them or of any
                                          data/autocomplete/*.acp list does not
                                          read cleanly
"""
import difflib
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA_DIR = os.path.join(ROOT, "tools", "completion_data")
CSS_LIST = os.path.join("data", "autocompletespec", "css_list.ini")
HTML_LIST = os.path.join("data", "autocompletespec", "html_list.ini")
ACP_DIR = os.path.join("data", "autocomplete")
LEXLIB_DIR = os.path.join("data", "lexlib")

CSS_WIDE_KEYWORDS = ["inherit", "initial", "revert", "revert-layer", "unset"]
# CSS Color 4 defines exactly this many named colours (rebeccapurple included,
# transparent not); a different count means a colour was dropped or doubled.
NAMED_COLOR_COUNT = 148

# What the completion's patterns accept as a name: a CSS property before ":"
# is [\w\-]+, a tag is \w+, an attribute before "=" is [\w\-]+. A name outside
# these is listed but never recognised at the caret. Kept to ASCII on purpose.
CSS_NAME = re.compile(r"[A-Za-z0-9_-]+")
TAG_NAME = re.compile(r"[A-Za-z0-9_]+")
ATTR_NAME = re.compile(r"[A-Za-z0-9_-]+")

# The popup splits its entries at "|" (columns), tab (description) and
# character 1 (insertion marker); the list formats add their own separators.
POPUP_SEPARATORS = "|\t\x01"
CSS_VALUE_FORBIDDEN = POPUP_SEPARATORS + ",="
# A value is inserted between double quotes, so it must not hold one.
HTML_VALUE_FORBIDDEN = POPUP_SEPARATORS + "<?=\""

ACP_DESCRIPTION_MAX_BYTES = 300
UTF8_BOM = b"\xef\xbb\xbf"


class DataError(Exception):
    """A fault in the typed data: the lists are not written."""


# ---------------------------------------------------------------------------
# Reading the typed data


def logical_lines(text, source):
    """Yields (line number, text) of the data lines of a typed data file.
    '#' starts a comment line; a line that starts with white space continues
    the line before it."""
    current = None
    for number, line in enumerate(text.split("\n"), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        if line[0] in " \t":
            if current is None:
                raise DataError(f"{source}:{number}: continuation line without a line to continue")
            current[1] += " " + line.strip()
            continue
        if current is not None:
            yield current[0], current[1]
        current = [number, line.strip()]
    if current is not None:
        yield current[0], current[1]


def split_definition(line, number, source, separator):
    name, sep, rest = line.partition(separator)
    if not sep:
        raise DataError(f"{source}:{number}: no '{separator}' after the name")
    name = name.strip()
    if not name:
        raise DataError(f"{source}:{number}: empty name")
    tokens = rest.split()
    seen = set()
    for token in tokens:
        if token in seen:
            raise DataError(f"{source}:{number}: '{token}' is written twice")
        seen.add(token)
    return name, tokens


def ascii_lower(text):
    return "".join(chr(ord(c) + 32) if "A" <= c <= "Z" else c for c in text)


def value_sort_key(value):
    return (ascii_lower(value), value)


def expand_groups(tokens, groups, number, source):
    """Replaces every @group token by the group's values."""
    out = []
    for token in tokens:
        if token.startswith("@"):
            if token[1:] not in groups:
                raise DataError(f"{source}:{number}: unknown group '{token}'")
            out.extend(groups[token[1:]])
        else:
            out.append(token)
    return out


# ---------------------------------------------------------------------------
# CSS


def build_css_list(text, source="css_properties.txt"):
    groups = {}  # name -> (tokens, line number)
    properties = {}
    for number, line in logical_lines(text, source):
        name, tokens = split_definition(line, number, source, "=")
        table = groups if name.startswith("@") else properties
        key = name[1:] if name.startswith("@") else name
        if key in table:
            raise DataError(f"{source}:{number}: '{name}' is defined twice (also line {table[key][1]})")
        if not name.startswith("@"):
            if name.startswith("-"):
                raise DataError(f"{source}:{number}: '{name}': vendor-prefixed and custom properties are not listed")
            if not re.fullmatch(r"[a-z][a-z0-9-]*", name):
                raise DataError(f"{source}:{number}: '{name}' is not a property name")
        table[key] = (tokens, number)

    def expand(kind, key, stack):
        table = groups if kind == "@" else properties
        if key not in table:
            where = stack[-1] if stack else ("", 0)
            raise DataError(f"{source}:{where[1]}: unknown {'group' if kind == '@' else 'property'} '{kind}{key}'")
        if (kind, key) in [s[0] for s in stack]:
            raise DataError(f"{source}:{table[key][1]}: '{kind}{key}' refers to itself")
        tokens, number = table[key]
        out = []
        for token in tokens:
            if token[0] in "@^":
                out.extend(expand(token[0], token[1:], stack + [((kind, key), number)]))
                continue
            if not re.fullmatch(r"[A-Za-z][A-Za-z0-9-]*", token):
                raise DataError(f"{source}:{number}: '{token}' is not a keyword")
            if token in CSS_WIDE_KEYWORDS:
                raise DataError(f"{source}:{number}: '{token}' is added to every property; do not list it")
            out.append(token)
        return out

    if "named-color" in groups:
        count = len(groups["named-color"][0])
        if count != NAMED_COLOR_COUNT:
            raise DataError(f"{source}:{groups['named-color'][1]}: {count} named colours, expected {NAMED_COLOR_COUNT}")

    lines = []
    for name in sorted(properties):
        values = {}
        for value in expand("^", name, []):
            values.setdefault(ascii_lower(value), value)  # shorthands repeat their longhands' keywords
        ordered = sorted(values.values(), key=value_sort_key) + CSS_WIDE_KEYWORDS
        lines.append(name + "=" + ",".join(ordered) + "\n")
    return "".join(lines)


# ---------------------------------------------------------------------------
# HTML


def parse_element_index(text, source):
    """Returns {element: (own attributes, foreign)}; a foreign element's own
    attributes map to their values."""
    elements = {}
    for number, line in logical_lines(text, source):
        name, tokens = split_definition(line, number, source, ":")
        if not re.fullmatch(r"[a-z][a-z0-9]*", name):
            raise DataError(f"{source}:{number}: '{name}' is not an element name")
        if name in elements:
            raise DataError(f"{source}:{number}: element '{name}' is listed twice")
        foreign = bool(tokens) and tokens[0] == "foreign:"
        attributes = {}
        for token in tokens[1:] if foreign else tokens:
            attr, _, values = token.partition("=")
            if not re.fullmatch(r"[a-z][A-Za-z0-9-]*", attr):
                raise DataError(f"{source}:{number}: '{attr}' is not an attribute name")
            if values and not foreign:
                raise DataError(f"{source}:{number}: values belong in the attribute index")
            attributes[attr] = values.split(",") if values else []
        elements[name] = (attributes, foreign)
    return elements


def parse_attribute_index(text, source):
    """Returns ({global attribute: values}, {(element, attribute): values})."""
    groups = {}
    global_attrs = {}
    element_attrs = {}
    for number, line in logical_lines(text, source):
        if line.startswith("@"):
            name, tokens = split_definition(line, number, source, "=")
            if name[1:] in groups:
                raise DataError(f"{source}:{number}: group '{name}' is defined twice")
            groups[name[1:]] = expand_groups(tokens, groups, number, source)
            continue
        attr, _, rest = line.partition(":")
        attr = attr.strip()
        if not re.fullmatch(r"[a-z][a-z0-9-]*", attr):
            raise DataError(f"{source}:{number}: '{attr}' is not an attribute name")
        where, _, values_text = rest.partition("=")
        targets = where.split()
        if not targets:
            raise DataError(f"{source}:{number}: '{attr}' names no element")
        values = expand_groups(values_text.split(), groups, number, source)
        if len(set(values)) != len(values):
            raise DataError(f"{source}:{number}: '{attr}' lists a value twice")
        for value in values:
            if not value or any(c.isspace() or c in HTML_VALUE_FORBIDDEN for c in value):
                raise DataError(f"{source}:{number}: value '{value}' holds a separator")
        for target in targets:
            key = attr if target == "*" else (target, attr)
            table = global_attrs if target == "*" else element_attrs
            if key in table:
                raise DataError(f"{source}:{number}: '{attr}' on '{target}' is listed twice")
            table[key] = values
    return global_attrs, element_attrs


def attribute_text(name, values):
    return name + ("<" + "?".join(sorted(values, key=value_sort_key)) if values else "")


def build_html_list(elements_text, attributes_text, elements_source="html_elements.txt",
                    attributes_source="html_attributes.txt"):
    elements = parse_element_index(elements_text, elements_source)
    global_attrs, element_attrs = parse_attribute_index(attributes_text, attributes_source)
    for element, attr in element_attrs:
        if element not in elements:
            raise DataError(f"{attributes_source}: '{attr}' names '{element}', which the element index does not hold")
        if elements[element][1]:
            raise DataError(f"{attributes_source}: '{attr}' names the foreign element '{element}'")
    events = sorted(a for a in global_attrs if a.startswith("on"))
    common = sorted(a for a in global_attrs if not a.startswith("on"))

    lines = []
    for element in sorted(elements):
        own, foreign = elements[element]
        if foreign:
            parts = [attribute_text(a, own[a]) for a in sorted(own, key=value_sort_key)]
            parts += [attribute_text(a, global_attrs[a]) for a in events]
        else:
            listed = set(own)
            indexed = {a for (e, a) in element_attrs if e == element and a not in global_attrs}
            if listed & set(global_attrs):
                raise DataError(f"{elements_source}: '{element}' lists the global attribute(s) "
                                f"{', '.join(sorted(listed & set(global_attrs)))}")
            if listed != indexed:
                raise DataError(f"{elements_source}: the element and attribute indexes disagree on '{element}': "
                                f"only in the element index: {sorted(listed - indexed)}, "
                                f"only in the attribute index: {sorted(indexed - listed)}")
            parts = [attribute_text(a, element_attrs.get((element, a), [])) for a in sorted(own)]
            parts += [attribute_text(a, element_attrs.get((element, a), global_attrs[a])) for a in common + events]
        lines.append(element + "=" + "|".join(parts) + "\n")
    return "".join(lines)


# ---------------------------------------------------------------------------
# Reading the lists as the completion reads them


def decode_list(data):
    """Returns (lines, problems) of a list file's bytes. Lines end with CR, LF
    or CR LF; a final line end adds no empty line."""
    if data.startswith(UTF8_BOM):
        return [], [(1, "starts with a byte-order mark, which the completion reads as part of the first line")]
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        return [], [(data[:error.start].count(b"\n") + 1, f"not UTF-8 (byte {error.start})")]
    lines = re.split(r"\r\n|\r|\n", text)
    if lines[-1] == "":
        lines.pop()
    if not lines:
        return [], [(1, "the file is empty")]
    return lines, []


def control_characters(text):
    return [c for c in text if ord(c) < 32 or ord(c) == 127]


def describe_bad(text, forbidden):
    for c in text:
        if c.isspace():
            return "white space"
        if c in forbidden:
            return f"'{c}'" if c.isprintable() else f"character {ord(c)}"
        if ord(c) < 32 or ord(c) == 127:
            return f"character {ord(c)}"
    return None


def check_values(values, forbidden, kind, number, problems, fold_case):
    """Checks one separated list of values: no empty ones, no separators, no
    repeats."""
    seen = set()
    for i, value in enumerate(values):
        if value == "":
            if i == len(values) - 1:
                problems.append((number, f"stray separator after the last {kind}"))
            else:
                problems.append((number, f"empty {kind}: the completion stops there and never offers the rest"))
            continue
        bad = describe_bad(value, forbidden)
        if bad:
            problems.append((number, f"{kind} '{value}' holds {bad}"))
        key = ascii_lower(value) if fold_case else value
        if key in seen:
            problems.append((number, f"{kind} '{value}' is listed twice"))
        seen.add(key)


def note_repeat(seen, name, number, problems, what, consequence):
    """Reports a name met before on another line, letter case ignored as the
    completion ignores it; seen maps folded names to their first line."""
    key = ascii_lower(name)
    if key in seen:
        problems.append((number, f"{what} repeats line {seen[key]}{consequence}"))
    else:
        seen[key] = number


def check_name_line(line, number, name_pattern, kind, seen, problems):
    """Checks the name part of a name=... line; returns the rest or None."""
    if line == "":
        problems.append((number, f"empty line: the completion would offer an empty {kind}"))
        return None
    name, sep, rest = line.partition("=")
    if not sep:
        problems.append((number, f"no '=' after the {kind} name"))
        return None
    if not name:
        problems.append((number, f"empty {kind} name"))
    elif not name_pattern.fullmatch(name):
        problems.append((number, f"{kind} name '{name}' is not made of letters, digits, '_' and '-', "
                                 "so the completion never recognises it"))
    note_repeat(seen, name, number, problems, f"{kind} '{name}'", ": only the first line is read")
    if rest == "":
        problems.append((number, f"{kind} '{name}' has nothing to offer after '='"))
        return None
    return rest


def check_list(data, name_pattern, kind, check_rest):
    """Checks a name=... list; check_rest(rest, line number, problems) checks
    what follows the '=' of each line."""
    lines, problems = decode_list(data)
    seen = {}
    for number, line in enumerate(lines, 1):
        rest = check_name_line(line, number, name_pattern, kind, seen, problems)
        if rest is not None:
            check_rest(rest, number, problems)
    return problems


def check_css_values(rest, number, problems):
    check_values(rest.split(","), CSS_VALUE_FORBIDDEN, "value", number, problems, fold_case=True)


def check_html_attributes(rest, number, problems):
    names = []
    for attribute in rest.split("|"):
        name, sep, values = attribute.partition("<")
        names.append(name)
        if attribute == "":
            continue
        if not ATTR_NAME.fullmatch(name):
            problems.append((number, f"attribute name '{name}' is not made of letters, digits, '_' and '-'"))
        if sep and values == "":
            problems.append((number, f"attribute '{name}' has '<' but no values"))
        elif sep:
            check_values(values.split("?"), HTML_VALUE_FORBIDDEN, f"value of '{name}'", number, problems,
                         fold_case=False)
    check_values(names, "", "attribute", number, problems, fold_case=True)


def check_css_list(data):
    return check_list(data, CSS_NAME, "property", check_css_values)


def check_html_list(data):
    return check_list(data, TAG_NAME, "tag", check_html_attributes)


def decode_percent_escapes(text):
    """The completion's decoding: %XX with upper-case hex digits for the codes
    32 to 47 in rising order, then 124."""
    for code in list(range(32, 48)) + [124]:
        text = text.replace(f"%{code:02X}", chr(code))
    return text


def read_acp_line(line, bracket_split, colon_mode):
    """Splits an entry line as the word-list completion does; returns
    (type, name, parameters, description, raw description). Positions follow
    the reader: P1 the first space, P2 the next one (or a "(" before it when
    bracket splitting is on), P4 the first "|" at or after P2."""
    p1 = line.find(" ")
    p2 = line.find(" ", p1 + 1)
    if p2 < 0:
        p2 = len(line)
    if bracket_split:
        bracket = line.find("(", p1 + 1)
        if 0 <= bracket < p2:
            p2 = bracket
    p4 = line.find("|", p2)
    if p4 < 0:
        p4 = len(line)
    kind = line[:p1] if p1 >= 0 else ""
    name = decode_percent_escapes(line[p1 + 1:p2])
    params = decode_percent_escapes(line[p2:p4]).replace(";", ",").replace("[,", ",[")
    raw_description = line[p4 + 1:]
    description = raw_description.encode("utf-8")[:ACP_DESCRIPTION_MAX_BYTES].decode("utf-8", "ignore")
    if colon_mode:
        name = name.split(":", 1)[0]
        if "):" in params:
            params = params[:params.index("):")] + ")"
    return kind, name, params, description, raw_description


def read_acp(data, colon_mode=False):
    """Returns (entries, problems) of an .acp list: entries as (line number,
    type, name, parameters, description)."""
    lines, problems = decode_list(data)
    bracket_split = True
    entries = []
    seen = {}
    for number, line in enumerate(lines, 1):
        if line == "":
            continue
        if line.startswith("#"):
            if not line.startswith("#chars"):
                continue
            if len(line) > 6 and line[6] != " ":
                problems.append((number, "a line that begins with '#chars' sets the word characters; "
                                         "write '#chars' alone or followed by a space"))
            if entries:
                problems.append((number, "'#chars' after the first entry: the entries above it split differently"))
            word_chars = line.split(" ", 1)[1] if " " in line else ""
            bracket_split = "(" not in word_chars
            continue
        kind, name, params, description, raw_description = read_acp_line(line, bracket_split, colon_mode)
        bad_chars = control_characters(line)
        if bad_chars:
            problems.append((number, f"holds control character {ord(bad_chars[0])}"))
        if " " not in line:
            problems.append((number, "no space: the entry has no type"))
        if name == "":
            problems.append((number, "empty name: the completion skips the line"))
            continue
        if "|" in kind:
            problems.append((number, f"type '{kind}' holds '|'"))
        if "|" in name:
            problems.append((number, f"name '{name}' holds '|'; an entry without parameters needs a space "
                                     "before its '|'"))
        if "|" in params:
            problems.append((number, f"parameters '{params}' hold '|'"))
        if len(raw_description.encode("utf-8")) > ACP_DESCRIPTION_MAX_BYTES:
            problems.append((number, f"description longer than {ACP_DESCRIPTION_MAX_BYTES} bytes: "
                                     "the completion cuts it"))
        note_repeat(seen, name, number, problems, f"name '{name}'", ": both are offered")
        entries.append((number, kind, name, params, description))
    if not entries and not problems:
        problems.append((1, "no entries"))
    return entries, problems


def acp_problems(data, colon_mode=False):
    return read_acp(data, colon_mode)[1]


def lexer_names(root):
    """The names under which the completion looks for an .acp list: each
    lexer's name, less one trailing '_'."""
    names = set()
    folder = os.path.join(root, LEXLIB_DIR)
    for file_name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if not file_name.endswith(".lcf"):
            continue
        with open(os.path.join(folder, file_name), encoding="utf-8", errors="replace") as f:
            match = re.search(r"^\s*LexerName = '((?:[^']|'')*)'", f.read(), re.MULTILINE)
        name = match.group(1).replace("''", "'") if match else file_name[:-4]
        names.add(name[:-1] if name.endswith("_") else name)
    return names


# ---------------------------------------------------------------------------
# Entry points


def read_text(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def generate(data_dir=DATA_DIR):
    css = build_css_list(read_text(os.path.join(data_dir, "css_properties.txt")))
    html = build_html_list(read_text(os.path.join(data_dir, "html_elements.txt")),
                           read_text(os.path.join(data_dir, "html_attributes.txt")))
    return {CSS_LIST: css, HTML_LIST: html}


def format_problems(path, problems):
    return [f"{path}:{number}: {message}" for number, message in problems]


def check(root, data_dir=DATA_DIR):
    """Returns the problems of the checked-in lists under root."""
    out = []
    for path, expected in generate(data_dir).items():
        full = os.path.join(root, path)
        if not os.path.exists(full):
            out.append(f"{path}: missing; run tools/gen_completion_lists.py")
            continue
        with open(full, "rb") as f:
            data = f.read()
        checker = check_css_list if path == CSS_LIST else check_html_list
        out += format_problems(path, checker(data))
        if data != expected.encode("utf-8"):
            actual = data.decode("utf-8", "replace").splitlines(keepends=True)
            diff = list(difflib.unified_diff(actual, expected.splitlines(keepends=True), path, "generated", n=0))
            # List lines run to kilobytes: show the start of each changed one.
            shown = "".join(d if len(d) <= 160 else d[:157] + "...\n" for d in diff[:12])
            shown += "...\n" if len(diff) > 12 else ""
            out.append(f"{path}: differs from what tools/gen_completion_lists.py writes; run it and commit "
                       f"the result:\n{shown}")
    folder = os.path.join(root, ACP_DIR)
    lexers = lexer_names(root)
    for file_name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        path = os.path.join(ACP_DIR, file_name)
        if not file_name.endswith(".acp"):
            out.append(f"{path}: not an .acp list; the completion reads only <lexer name>.acp here")
            continue
        lexer = file_name[:-4]
        if lexer not in lexers:
            out.append(f"{path}: no lexer is named '{lexer}', so the completion never reads this list")
        with open(os.path.join(root, path), "rb") as f:
            _, problems = read_acp(f.read(), colon_mode="Pascal" in lexer)
        out += format_problems(path, problems)
    return out


def summary(lists):
    css_lines = lists[CSS_LIST].splitlines()
    html_lines = lists[HTML_LIST].splitlines()
    attributes = {a.partition("<")[0] for line in html_lines for a in line.partition("=")[2].split("|")}
    return (f"{len(css_lines)} CSS properties, {len(html_lines)} HTML elements, "
            f"{len(attributes)} distinct HTML attributes")


def main(argv):
    if len(argv) > 1 and argv[1:] != ["--check"]:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        if argv[1:] == ["--check"]:
            problems = check(ROOT)
            for problem in problems:
                print(problem, file=sys.stderr)
            return 1 if problems else 0
        lists = generate()
    except DataError as error:
        print(f"tools/completion_data/{error}", file=sys.stderr)
        return 1
    for path, text in lists.items():
        problems = (check_css_list if path == CSS_LIST else check_html_list)(text.encode("utf-8"))
        if problems:
            for problem in format_problems(path, problems):
                print(problem, file=sys.stderr)
            return 1
    for path, text in lists.items():
        full = os.path.join(ROOT, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    print(f"wrote {CSS_LIST} and {HTML_LIST}: {summary(lists)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
