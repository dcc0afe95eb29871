// Text procedures of the plug-in host: quoting any text as a Python string
// literal (every piece of outside text in Python source the host builds goes
// through it), checking names before they are pasted into source, and the
// name lists of plug-in descriptions ("a,b,c" or "regex:...").
//
// They live in their own namespace until the application's shared string
// helpers are in the tree; the lead folds them into those then.
#pragma once

#include <string>
#include <string_view>

namespace palimpa::pyhost {

// A Python expression in double quotes that evaluates to exactly the text.
// Backslash, double quote, line feed, carriage return and tab are written as
// the program always wrote them (\\, "+'"'+", \n, \r, \t); any other control
// character or a NUL becomes \xNN and a lone surrogate \uXXXX, so the result
// is one line of valid UTF-8 source whatever the text holds.
std::string StrToPythonLiteral(std::u16string_view text);
// The same for UTF-8 text; bytes that are not UTF-8 come back as the lone
// surrogates U+DC80-U+DCFF, as Python's own "surrogateescape" reads them.
std::string StrToPythonLiteral(std::string_view utf8);

// A name that can stand as a module, class or method name in Python source:
// letters (non-ASCII ones too), digits and "_", not starting with a digit,
// valid UTF-8, not a keyword. Nothing else may be pasted into source unquoted.
bool IsPythonIdentifier(std::string_view name);

// True when the list is empty; false for an empty name; "regex:" + an
// expression that must match the whole name (case-sensitive); otherwise a
// comma-separated list compared ignoring case, blanks kept.
bool IsNameInListOrRegex(std::string_view name, std::string_view list);

}  // namespace palimpa::pyhost
