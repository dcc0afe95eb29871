// The start-up functions of the stand-in library, with their real types: a
// version chosen by the build (the built minor version, or the next one), and a start that always fails.
#include <Python.h>

#include <cstring>
#include <string>

extern "C" {

const char* Py_GetVersion(void) {
  static const std::string version =
      std::to_string(PY_MAJOR_VERSION) + "." + std::to_string(FAKE_PYTHON_MINOR) + ".0 (stand-in)";
  return version.c_str();
}

void PyConfig_InitPythonConfig(PyConfig* config) { std::memset(config, 0, sizeof *config); }

void PyConfig_Clear(PyConfig*) {}

int PyStatus_Exception(PyStatus status) { return status._type != 0; }

PyStatus Py_InitializeFromConfig(const PyConfig*) {
  PyStatus status;
  std::memset(&status, 0, sizeof status);
  status._type = PyStatus::_PyStatus_TYPE_ERROR;
  status.func = "stand-in";
  status.err_msg = "the stand-in library does not start";
  return status;
}
}
