# The second sample plug-in: reaches the API module directly (no support
# package import), raises in one handler and runs another plug-in's command
# from inside its own.
import palimpa_api
import plim_calls


class Command:
    def on_key(self, ed_self, key, state):
        plim_calls.CALLS.append(("b.on_key", key))
        return "seen"

    def on_complete(self, ed_self):
        plim_calls.CALLS.append(("b.on_complete",))

    def on_snippet(self, ed_self, a, b):
        plim_calls.CALLS.append(("b.on_snippet", a, b))

    def on_open(self, ed_self):
        plim_calls.CALLS.append(("b.on_open",))
        return 1 / 0

    def on_console(self, ed_self, line):
        plim_calls.CALLS.append(("b.on_console", line))
        return False if line.startswith("veto") else None

    def outer(self):
        plim_calls.CALLS.append(("b.outer",))
        palimpa_api.app_proc(15, "plim_a,run,'x', 2")
