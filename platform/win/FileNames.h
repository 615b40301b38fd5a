#pragma once
// File names as the programs were written for them: case did not matter and '\\'
// separated the folders. Here the exact name is taken when it exists, else a name that
// differs only in letter case (files copied from other systems keep names like "A6.ZEL").
#include <filesystem>
#include <string>

namespace win {

// The file a name refers to: relative names below `base` (the working directory when
// empty); '\\' separates folders like '/'. Each part of the path that does not exist
// exactly is matched without regard to letter case. When nothing matches, the exact path
// is returned (opening it then fails as it should).
std::filesystem::path FindFile(const std::string& name, const std::filesystem::path& base = {});

// A program named the Windows way below a folder: "Analyzer\\Sonoview.exe" below the DSP
// tool's folder is the program "Analyzer/Sonoview" there (".exe" dropped), found as FindFile finds.
std::filesystem::path ProgramPath(const std::string& windowsName, const std::filesystem::path& folder);

} // namespace win
