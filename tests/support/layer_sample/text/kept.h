// A header that keeps its layer: the check must not report it.
#pragma once

#include <string>

#include "platform/base/keys.h"
#include "text/line_store.h"
