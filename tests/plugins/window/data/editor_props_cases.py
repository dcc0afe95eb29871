# Cases of the property, save and split functions, run against the current
# editor of an offscreen window. run() answers "N passed, N failed",
# followed by one line per failed case.
import math
import os
import sys

import palimpa_api as api
from palimpa import *

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from api_case_runner import run_cases  # noqa: E402

ed = Editor(0)


def get(id, text=''):
    return ed.get_prop(id, text)


def set_get(id, text, param=''):
    ed.set_prop(id, text)
    return get(id, param)


def reset():
    ed.set_prop(EDPROP_RO, '0')
    ed.set_text_all('one\ntwo\nthree')
    for id, text in [(EDPROP_INSERT, '1'), (EDPROP_WRAP, '0'), (EDPROP_MODIFIED, '0'), (EDPROP_TAB_SIZE, '4'),
                     (EDPROP_MARKED_RANGE, '-1,-1'), (EDPROP_GUTTER_NUM, '1'), (EDPROP_CARET_SHAPE, '0')]:
        ed.set_prop(id, text)
    ed.set_split(SPLIT_NONE, 0.5)


def split_after(*calls):
    for mode, ratio in calls:
        ed.set_split(mode, ratio)
    mode, ratio = ed.get_split()
    return mode, round(ratio, 6)


