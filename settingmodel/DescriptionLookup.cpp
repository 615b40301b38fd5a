/*
 * Finds and loads the description file that belongs to a firmware id. The id's first two
 * characters give the file name, the directory is searched for it, first as spelled and then
 * ignoring ASCII case, and the file found goes to DeviceDescription::Load. The outcome carries the
 * name, the path and the load result, so a caller can report each way it ended.
 */
#include "settingmodel/DescriptionLookup.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace settingmodel {
namespace {

bool IsBareNameCharacter(char c)
{
    // Compared as unsigned because char may be signed: a byte such as 0xE9 would be negative and
    // fail the test against 0x20.
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u != 0x7F && c != '/' && c != '\\';
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool IsRegularFile(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

std::string DescriptionFileName(std::string_view firmwareId)
{
    // Only two characters count: "H6" and "H6-2" both give "H6.ZEL". A shorter id gives an empty
    // name, which FindDescriptionFile answers with nullopt.
    if (firmwareId.size() < 2 || !IsBareNameCharacter(firmwareId[0]) || !IsBareNameCharacter(firmwareId[1]))
        return {};
    // "." or ".." followed by ".ZEL" is still a plain name; nothing else to refuse.
    return std::string(firmwareId.substr(0, 2)) + ".ZEL";
}

std::optional<std::filesystem::path> FindDescriptionFile(const std::filesystem::path& directory,
                                                         std::string_view fileName)
{
    if (fileName.empty() || fileName.find('/') != std::string_view::npos)
        return std::nullopt;
    const std::filesystem::path exact = directory / std::string(fileName);
    if (IsRegularFile(exact))
        return exact;

    std::error_code ec;
    std::filesystem::directory_iterator it(directory, ec);
    if (ec)
        return std::nullopt;
    std::vector<std::filesystem::path> matches;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        const std::filesystem::path candidate = it->path();
        if (EqualIgnoringAsciiCase(candidate.filename().string(), fileName) && IsRegularFile(candidate))
            matches.push_back(candidate);
    }
    if (matches.empty())
        return std::nullopt;
    // Directory order is unspecified, so with both "h6.ZEL" and "H6.zel" present the smallest path
    // is taken to get the same file each time.
    return *std::min_element(matches.begin(), matches.end());
}

DescriptionLookupOutcome LoadDescriptionForFirmware(DeviceDescription& description,
                                                    std::string_view firmwareId,
                                                    const std::filesystem::path& directory)
{
    DescriptionLookupOutcome outcome;
    outcome.fileName = DescriptionFileName(firmwareId);
    const auto found = FindDescriptionFile(directory, outcome.fileName);
    // Load isn't called on this path, so the description stays as it was.
    if (!found) {
        outcome.result = DescriptionLoadResult::NotFound;
        outcome.problem = outcome.fileName.empty() ? "firmware id names no file" : "no " + outcome.fileName;
        return outcome;
    }
    outcome.path = *found;
    // Assigns only the base part of the outcome, so the file name and path set above are kept.
    static_cast<DescriptionLoadOutcome&>(outcome) = description.Load(*found);
    return outcome;
}

DescriptionLookupOutcome LoadDescriptionForFirmware(DeviceDescription& description,
                                                    std::string_view firmwareId)
{
    std::error_code ec;
    const auto here = std::filesystem::current_path(ec);
    return LoadDescriptionForFirmware(description, firmwareId, ec ? std::filesystem::path(".") : here);
}

} // namespace settingmodel
