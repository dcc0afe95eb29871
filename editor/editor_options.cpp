// The editor's options: their initial values beyond the declarations.
#include "editor/editor_options.h"

namespace palimpa {

const std::u16string_view cDefaultURLsRegex = u"\\b(https?://|ftp://|magnet:\\?|www\\.)\\w[^<>'\"\\s\\(\\)]+";

TKwEditorOptions::TKwEditorOptions() : FOptShowURLsRegex(cDefaultURLsRegex) {}

std::string TKwEditorOptions::OptMarginString() const {
  std::string s;
  for (int m : Margins) {
    if (!s.empty()) s += ' ';
    s += std::to_string(m);
  }
  return s;
}

}  // namespace palimpa
