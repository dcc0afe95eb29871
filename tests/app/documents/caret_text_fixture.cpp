// The editor tests' caret notation, for the command tables here.
#include "tests/editor/caret_notation_fixture.cpp"  // NOLINT: one definition, shared with the editor tests
