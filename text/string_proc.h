// The string procedures shared by the text buffer, the editor control and
// the application, in one include.
#pragma once

#include "text/cell_widths.h"
#include "text/char_classes.h"
#include "text/char_replace.h"
#include "text/string_items.h"
#include "text/string_settings.h"
#include "text/tabs_indent.h"
#include "text/text_case.h"
#include "text/text_types.h"
#include "text/wrap_pos.h"
