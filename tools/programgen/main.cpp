// programgen: writes the sample program file (KV20.VQ1, from the table of
// simulator/SampleProgram.h) into the folder given on the command line.
#include "ProgramText.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const sim::SampleProgram& program = sim::TheSampleProgram();
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = folder / program.fileName;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << programgen::ProgramText(program);
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
        return 1;
    }
    return 0;
}
