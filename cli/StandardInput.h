#pragma once

// Standard input as a source of bytes, for "-" as the charset file.

#include "file/TextLines.h"

#include <cstddef>

// How a message names standard input, as compilers name it.
inline constexpr const char* StandardInputName = "<stdin>";

class StandardInput : public vexil::ByteSource {
public:
    // Throws IoError "Cannot read standard input: CAUSE".
    std::size_t read(char* buffer, std::size_t size) override;
};
