#pragma once

// UTF-8, the encoding of messages and of the editor's texts: the one decoder
// and encoder of its byte sequences.

#include <cstddef>
#include <string>
#include <string_view>

namespace vexil {

// Appends the UTF-8 bytes of one Unicode character.
void AppendUtf8(std::string& out, char32_t character);

// The length of the well-formed UTF-8 sequence at the start of bytes (not
// empty), with its character; 0 when the first byte starts none (overlong
// forms, surrogates and sequences cut short included).
std::size_t DecodeUtf8(std::string_view bytes, char32_t& character);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

} // namespace vexil
