# Cases of the application, message, dialog, file and INI functions, run
# inside the window's interpreter. The C++ side answers the dialogs: an input
# whose label is "cancel" is cancelled, others answer label + ":" + default;
# the many-field dialog answers its values upper-cased; the file dialog
# answers, in turn: a.txt; a, b and c; a and b; cancel (names in folder).
import os
import palimpa_api as api


def run_cases(folder):
    results = []

    def check(name, got, want):
        results.append((name, got == want, got, want))

    def raises(name, fn, exc, text):
        try:
            fn()
        except exc as e:
            results.append((name, text in str(e), str(e), text))
            return
        results.append((name, False, "no error", exc.__name__))

    check("exe version", api.app_exe_version(), "1.6.5.0")
    check("api version", api.app_api_version(), "1.0.164")
    check("exe dir", api.app_path(0), folder)
    check("settings dir", api.app_path(1), folder + "/settings")
    check("py dir", api.app_path(3), folder + "/py")
    for bad in (7, -1, 1000):
        check("path id %d" % bad, api.app_path(bad), None)

    check("input", api.dlg_input("Name", "x"), "Name:x")
    check("input cancelled", api.dlg_input("cancel", "x"), None)
    pairs = []
    for i in range(10):
        pairs += ["l%d" % i, "v%d" % i]
    for count, want in ((0, 1), (1, 1), (3, 3), (10, 10), (15, 10), (-4, 1)):
        check("input_ex count %d" % count, api.dlg_input_ex(count, "Cap", *pairs), ["V%d" % i for i in range(want)])
    check("input_ex cancelled", api.dlg_input_ex(2, "cancel", *pairs), None)

    check("file one of many", api.dlg_file(1, "*", folder, ""), folder + "/a.txt")
    check("file three", api.dlg_file(1, "*", folder, ""), [folder + "/a", folder + "/b", folder + "/c"])
    check("file single mode gives the first", api.dlg_file(1, "a", folder, ""), folder + "/a")
    check("file cancelled", api.dlg_file(0, "x.txt", folder, "Text|*.txt"), None)

    api.ini_write("plug.ini", "a", "b", "c")
    check("ini round trip", api.ini_read("plug.ini", "a", "b", "none"), "c")
    check("ini in settings", os.path.isfile(folder + "/settings/plug.ini"), True)
    check("ini default", api.ini_read("plug.ini", "a", "missing", "dflt"), "dflt")
    check("ini missing file", api.ini_read("absent.ini", "a", "b", "dflt"), "dflt")
    with open(folder + "/settings/latin.ini", "wb") as f:
        f.write(b"[s]\nk=caf\xe9\n")
    check("ini not utf-8", api.ini_read("latin.ini", "s", "k", ""), "caf\ufffd")
    full = folder + "/sub/full.ini"
    os.makedirs(folder + "/sub", exist_ok=True)
    api.ini_write(full, "x", "y", "z")
    check("ini full path", api.ini_read(full, "x", "y", ""), "z")
    raises("ini too few", lambda: api.ini_read("plug.ini", "a", "b"), TypeError, "ini_readwrite")
    raises("msg_box too few", lambda: api.msg_box("x"), TypeError, "msg_box")
    raises("dlg_file too few", lambda: api.dlg_file(1, "", ""), TypeError, "dlg_file")
    raises("input_ex too few", lambda: api.dlg_input_ex(1, "c"), TypeError, "dlg_input_ex")

    check("idle", api.app_idle(0), None)
    return results


def report(folder):
    results = run_cases(folder)
    failed = [r for r in results if not r[1]]
    lines = ["%d passed, %d failed" % (len(results) - len(failed), len(failed))]
    lines += ["%s: got %r, want %r" % (r[0], r[2], r[3]) for r in failed]
    return "\n".join(lines)
