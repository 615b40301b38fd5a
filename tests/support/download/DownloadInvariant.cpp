/*
 * Copies the three EEPROMs between simulated memories, folders and plain byte vectors, and judges
 * the copies after a download. CheckDownloadOutcome takes one of two ways: a reported finish
 * demands equality with the fault-free run byte for byte, while a reported failure is judged bank
 * by bank on the two program EEPROMs. The images are indexed by the value of sim::Eeprom, and the
 * comparisons read both images at the same offsets, so the images compared must be of full size.
 */
#include "support/download/DownloadInvariant.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace testsupport {

namespace {

constexpr size_t kHeaderSize = 120;
// 26 entries of 4 bytes from offset 14 end at 118, inside the 120-byte header.
constexpr size_t kDirectoryOffset = 14;
constexpr size_t kDirectoryEntries = 26;

// Looks at the two bytes just before the directory: 12 and 13 for header 0, 132 and 133 for header
// 1.
bool Signed(const std::vector<uint8_t>& eeprom, int header)
{
    return eeprom[header * kHeaderSize + 12] == 'B' && eeprom[header * kHeaderSize + 13] == '$';
}

// Whether the bank of `header` in `after` holds what `reference` holds there: the
// whole header and every byte its directory names.
bool SameBank(const std::vector<uint8_t>& after, const std::vector<uint8_t>& reference, int header)
{
    const size_t at = size_t(header) * kHeaderSize;
    // The header goes first: once it matches, the directory read from `after` below is the
    // reference's directory too.
    for (size_t i = 0; i < kHeaderSize; ++i)
        if (after[at + i] != reference[at + i])
            return false;
    for (size_t e = 0; e < kDirectoryEntries; ++e) {
        const size_t entry = at + kDirectoryOffset + 4 * e;
        const size_t start = size_t(after[entry]) << 8 | after[entry + 1];
        const size_t length = size_t(after[entry + 2]) << 8 | after[entry + 3];
        // Either field at 0xFFFF ends the directory, and later entries are not looked at.
        if (start == 0xFFFF || length == 0xFFFF)
            break;
        // Addresses wrap at 64 KiB: a start of 0xFFFE with length 4 covers 0xFFFE, 0xFFFF, 0 and
        // 1.
        for (size_t i = 0; i < length; ++i)
            if (after[(start + i) & 0xFFFF] != reference[(start + i) & 0xFFFF])
                return false;
    }
    return true;
}

// The text names the value in `a` as the one found and that in `b` as the one expected, so the
// image under judgement goes first.
std::string FirstDifference(const EepromImages& a, const EepromImages& b)
{
    static const char* const kNames[] = {"eeprom1", "eeprom2", "controller"};
    for (size_t m = 0; m < 3; ++m)
        for (size_t i = 0; i < a.eeproms[m].size(); ++i)
            if (a.eeproms[m][i] != b.eeproms[m][i]) {
                char text[96];
                std::snprintf(text, sizeof text, "%s at 0x%04zX holds 0x%02X, not 0x%02X", kNames[m], i,
                              a.eeproms[m][i], b.eeproms[m][i]);
                return text;
            }
    return {};
}

} // namespace

EepromImages EepromImages::Of(const sim::ProcessorMemories& memories)
{
    EepromImages images;
    for (sim::Eeprom which : {sim::Eeprom::Program1, sim::Eeprom::Program2, sim::Eeprom::Controller})
        images.eeproms[size_t(which)] = memories.ReadEeprom(which, 0, sim::ProcessorMemories::kEepromSize);
    return images;
}

EepromImages EepromImages::FromFolder(const std::filesystem::path& folder)
{
    sim::ProcessorMemories memories;
    // Has to come before Load, as afterwards it would wipe what the files brought in.
    for (sim::Eeprom which : {sim::Eeprom::Program1, sim::Eeprom::Program2, sim::Eeprom::Controller})
        memories.FillEeprom(which, 0xFF);
    memories.Load(folder);
    return Of(memories);
}

void EepromImages::Into(sim::ProcessorMemories& memories) const
{
    for (sim::Eeprom which : {sim::Eeprom::Program1, sim::Eeprom::Program2, sim::Eeprom::Controller})
        memories.WriteEeprom(which, 0, Of(which));
}

void EepromImages::SaveTo(const std::filesystem::path& folder) const
{
    sim::ProcessorMemories memories;
    Into(memories);
    memories.Save(folder);
}

std::string CheckDownloadOutcome(bool reportedFinished, bool twoFileMode, const EepromImages& before,
                                 const EepromImages& clean, const EepromImages& after)
{
    if (reportedFinished) {
        const std::string difference = FirstDifference(after, clean);
        return difference.empty() ? std::string() : "finished, but " + difference;
    }
    // After a failure the controller's EEPROM is not judged, and a bank without the signature may
    // hold anything.
    for (sim::Eeprom which : {sim::Eeprom::Program1, sim::Eeprom::Program2}) {
        bool oldBank = false, newBank = false;
        for (int header = 0; header < 2; ++header) {
            if (!Signed(after.Of(which), header))
                continue;
            const bool isOld = SameBank(after.Of(which), before.Of(which), header);
            const bool isNew = SameBank(after.Of(which), clean.Of(which), header);
            if (!isOld && !isNew)
                return std::string("failed, and header ") + std::to_string(header) + " of " + sim::EepromName(which) +
                       " is signed over a bank that holds neither the earlier download nor this one";
            // A bank the run did not touch is both: it counts for neither side.
            oldBank |= isOld && !isNew;
            // If header 0 matches only the clean run and header 1 only the earlier memories, both
            // flags are set; that is an error in two-file mode and accepted in one-file mode.
            newBank |= isNew && !isOld;
        }
        if (twoFileMode && oldBank && newBank)
            return std::string("failed, and ") + sim::EepromName(which) +
                   " holds a signed pair of one bank of this download and one of the earlier";
    }
    return {};
}

} // namespace testsupport
