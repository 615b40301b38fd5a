#pragma once
// A program in the download text format, laid out as the SD-card export writes
// one (a comment line naming the file, one comment line per block with its
// index, start and length, the block's first two bytes with the three tabs of
// the block mark, then six bytes a line, CR LF line ends), with the directive
// lines of a program file ahead of the blocks.
#include "simulator/SampleProgram.h"

#include <string>

namespace programgen {

// The blocks are numbered from the bank's first data address, as a download of
// program 1 lays them out.
std::string ProgramText(const sim::SampleProgram& program);

} // namespace programgen
