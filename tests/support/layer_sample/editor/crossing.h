// A tree that breaks the layers, for the check's own test: the editor must
// reach neither Qt nor the lexer engine.
#pragma once

#include <QWidget>

#include "lexer/synt_analyzer.h"
