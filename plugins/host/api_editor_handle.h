// How the window's API functions learn the handle of one of its editors.
#pragma once

#include <cstdint>
#include <functional>

namespace palimpa {

class TKwSynEdit;

// The registry handle of an editor of the window, 0 for none.
using TApiEditorHandleOf = std::function<int64_t(const TKwSynEdit* AEditor)>;

}  // namespace palimpa
