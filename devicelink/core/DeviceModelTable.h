#pragma once
// The model-dependent values of the DSP tool and the table that sets them from the
// device name: the program file to download, the slider top of the panels, the
// level-meter offset and the number of program banks.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace devicelink {

struct ModelValues {
    int rangeLimit = 449;
    int levelOffset = 0;
    uint8_t bankCount = 1;
    std::string firmwareFileName;    // e.g. "KV20.VQ1"
    std::string descriptionFileName; // e.g. "A6.ZEL", set when the file was found
};

struct DeviceModelRow {
    std::string_view name; // device name characters 0 to 8
    std::string_view firmwareFileName;
    std::optional<int> levelOffset; // nothing: left as it was
    int rangeLimit;
    std::optional<uint8_t> bankCount; // nothing: left as it was
};

inline constexpr std::array<DeviceModelRow, 9> kDeviceModelTable{{
    {"KV20     ", "KV20.VQ1", std::nullopt, 499, std::nullopt},
    {"KV20  123", "KV20.VQ1", std::nullopt, 499, std::nullopt},
    {"ORVEL    ", "ORVL.VQ1", 10, 749, std::nullopt},
    {"TARN-DSP ", "TARN.VQ1", 10, 749, std::nullopt},
    {"LUMIK    ", "LUMK.VQ1", 9, 749, 2},
    {"KV22     ", "KV22.VQ1", 9, 499, 1},
    {"KV62     ", "KV62.VQ1", 9, 449, 1},
    {"CORVA    ", "CORVA.VQ1", 9, 749, 1},
    {"PELTA-DSP", "PELTA.VQ1", 9, 749, 1},
}};

// Compares the first nine characters of the device name exactly with each row, in
// order; the first equal row applies. Before that the range limit becomes 499 and
// the firmware file name empty, which is what a name of no row keeps.
void ApplyDeviceModelTable(std::string_view deviceName, ModelValues& values);

} // namespace devicelink
