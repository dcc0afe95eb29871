# Runs a table of API cases: (name, action, expected result) rows, each after
# reset(); RAISES as the expected result means the action raises ValueError.
# Then checks that one argument too few raises the interpreter's TypeError
# naming the function's label. Answers "N passed, N failed", followed by one
# line per failed case.

RAISES = object()


def raised(f, exc=ValueError):
    """The text of the exc that f raises, None when it raises none."""
    try:
        f()
    except exc as e:
        return str(e) or exc.__name__
    return None


def run_cases(cases, reset, argument_counts=()):
    passed, failed = 0, []
    for name, action, result in cases:
        try:
            reset()
            if result is RAISES:
                got = raised(action)
                ok = got is not None
            else:
                got = action()
                ok = got == result
            detail = '%r' % (got,)
        except Exception as e:
            ok, detail = False, 'raised %r' % e
        if ok:
            passed += 1
        else:
            failed.append('%s: %s' % (name, detail))
    for label, call in argument_counts:
        msg = raised(call, TypeError)
        if msg and label in msg:
            passed += 1
        else:
            failed.append('argument count of %s: %r' % (label, msg))
    reset()
    return '\n'.join(['%d passed, %d failed' % (passed, len(failed))] + failed)
