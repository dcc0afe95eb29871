# Cases of the editor text, caret and selection functions, run against the
# current editor of an offscreen window. run() answers "N passed, N failed",
# followed by one line per failed case.
import palimpa_api as api
from palimpa import Editor, CARET_SET_ONE, CARET_ADD, CARET_DELETE_ALL, CARET_SET_INDEX

ed = Editor(0)


def text():
    return [ed.get_text_line(i) for i in range(ed.get_line_count())]


def setup(t, caret=(0, 0, -1, -1)):
    ed.set_text_all(t)
    ed.set_caret(*caret, CARET_SET_ONE)


# (name, text before, action, expected result of the action, expected lines after)
CASES = [
    ('line read', 'ab\ncd', lambda: ed.get_text_line(1), 'cd', ['ab', 'cd']),
    ('line before the first', 'ab', lambda: ed.get_text_line(-1), None, ['ab']),
    ('line past the last', 'ab', lambda: ed.get_text_line(1), None, ['ab']),
    ('count keeps the trailing empty line', 'a\nb\n', lambda: ed.get_line_count(), 3, ['a', 'b', '']),
    ('text of nothing', 'x\ny', lambda: ed.set_text_all(''), None, ['']),
    ('set line joins its breaks', 'ab\ncd', lambda: ed.set_text_line(0, 'a\nb\rc'), None, ['a_b_c', 'cd']),
    ('append before the trailing line', 'a\n', lambda: ed.set_text_line(-1, 'x'), None, ['a', 'x', '']),
    ('append after a last line', 'a', lambda: ed.set_text_line(-1, 'x'), None, ['a', 'x', '']),
    ('set line out of range', 'a', lambda: ed.set_text_line(5, 'x'), None, ['a']),
    ('insert pads past the end', 'ab', lambda: ed.insert(5, 0, 'z'), (6, 0), ['ab   z']),
    ('insert a line break', 'q', lambda: ed.insert(0, 0, 'a\nb'), (1, 1), ['a', 'bq']),
    ('insert on no line', 'q', lambda: ed.insert(0, 3, 'a'), (0, 3), ['q']),
    ('insert at a negative column', 'q', lambda: ed.insert(-1, 0, 'a'), (-1, 0), ['q']),
    ('insert nothing', 'q', lambda: ed.insert(0, 0, ''), (0, 0), ['q']),
    ('insert beyond the BMP', 'ab', lambda: ed.insert(1, 0, '\U0001F600'), (3, 0), ['a\U0001F600b']),
    ('delete joins two lines', 'abc\ndef', lambda: ed.delete(1, 0, 2, 1), None, ['af']),
    ('delete backwards does nothing', 'abc', lambda: ed.delete(2, 0, 1, 0), None, ['abc']),
    ('substring over lines', 'abc\ndef', lambda: ed.get_text_substr(1, 0, 2, 1), 'bc\nde', None),
    ('substring end before start', 'abc\ndef', lambda: ed.get_text_substr(1, 1, 0, 0), '', None),
    ('selected text', 'abc\ndef', lambda: (setup('abc\ndef', (1, 1, 1, 0)), ed.get_text_sel())[1], 'bc\nd', None),
    ('no selection', 'abc', lambda: ed.get_text_sel(), '', None),
    ('one caret', 'abc\ndef', lambda: (ed.set_caret(2, 1, 0, 0, CARET_SET_ONE), ed.get_carets())[1],
     [(2, 1, 0, 0)], None),
    ('duplicate caret merged', 'abc', lambda: ed.set_caret(0, 0, -1, -1, CARET_ADD), 1, None),
    ('second caret added', 'abc\ndef', lambda: (ed.set_caret(1, 1, -1, -1, CARET_ADD), ed.get_carets())[1],
     [(0, 0, -1, -1), (1, 1, -1, -1)], None),
    ('no caret at index 2 of two', 'abc\ndef',
     lambda: (ed.set_caret(1, 1, -1, -1, CARET_ADD), ed.set_caret(3, 0, -1, -1, CARET_SET_INDEX + 2),
              ed.get_carets())[2], [(0, 0, -1, -1), (1, 1, -1, -1)], None),
    ('caret moved by index', 'abc\ndef',
     lambda: (ed.set_caret(2, 1, -1, -1, CARET_SET_INDEX), ed.get_carets())[1], [(2, 1, -1, -1)], None),
    ('carets deleted', 'abc', lambda: (ed.set_caret(0, 0, 0, 0, CARET_DELETE_ALL), ed.get_carets())[1], None, None),
    ('unused id', 'abc', lambda: (ed.set_caret(1, 0, -1, -1, 5), ed.get_carets())[1], [(0, 0, -1, -1)], None),
    ('negative id', 'abc', lambda: ed.set_caret(1, 0, -1, -1, -1), None, None),
    ('selected lines leave a line at column 0', 'a\nb\nc\nd\ne\nf\ng',
     lambda: (ed.set_caret(0, 5, 0, 2, CARET_SET_ONE), ed.get_sel_lines())[1], (2, 4), None),
    ('selected lines without selection', 'a', lambda: ed.get_sel_lines(), (-1, -1), None),
    ('no column block', 'abc', lambda: (ed.get_sel_mode(), ed.get_sel_rect()), (0, (0, 0, 0, 0)), None),
    ('column block', 'abcd\nefgh\nijkl',
     lambda: (ed.set_sel_rect(1, 0, 3, 2), ed.get_sel_mode(), ed.get_text_sel(), len(ed.get_carets()))[1:],
     (1, 'bc', 3), None),
    ('one caret clears the column block', 'abcd\nefgh',
     lambda: (ed.set_sel_rect(1, 0, 3, 1), ed.set_caret(0, 0, -1, -1, CARET_SET_ONE), ed.get_sel_mode())[2], 0, None),
    ('lock nests', 'a', lambda: (ed.lock(), ed.lock(), ed.unlock(), ed.unlock(), ed.unlock(), ed.get_text_line(0))[5],
     'a', None),
    ('unknown handle', 'a', lambda: (api.ed_get_text_line(987654, 0), api.ed_get_carets(987654),
                                      api.ed_set_text_all(987654, 'x')), (None, None, None), ['a']),
    ('untitled tab', 'a', lambda: ed.get_filename(), '', None),
]


def check_raises(exc, f):
    try:
        f()
    except exc as e:
        return str(e)
    return None


def run():
    passed, failed = 0, []
    for name, before, action, result, after in CASES:
        try:
            setup(before)
            got = action()
            lines = text()
            ok = got == result and (after is None or lines == after)
            detail = '%r %r' % (got, lines)
        except Exception as e:
            ok, detail = False, 'raised %r' % e
        if ok:
            passed += 1
        else:
            failed.append('%s: %s' % (name, detail))
    # Wrong argument counts name the function.
    msg = check_raises(TypeError, lambda: api.ed_get_text_line(0))
    if msg and 'get_text_line' in msg:
        passed += 1
    else:
        failed.append('argument count: %r' % msg)
    return '\n'.join(['%d passed, %d failed' % (passed, len(failed))] + failed)
