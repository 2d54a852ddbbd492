#pragma once

// The import dialog's Defines field: what -D takes on the command line, one
// definition after the other, separated by blanks: NAME, NAME=VALUE,
// NAME(ARGS)=BODY. A definition with blanks in it is written in quotes, as a
// shell takes it: 'F(x) = x + 1' or "F(x) = x + 1", also quoting a part
// (F(x)='x + 1'); a backslash outside single quotes takes the next character
// as it is. -DNAME is NAME, and -UNAME forgets NAME, as the command line's -U.

#include "cimport/Preprocessor.h"

#include <QString>

#include <vector>

// Throws ConversionError "The defines have a quote that is not closed: TEXT"
// (the text quoted by QuoteText) for a quote without its end.
std::vector<vexil::cimport::MacroOption> ParseDefines(const QString& text);
