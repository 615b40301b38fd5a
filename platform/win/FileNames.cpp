/*
 * Resolves Windows-style names on a file system where letter case matters. FindFile tries the
 * exact path first and only when that is missing rebuilds it from the root, listing a folder for
 * each part without an exact match. ProgramPath drops the extension and leaves the search to
 * FindFile.
 */
#include "platform/win/FileNames.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace win {

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    // tolower is undefined for negative values, which a plain char above 0x7F can be, hence the
    // casts.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string WithSlashes(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

} // namespace

std::filesystem::path FindFile(const std::string& name, const std::filesystem::path& base)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path wanted(WithSlashes(name));
    if (wanted.is_relative())
        wanted = (base.empty() ? fs::current_path(error) : base) / wanted;
    if (fs::exists(wanted, error))
        return wanted;
    // Walk the path part by part, taking a case-insensitive match where the exact part is missing.
    fs::path found = wanted.root_path();
    for (const fs::path& part : wanted.relative_path()) {
        const fs::path exact = found / part;
        // Dot parts are taken as they stand, since a directory listing never contains them.
        if (part == "." || part == ".." || fs::exists(exact, error)) {
            found = exact;
            continue;
        }
        bool matched = false;
        // A folder that cannot be opened yields no entries, so the part counts as unmatched.
        for (const auto& entry : fs::directory_iterator(found.empty() ? fs::path(".") : found, error))
            if (SameIgnoringCase(entry.path().filename().string(), part.string())) {
                found /= entry.path().filename();
                matched = true;
                break;
            }
        if (!matched)
            return wanted;
    }
    return found;
}

std::filesystem::path ProgramPath(const std::string& windowsName, const std::filesystem::path& folder)
{
    std::string name = WithSlashes(windowsName);
    // "Sonoview.EXE" becomes "Sonoview", but a bare ".exe" is kept, as nothing would remain of it.
    if (name.size() > 4 && SameIgnoringCase(name.substr(name.size() - 4), ".exe"))
        name.resize(name.size() - 4);
    return FindFile(name, folder);
}

} // namespace win
