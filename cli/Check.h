#pragma once

#include "AssignmentFile.h"
#include "CharsetUnit.h"

#include <optional>
#include <string>
#include <vector>

// Findings about a charset that firmware engineers want to know before a build:
// codes that occur more than once, printable ASCII codes without an entry, words
// with bits 14 or 15 set, and segments that share an output bit.
std::vector<std::string> CheckCharset(
    const vexil::Charset& charset, const std::optional<vexil::Assignment>& assignment);
