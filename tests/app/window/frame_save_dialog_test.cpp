// The frame's save-dialog filter in the file dialog's form.
#include "app/window/frame_save_dialog.h"

#include <gtest/gtest.h>

namespace palimpa {
namespace {

// A caption and its masks, split by bars, become "caption (masks)", with ";;" between the pairs.
// Semicolons between masks turn into spaces, the last bar may be missing, and a caption without
// masks is dropped.
TEST(FrameSaveDialog, FilterInTheFileDialogsForm) {
  const struct {
    const char* Frame;
    const char* Qt;
  } cases[] = {
      {"Markdown (md markdown)|*.md;*.markdown;|All files|*|",
       "Markdown (md markdown) (*.md *.markdown);;All files (*)"},
      {"C|*.c|", "C (*.c)"},
      {"C|*.c", "C (*.c)"},
      {"", ""},
      {"No masks||All files|*|", "All files (*)"},
      {"A caption alone|", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(QtDialogFilter(c.Frame), c.Qt) << c.Frame;
}

}  // namespace
}  // namespace palimpa
