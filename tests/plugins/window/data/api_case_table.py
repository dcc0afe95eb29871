# Helpers for the API case tables: each case is (name, action, expected);
# the report is "N passed, N failed" and one line per failed case (the
# runner of api_case_runner).
from api_case_runner import run_cases


def seq(*steps):
    # Runs the steps in turn; the last one's result.
    r = None
    for s in steps:
        r = s()
    return r


def raises_type_error(f, label):
    # True when f raises the TypeError that names the function's label.
    try:
        f()
    except TypeError as e:
        return label in str(e)
    return False


def report(cases, before=None):
    return run_cases(cases, before or (lambda: None))
