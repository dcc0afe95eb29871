// How the lines of a list-box panel of the bottom area name file positions
// (the Output and Validate lists and the log panels plug-ins add): the
// window's record, which its list handlers read.
#pragma once

#include "app/window/output_line.h"
