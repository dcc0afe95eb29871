// The adapter sees both the lexer engine and the editor: not reported.
#pragma once

#include "editor/syn_edit.h"
#include "lexer/client_analyzer.h"
