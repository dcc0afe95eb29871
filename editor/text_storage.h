// The text storage as the editor includes it. The storage's shared types
// declare a pixel rectangle of their own that clashes with the platform's
// TRect; inside the editor the storage's one is renamed, so both layers can
// be used together. Editor code includes the storage only through here.
#pragma once

#define TRect TKwTextStorageRect
#include "text/text_types.h"
#include "text/gaps.h"
#include "text/line_store.h"
#undef TRect
