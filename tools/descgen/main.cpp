// descgen: writes the sample description files of every model in the sample
// table into a folder (the repository's data/ and the build's data/).
//   descgen OUTDIR          write A6.ZEL, B6.ZEL, ... 
//   descgen --map NAME.ZEL  print that model's address map for review
#include "settingmodel/DescriptionFile.h"
#include "tools/descgen/DescriptionBuilder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Written beside the target and renamed over it, so a reader never sees half a file.
bool WriteFile(const std::filesystem::path& path, const settingmodel::DescriptionImage& image)
{
    std::filesystem::path part = path;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    return !ec;
}

int WriteAll(const std::filesystem::path& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const auto& model : descgen::SampleModels()) {
        const auto built = descgen::BuildDescription(model);
        const auto path = dir / std::string(model.fileName);
        if (!WriteFile(path, settingmodel::EncodeDescriptionFile(built.fields))) {
            std::fprintf(stderr, "descgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

int PrintMap(const std::string& fileName)
{
    for (const auto& model : descgen::SampleModels()) {
        if (model.fileName != fileName)
            continue;
        for (const auto& r : descgen::BuildDescription(model).ranges)
            std::printf("%-28s chip %u  0x%04X..0x%04X (%u words)\n", r.parameter.c_str(), unsigned(r.block),
                        unsigned(r.address), unsigned(r.address + r.words - 1), unsigned(r.words));
        return 0;
    }
    std::fprintf(stderr, "descgen: no sample model %s\n", fileName.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--map")
        return PrintMap(argv[2]);
    if (argc == 2 && argv[1][0] != '-')
        return WriteAll(argv[1]);
    std::fprintf(stderr, "usage: descgen OUTDIR | descgen --map NAME.ZEL\n");
    return 2;
}
