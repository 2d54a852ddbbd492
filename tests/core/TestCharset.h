#pragma once

#include "CharsetUnit.h"

#include <vector>

namespace vexil::test {

// A charset of the entries in order.
inline Charset MakeCharset(const std::vector<TCharEntry>& entries)
{
    Charset charset;
    for (const TCharEntry& e : entries)
        charset.append(e);
    return charset;
}

} // namespace vexil::test
