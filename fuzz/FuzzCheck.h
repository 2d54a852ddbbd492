#pragma once

#include <cstdio>
#include <cstdlib>

// A property every input must keep; a violation aborts, which both libFuzzer and
// the corpus replay report as a finding.
inline void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "property violated: %s\n", what);
        std::abort();
    }
}
