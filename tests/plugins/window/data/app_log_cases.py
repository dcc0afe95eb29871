# Cases of app_log on the bottom area's list panels and the console, run in
# the window's interpreter. report() answers "N passed, N failed" and one
# line per failed case. Each case starts on the Output panel.
import os
import sys

import palimpa_api as api
from palimpa import *

sys.path.insert(0, os.path.dirname(__file__))
import api_case_table as table
from api_case_table import raises_type_error, seq


def log(id, text='', tag=0):
    return api.app_log(id, text, tag)



def on(panel, *steps):
    return seq(lambda: log(APPLOG_SET_PANEL, panel), *steps)


def filled(*lines):
    return [lambda: log(APPLOG_CLEAR)] + [lambda t=t: log(APPLOG_ADD, t[0], t[1]) for t in lines]


# (name, action, expected result)
CASES = [
    ('line with its tag', lambda: seq(*filled(('abc', 5)), lambda: log(APPLOG_GET_LINES)), 'abc\r5'),
    ('lines joined without a final line feed', lambda: seq(*filled(('a', 0), ('b\u00e9', -3), ('', 7)),
                                                           lambda: log(APPLOG_GET_LINES)), 'a\r0\nb\u00e9\r-3\n\r7'),
    ('empty panel', lambda: seq(lambda: log(APPLOG_CLEAR), lambda: log(APPLOG_GET_LINES)), ''),
    ('validate panel keeps its own lines', lambda: on('1', *filled(('v', 1)), lambda: log(APPLOG_SET_PANEL, '0'),
                                                      *filled(('o', 2)), lambda: log(APPLOG_SET_PANEL, '1'),
                                                      lambda: log(APPLOG_GET_LINES)), 'v\r1'),
    ('line selected', lambda: seq(*filled(('a', 0), ('b', 0), ('c', 0)), lambda: log(APPLOG_SET_LINEINDEX, '2'),
                                  lambda: log(APPLOG_GET_LINEINDEX)), 2),
    ('index outside the list changes nothing', lambda: seq(
        lambda: log(APPLOG_SET_LINEINDEX, '1'), lambda: log(APPLOG_SET_LINEINDEX, '3'),
        lambda: log(APPLOG_SET_LINEINDEX, '-1'), lambda: log(APPLOG_GET_LINEINDEX)), 1),
    ('settings of the panel', lambda: [log(i, t) for i, t in ((APPLOG_SET_REGEX, '(\\w+):(\\d+)'),
                                                                (APPLOG_SET_LINE_ID, '2'), (APPLOG_SET_COL_ID, 'x'),
                                                                (APPLOG_SET_NAME_ID, '1'),
                                                                (APPLOG_SET_FILENAME, '/tmp/f.txt'),
                                                                (APPLOG_SET_ZEROBASE, '1'))], [None] * 6),
    ('reserved captions refused', lambda: [log(APPLOG_PANEL_ADD, c) for c in ('Output', 'Console', 'Validate')],
     [False] * 3),
    ('plug-in panel added, filled, focused', lambda: (
        log(APPLOG_PANEL_ADD, 'Probe log;ignored'), on('Probe log', *filled(('p', 9)), lambda: log(APPLOG_GET_LINES)),
        log(APPLOG_PANEL_FOCUS, 'Probe log')), (True, 'p\r9', True)),
    ('caption added twice', lambda: log(APPLOG_PANEL_ADD, 'probe LOG'), False),
    ('built-in tab focused', lambda: log(APPLOG_PANEL_FOCUS, 'Validate'), True),
    ('unknown tab focused', lambda: log(APPLOG_PANEL_FOCUS, 'No such'), False),
    ('a name that names no panel', lambda: on('No such', lambda: log(APPLOG_ADD, 'lost', 1), lambda: log(APPLOG_GET_LINES)),
     None),
    ('panel named before it is added', lambda: on('Later', lambda: log(APPLOG_PANEL_ADD, 'Later'),
                                                  lambda: log(APPLOG_ADD, 'x', 3), lambda: log(APPLOG_GET_LINES)),
     'x\r3'),
    ('deleted panel takes its lines along', lambda: on('Later', lambda: log(APPLOG_PANEL_DELETE, 'Later'),
                                                       lambda: log(APPLOG_GET_LINES)), None),
    ('unknown panel deleted', lambda: log(APPLOG_PANEL_DELETE, 'Later'), False),
    ('console line added', lambda: seq(lambda: log(APPLOG_CONSOLE_CLEAR), lambda: log(APPLOG_CONSOLE_ADD, 'x = 1'),
                                       lambda: (log(APPLOG_CONSOLE_GET_TEXT).splitlines()[-1:],
                                                log(APPLOG_CONSOLE_GET_HISTORY))), (['>>> x = 1'], ['x = 1'])),
    ('console history newest first', lambda: seq(lambda: log(APPLOG_CONSOLE_ADD, 'second'),
                                                 lambda: log(APPLOG_CONSOLE_GET_HISTORY)), ['second', 'x = 1']),
    ('console history clear keeps the log', lambda: seq(lambda: log(APPLOG_CONSOLE_CLEAR, 'h'),
                                                        lambda: (log(APPLOG_CONSOLE_GET_HISTORY),
                                                                 '>>> second' in log(APPLOG_CONSOLE_GET_TEXT))),
     ([], True)),
    ('console log cleared', lambda: seq(lambda: log(APPLOG_CONSOLE_ADD, 'third'), lambda: log(APPLOG_CONSOLE_CLEAR, 'm'),
                                        lambda: (log(APPLOG_CONSOLE_GET_TEXT), log(APPLOG_CONSOLE_GET_HISTORY))),
     ('', ['third'])),
    ('console works whatever panel is named', lambda: on('No such', lambda: log(APPLOG_CONSOLE_GET_HISTORY)), ['third']),
    ('ids outside the table', lambda: [log(i, 'x', 1) for i in (-1, 15, 19, 24, 100)], [None] * 5),
]


CASES.append(('too few arguments', lambda: raises_type_error(lambda: api.app_log(1, 'x'), 'app_log'), True))


def report():
    r = table.report(CASES, lambda: log(APPLOG_SET_PANEL, '0'))
    log(APPLOG_SET_PANEL, '0')
    return r
