#pragma once

#include "CharsetUnit.h"

#include <vector>

namespace vexil::test {

// A charset of the entries in order, with the changed flag as given.
inline Charset MakeCharset(const std::vector<TCharEntry>& entries, bool changed = false)
{
    Charset charset;
    for (const TCharEntry& e : entries)
        charset.append(e);
    charset.setCharsetChanged(changed);
    return charset;
}

} // namespace vexil::test
