// The lexer engine must not reach the adapter that sits on top of it.
#pragma once

#include "lexer/adapter/adapter_vandor.h"
