// The functions of the API module "palimpa_api" in their registration order,
// each with its argument-format string (argument letters, ":" and the label
// the interpreter names in argument errors).
#pragma once

#include <array>
#include <string_view>

namespace palimpa {

struct TApiFunctionInfo {
  std::string_view Name;
  std::string_view Format;  // a literal, so Format.data() is NUL-terminated
};

inline constexpr int cApiFunctionCount = 63;
extern const std::array<TApiFunctionInfo, cApiFunctionCount> cApiFunctions;

// The registration index of a function, -1 for an unknown name.
int ApiFunctionIndex(std::string_view name);

// The module's name and the C API version it is created with.
inline constexpr const char* cApiModuleName = "palimpa_api";
inline constexpr int cApiModuleApiVersion = 1013;

}  // namespace palimpa
