// The text storage as the editor includes it.
#pragma once

#include "text/text_types.h"
#include "text/gaps.h"
#include "text/line_store.h"
