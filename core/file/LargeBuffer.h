#pragma once

// Large buffers that a reader or writer fills at once.

#include <cstddef>

namespace vexil {

// Asks the system to back the memory with huge pages where it can. Filling tens
// of megabytes of fresh memory otherwise costs one page fault per 4 KiB; for the
// C source of a million entries those faults took longer than the formatting.
// Only a hint: without huge pages nothing changes.
void PreferHugePages(const void* data, std::size_t size);

} // namespace vexil
