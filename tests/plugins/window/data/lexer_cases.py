# Cases of lexer_proc, the token and sub-lexer range functions and
# ed_convert, run in the window's interpreter. The window's library holds
# CSS, HTML, INI, JavaScript and JSON with their map files; tabs have the
# tab size 4; files of the cases are made in the folder report() is given.
# report() answers "N passed, N failed" and one line per
# failed case.
import os
import sys

import palimpa_api as api
from palimpa import *

sys.path.insert(0, os.path.dirname(__file__))
import api_case_table as table
from api_case_table import raises_type_error, seq

ed = Editor(0)


def lp(id, text=''):
    return api.lexer_proc(id, text)



FOLDER = ''


def parsed(text, ext='html'):
    # A tab of a file of that kind holds the text, parsed to its end.
    name = os.path.join(FOLDER, 't.' + ext)
    if not os.path.exists(name):
        open(name, 'w').close()
    api.file_open(name, 0)
    ed.set_text_all(text)
    ed.lexer_scan(0)


def token_shape(t):
    return (t[0], t[1], t[2], type(t[3]))


# (name, action, expected result)
CASES = [
    ('names sorted ignoring case', lambda: lp(LEXER_GET_LIST), 'CSS\r\nHTML\r\nINI\r\nJavaScript\r\nJSON\r\n'),
    ('found ignoring ASCII case', lambda: (lp(LEXER_GET_ENABLED, 'html'), lp(LEXER_GET_EXT, 'hTmL')),
     (True, 'html htm xhtml shtml')),
    ('unknown lexer', lambda: [lp(i, 'Nope') for i in (LEXER_GET_ENABLED, LEXER_GET_EXT, LEXER_GET_LINKS,
                                                       LEXER_GET_STYLES, LEXER_GET_COMMENT, LEXER_GET_COMMENT_STREAM,
                                                       LEXER_GET_STYLES_COMMENTS)], [None] * 7),
    ('sub-lexer links', lambda: lp(LEXER_GET_LINKS, 'HTML'), 'CSS\r\nJavaScript\r\n'),
    ('no links', lambda: lp(LEXER_GET_LINKS, 'INI'), ''),
    ('styles end with CR LF', lambda: (lp(LEXER_GET_STYLES, 'INI').endswith('\r\n'),
                                       'Comment' in lp(LEXER_GET_STYLES, 'INI').split('\r\n')), (True, True)),
    ('line comment', lambda: (lp(LEXER_GET_COMMENT, 'INI'), lp(LEXER_GET_COMMENT, 'JavaScript'), lp(LEXER_GET_COMMENT, 'HTML')),
     (';', '//', '')),
    ('stream comment of the map file', lambda: (lp(LEXER_GET_COMMENT_STREAM, 'HTML'), lp(LEXER_GET_COMMENT_STREAM, 'JSON'),
                                                lp(LEXER_GET_COMMENT_STREAM, 'INI')), (('<!--', '-->'), ('/*', '*/'), None)),
    ('lined comment needs both keys', lambda: (lp(LEXER_GET_COMMENT_LINED, 'HTML'), lp(LEXER_GET_COMMENT_LINED, 'JSON')),
     (('<!--', '-->'), None)),
    ('comment and string styles', lambda: (lp(LEXER_GET_STYLES_COMMENTS, 'INI'), lp(LEXER_GET_STYLES_STRINGS, 'INI')),
     ('Comment', 'String')),
    ('hidden only by 0', lambda: [seq(lambda: lp(LEXER_SET_ENABLED, 'INI;' + v), lambda: lp(LEXER_GET_ENABLED, 'INI'))
                                  for v in ('no', '0', 'false', '1')], [True, False, True, True]),
    ('hidden lexers listed', lambda: seq(lambda: lp(LEXER_SET_ENABLED, 'CSS;0'), lambda: 'CSS' in lp(LEXER_GET_LIST),
                                         ), True),
    ('extensions choose the lexer', lambda: seq(lambda: lp(LEXER_SET_EXT, 'INI;ini probe'), lambda: lp(LEXER_DETECT, 'a.probe')),
     'INI'),
    ('file names detected', lambda: (lp(LEXER_DETECT, '/x/y.json'), lp(LEXER_DETECT, 'z.html'), lp(LEXER_DETECT, 'q.nothing')),
     ('JSON', 'HTML', None)),
    ('renamed and back', lambda: (seq(lambda: lp(LEXER_SET_NAME, 'ini;Settings'), lambda: lp(LEXER_GET_LIST)),
                                  seq(lambda: lp(LEXER_SET_NAME, 'Settings;INI'), lambda: lp(LEXER_GET_EXT, 'Settings'))),
     ('CSS\r\nHTML\r\nJavaScript\r\nJSON\r\nSettings\r\n', None)),
    ('links set in order', lambda: (seq(lambda: lp(LEXER_SET_LINKS, 'HTML;JavaScript|CSS'), lambda: lp(LEXER_GET_LINKS, 'HTML')),
                                    seq(lambda: lp(LEXER_SET_LINKS, 'HTML;CSS|JavaScript'), lambda: lp(LEXER_GET_LINKS, 'HTML'))),
     ('JavaScript\r\nCSS\r\n', 'CSS\r\nJavaScript\r\n')),
    ('import of a missing file', lambda: lp(LEXER_IMPORT, '/nonexistent/x.lcf'), None),
    ('ids outside the table', lambda: [lp(i, 'HTML') for i in (-1, 3, 9, 14, 23, 32, 100)], [None] * 7),
    ('token under a position', lambda: seq(lambda: parsed('<p>hi</p>'), lambda: token_shape(ed.get_token(TOKEN_UNDER_POS, 1, 0))),
     ((1, 0), (2, 0), 'p', str)),
    ('token by index', lambda: seq(lambda: parsed('<p>hi</p>'), lambda: ed.get_token(TOKEN_BY_INDEX, 0, 0)[0:3]),
     ((0, 0), (1, 0), '<')),
    ('no such token', lambda: seq(lambda: parsed('<p>hi</p>'), lambda: (ed.get_token(TOKEN_BY_INDEX, 10000, 0),
                                                                       ed.get_token(TOKEN_BY_INDEX, -1, 0),
                                                                       ed.get_token(7, 0, 0))), (None, None, None)),
    ('token on a second line', lambda: seq(lambda: parsed('a\n<b>'), lambda: ed.get_token(TOKEN_UNDER_POS, 1, 1)[0:3]),
     ((1, 1), (2, 1), 'b')),
    ('two sub-lexer ranges', lambda: seq(lambda: parsed('<style>a{}</style><script>x</script>'),
                                         lambda: [r.split(',')[4] for r in ed.get_sublexer_ranges().split(';')[:-1]]),
     ['CSS', 'JavaScript']),
    ('range values', lambda: seq(lambda: parsed('<script>\nvar x;\n</script>'),
                                 lambda: ed.get_sublexer_ranges()), '8,0,0,2,JavaScript;'),
    ('no ranges', lambda: seq(lambda: parsed('<p>x</p>'), lambda: ed.get_sublexer_ranges()), None),
    ('nothing without a lexer', lambda: seq(lambda: parsed('<p>x</p>', 'txt'), lambda: (ed.get_token(TOKEN_BY_INDEX, 0, 0),
                                                                                    ed.get_sublexer_ranges(),
                                                                                    ed.lexer_scan(0))), (None, None, None)),
    ('scan of a line past the end', lambda: seq(lambda: parsed('<p>x</p>'), lambda: ed.lexer_scan(5)), None),
    ('char to column over a tab', lambda: seq(lambda: ed.set_text_all('\t'), lambda: ed.convert(CONVERT_CHAR_TO_COL, 1, 0, '')),
     (4, 0)),
    ('char to column past the end', lambda: seq(lambda: ed.set_text_all('ab'), lambda: ed.convert(CONVERT_CHAR_TO_COL, 5, 0, '')),
     (5, 0)),
    ('column to char', lambda: seq(lambda: ed.set_text_all('x\n\tb'),
                                   lambda: [ed.convert(CONVERT_COL_TO_CHAR, c, 1, '')[0] for c in (0, 2, 4, 5, 9)]),
     [0, 0, 1, 2, 6]),
    ('tabs to spaces', lambda: seq(lambda: ed.set_text_all('x'), lambda: ed.convert(CONVERT_LINE_TABS_TO_SPACES, 0, 0, 'a\tbcde\tf')),
     'a   bcde    f'),
    ('bad position for every id', lambda: seq(lambda: ed.set_text_all('x'),
                                              lambda: [ed.convert(i, x, y, '\t') for i in (0, 1, 2) for x, y in ((0, -1), (-1, 0), (0, 1))]),
     [None] * 9),
    ('unknown conversion', lambda: ed.convert(3, 0, 0, ''), None),
    ('unknown editor', lambda: (api.ed_convert(987654, 0, 0, 0, ''), api.ed_get_token(987654, 0, 0, 0),
                                api.ed_get_sublexer_ranges(987654), api.ed_lexer_scan(987654, 0)), (None,) * 4),
    ('too few arguments', lambda: [raises_type_error(f, label) for f, label in (
        (lambda: api.lexer_proc(0), 'lexer_proc'), (lambda: api.ed_get_token(0, 0, 0), 'get_token'),
        (lambda: api.ed_convert(0, 0, 0, 0), 'convert'), (lambda: api.ed_complete(0, '', 0, 0, 0), 'complete'))],
     [True] * 4),
]


def report(folder):
    global FOLDER
    FOLDER = folder
    return table.report(CASES)
