// The text storage as the editor includes it.
#pragma once

#include "text/gaps.h"
#include "text/line_store.h"
#include "text/text_types.h"
