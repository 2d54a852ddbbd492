#pragma once

// Assignment files that the core, command-line and window tests all read.

#include <string>

namespace vexil::test {

// Each segment on the bit of its position, as the editor starts.
inline const std::string DefaultAssignmentText
    = "Vexil_SegmentAssignment_V1.0\r\na=0\r\nb=1\r\nc=2\r\nd=3\r\ne=4\r\nf=5\r\ng=6\r\nh=7\r\n"
      "j=8\r\nk=9\r\nm=10\r\nn=11\r\np=12\r\nr=13\r\n";

// Segment i on bit 15 - i, except n, which shares bit 5 with m.
inline const std::string SharedBitAssignmentText
    = "Vexil_SegmentAssignment_V1.0\r\na=15\r\nb=14\r\nc=13\r\nd=12\r\ne=11\r\nf=10\r\ng=9\r\n"
      "h=8\r\nj=7\r\nk=6\r\nm=5\r\nn=5\r\np=3\r\nr=2\r\n";

} // namespace vexil::test
