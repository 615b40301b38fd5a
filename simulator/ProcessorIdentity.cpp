/*
 * Builds the identification answer from fixed-width fields and looks up ready-made identities in a
 * table of models. The text setters keep each field at its full width, which is what keeps the
 * answer layout constant whatever text is given. IdentityForModel fills in the two names and
 * leaves the bank bases and the filler fields at their defaults.
 */
#include "simulator/ProcessorIdentity.h"

#include <algorithm>
#include <cctype>

namespace sim {

namespace {

template <size_t N>
void CopyPadded(std::array<char, N>& field, std::string_view text)
{
    // Blanks go in first, so a shorter text leaves no remains of an earlier, longer one; there is
    // no terminating zero.
    field.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), N), field.begin());
}

struct ModelRow {
    const char* model;
    const char* deviceName; // 9 characters the PC compares, then a tail
    const char* firmwareId;
};

// Device names as the PC's model table knows them; the firmware ids start with
// the letter and digit of the model's description file.
constexpr ModelRow kModels[] = {
    {"KV20", "KV20     SIM-A", "A6-V1.07"},
    {"ORVEL", "ORVEL    SIM-B", "B6-V1.03"},
    {"TARN", "TARN-DSP SIM-D", "D6-V1.01"},
    {"LUMIK", "LUMIK    SIM-F", "F6-V2.00"},
    {"KV22", "KV22     SIM-G", "G6-V1.10"},
    {"KV62", "KV62     SIM-H", "H6-V1.02"},
    {"CORVA", "CORVA    SIM-I", "I6-V1.00"},
    {"PELTA", "PELTA-DSPSIM-J", "J6-V1.00"},
};

} // namespace

std::vector<uint8_t> ProcessorIdentity::AnswerPayload(uint8_t stateByte) const
{
    std::vector<uint8_t> payload;
    payload.reserve(kIdentityAnswerLength);
    payload.push_back(8);
    // Each bank base goes out high byte first, so 0x79F0 becomes 79 F0. The whole adds up as 1 + 4
    // + 1 + 8 + 128 + 16 + 16 = 174 bytes.
    for (uint16_t base : bankBase) {
        payload.push_back(uint8_t(base >> 8));
        payload.push_back(uint8_t(base));
    }
    payload.push_back(stateByte);
    payload.insert(payload.end(), firmwareId.begin(), firmwareId.end());
    payload.insert(payload.end(), extra.begin(), extra.end());
    payload.insert(payload.end(), deviceName.begin(), deviceName.end());
    payload.insert(payload.end(), tail.begin(), tail.end());
    return payload;
}

void ProcessorIdentity::SetFirmwareId(std::string_view id) { CopyPadded(firmwareId, id); }
void ProcessorIdentity::SetDeviceName(std::string_view name) { CopyPadded(deviceName, name); }
std::string ProcessorIdentity::FirmwareIdText() const { return {firmwareId.begin(), firmwareId.end()}; }
std::string ProcessorIdentity::DeviceNameText() const { return {deviceName.begin(), deviceName.end()}; }

std::optional<ProcessorIdentity> IdentityForModel(std::string_view model)
{
    auto same = [](std::string_view a, std::string_view b) {
        // The sizes are compared first because std::equal is given no end for the second text. The
        // cast to an unsigned byte keeps std::toupper within its allowed range.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::toupper(uint8_t(x)) == std::toupper(uint8_t(y));
               });
    };
    for (const ModelRow& row : kModels) {
        if (!same(model, row.model))
            continue;
        ProcessorIdentity identity;
        identity.SetDeviceName(row.deviceName);
        identity.SetFirmwareId(row.firmwareId);
        return identity;
    }
    return std::nullopt;
}

std::vector<std::string> KnownModels()
{
    std::vector<std::string> names;
    for (const ModelRow& row : kModels)
        names.emplace_back(row.model);
    return names;
}

} // namespace sim