# (name, action, expected result); the actions run after reset().
CASES = [
    ('read-only is off only for "0"', lambda: (set_get(EDPROP_RO, 'False'), set_get(EDPROP_RO, '0')), (True, False)),
    ('read-only text keeps its lines', lambda: (ed.set_prop(EDPROP_RO, '1'), ed.set_text_line(0, 'x'),
                                               ed.get_text_line(0))[2], 'one'),
    ('tab size clamped', lambda: (set_get(EDPROP_TAB_SIZE, '100'), set_get(EDPROP_TAB_SIZE, 'abc'),
                                  set_get(EDPROP_TAB_SIZE, '8')), (64, 1, 8)),
    ('wrap mode kept in its range', lambda: (set_get(EDPROP_WRAP, '7'), set_get(EDPROP_WRAP, '-3'),
                                             set_get(EDPROP_WRAP, '1')), (2, 0, 1)),
    ('caret shape kept in its range', lambda: (set_get(EDPROP_CARET_SHAPE, '999'), set_get(EDPROP_CARET_SHAPE, '3'),
                                               set_get(EDPROP_CARET_SHAPE_OVR, '-1'),
                                               set_get(EDPROP_CARET_SHAPE_RO, '26')), (26, 3, 0, 26)),
    ('right margin at least 20', lambda: (set_get(EDPROP_MARGIN, '5'), set_get(EDPROP_MARGIN, '120')), (20, 120)),
    ('right margin in reach', lambda: set_get(EDPROP_MARGIN, '2147483000'), 1000000),
    ('extra margins above 1', lambda: set_get(EDPROP_MARGIN_STRING, '10 1 x 30'), '10 30'),
    ('overwrite mode', lambda: (set_get(EDPROP_INSERT, '0'), set_get(EDPROP_INSERT, '1')), (False, True)),
    ('modified flag', lambda: (set_get(EDPROP_MODIFIED, '1'), set_get(EDPROP_MODIFIED, '0')), (True, False)),
    ('line break is LF', lambda: get(EDPROP_EOL), '\n'),
    ('line state', lambda: (type(get(EDPROP_LINE_STATE, '1')), get(EDPROP_LINE_STATE, 'x'),
                            get(EDPROP_LINE_STATE, '3'), get(EDPROP_LINE_STATE, '-1')), (int, None, None, None)),
    ('colour of an id', lambda: (type(get(EDPROP_COLOR, 'EdTextFont')), get(EDPROP_COLOR, 'NoSuchColour')), (int, None)),
    ('colour set', lambda: set_get(EDPROP_COLOR, 'EdTextFont,255', 'EdTextFont'), 255),
    ('colour without a value kept', lambda: (ed.set_prop(EDPROP_COLOR, 'EdTextFont,4660'),
                                             [set_get(EDPROP_COLOR, t, 'EdTextFont')
                                              for t in ('EdTextFont', 'EdTextFont,', 'EdTextFont,-1',
                                                        'EdTextFont,abc')])[1], [4660] * 4),
    ('unknown colour set does nothing', lambda: (ed.set_prop(EDPROP_COLOR, 'NoSuchColour,5'),
                                                 get(EDPROP_COLOR, 'NoSuchColour')), (None, None)),
    ('tab caption', lambda: set_get(EDPROP_TAB_TITLE, 'Mine'), 'Mine'),
    ('tab colour', lambda: (get(EDPROP_TAB_COLOR), set_get(EDPROP_TAB_COLOR, '255'),
                            set_get(EDPROP_TAB_COLOR, str(0x1FFFFFFF))), (0x1FFFFFFF, 255, 0x1FFFFFFF)),
    ('tag', lambda: (set_get(EDPROP_TAG, 'a,b;c'), set_get(EDPROP_TAG, '')), ('a,b;c', '')),
    ('encoding', lambda: (set_get(EDPROP_ENC, 'UTF-16 LE'), set_get(EDPROP_ENC, 'cp1251'), set_get(EDPROP_ENC, 'ANSI'),
                          set_get(EDPROP_ENC, 'UTF-8')), ('UTF-16 LE', 'cp1251', 'ANSI', 'UTF-8')),
    ('encoding that cannot be written', lambda: (set_get(EDPROP_ENC, 'Klingon'), set_get(EDPROP_ENC, '')),
     ('UTF-8', 'UTF-8')),
    ('no lexer', lambda: (get(EDPROP_LEXER_FILE), set_get(EDPROP_LEXER_FILE, 'NoSuchLexer'),
                          get(EDPROP_LEXER_POS, 'a,b'), get(EDPROP_LEXER_CARET)), ('', '', '', '')),
    ('group of the tab', lambda: (get(EDPROP_INDEX_GROUP), set_get(EDPROP_INDEX_GROUP, '0'),
                                  set_get(EDPROP_INDEX_GROUP, '9'), set_get(EDPROP_INDEX_GROUP, '-1')), (0, 0, 0, 0)),
    ('group the layout does not show', lambda: set_get(EDPROP_INDEX_GROUP, '4'), 0),
    ('tab index of one tab', lambda: (get(EDPROP_INDEX_TAB), set_get(EDPROP_INDEX_TAB, '5')), (0, 0)),
    ('marked range', lambda: (set_get(EDPROP_MARKED_RANGE, '1,2'), set_get(EDPROP_MARKED_RANGE, '2,1'),
                              set_get(EDPROP_MARKED_RANGE, '1,2'), set_get(EDPROP_MARKED_RANGE, 'x,2')),
     ((1, 2), (-1, -1), (1, 2), (-1, -1))),
    ('gutter bands', lambda: [(set_get(id, '0'), set_get(id, 'yes')) for id in
                              (EDPROP_GUTTER_NUM, EDPROP_GUTTER_FOLD, EDPROP_GUTTER_BM)], [(False, True)] * 3),
    ('plain options', lambda: [(set_get(id, '0'), set_get(id, '1')) for id in
                               (EDPROP_TAB_SPACES, EDPROP_RULER, EDPROP_CARET_VIRTUAL, EDPROP_UNPRINTED_SHOW,
                                EDPROP_UNPRINTED_SPACES, EDPROP_UNPRINTED_ENDS, EDPROP_UNPRINTED_END_DETAILS,
                                EDPROP_MINIMAP, EDPROP_MICROMAP, EDPROP_TAB_COLLECT_MARKERS)],
     [(False, True)] * 9 + [(False, False)]),
    ('marker jumps need a marker', lambda: (ed.set_prop(EDPROP_TAB_COLLECT_MARKERS, '1'),
                                            ed.markers(MARKERS_ADD, 0, 1, 0, 0, 0),
                                            get(EDPROP_TAB_COLLECT_MARKERS),
                                            ed.markers(MARKERS_DELETE_ALL, 0, 0, 0, 0, 0),
                                            ed.set_prop(EDPROP_TAB_COLLECT_MARKERS, '0'))[2], True),
    ('no macro, no picture', lambda: (get(EDPROP_MACRO_REC), get(EDPROP_PICTURE_INFO)), (False, None)),
    ('no link', lambda: (get(EDPROP_LINK_UNDER_POS, 'x'), get(EDPROP_LINK_UNDER_POS, '1,1')), ('', '')),
    ('change counter grows', lambda: (lambda before: (ed.insert(0, 0, 'z'), get(EDPROP_CHANGE_COUNT) > before)[1])(
        get(EDPROP_CHANGE_COUNT)), True),
    ('window sizes', lambda: [type(get(id)) for id in (EDPROP_VISIBLE_LINES, EDPROP_VISIBLE_COLUMNS,
                                                        EDPROP_LINE_BOTTOM, EDPROP_LINE_TOP, EDPROP_TAB_ID)],
     [int] * 5),
    ('top line past the text', lambda: (ed.set_prop(EDPROP_LINE_TOP, '999'), 0 <= get(EDPROP_LINE_TOP) < 3)[1],
     True),
    ('column left not below 0', lambda: (set_get(EDPROP_COLUMN_LEFT, '-5'), set_get(EDPROP_COLUMN_LEFT, '0')), (0, 0)),
    ('ids without a getter', lambda: [get(id) for id in (34, 37, 39, 0, 50, -1)], [None] * 6),
    ('setters answer None', lambda: [ed.set_prop(id, '1') for id in (EDPROP_EOL, 34, 50, EDPROP_TAB_ID)], [None] * 4),
    ('split below', lambda: split_after((SPLIT_HORZ, 0.3)), (SPLIT_HORZ, 0.3)),
    ('split beside', lambda: split_after((SPLIT_VERT, 0.25)), (SPLIT_VERT, 0.25)),
    ('unknown mode keeps the mode, sets the ratio', lambda: split_after((SPLIT_HORZ, 0.5), (7, 0.3)), (SPLIT_HORZ, 0.3)),
    ('split undone', lambda: split_after((SPLIT_VERT, 0.5), (SPLIT_NONE, 0.4)), (SPLIT_NONE, 0.4)),
    ('ratio kept inside the tab', lambda: (split_after((SPLIT_HORZ, 5.0)), split_after((SPLIT_HORZ, -1.0))),
     ((SPLIT_HORZ, 1.0), (SPLIT_HORZ, 0.0))),
    ('ratio that is no number', lambda: split_after((SPLIT_HORZ, 0.3), (SPLIT_HORZ, math.nan)), (SPLIT_HORZ, 0.3)),
    ('unknown handle', lambda: (api.ed_get_prop(987654, EDPROP_TAB_ID, ''), api.ed_set_prop(987654, EDPROP_RO, '1'),
                                api.ed_save(987654, ''), api.ed_get_split(987654),
                                api.ed_set_split(987654, 1, 0.5)), (None,) * 5),
]

ARGUMENT_COUNTS = [
    ('get_prop', lambda: api.ed_get_prop(0, 1)),
    ('set_prop', lambda: api.ed_set_prop(0, 1)),
    ('save', lambda: api.ed_save(0)),
    ('get_split', lambda: api.ed_get_split()),
    ('set_split', lambda: api.ed_set_split(0, 1)),
]


def run():
    return run_cases(CASES, reset, ARGUMENT_COUNTS)
