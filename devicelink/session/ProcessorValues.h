#pragma once
// What the panels read of the identified processor: the values that depend on its
// model and its name. The session provides them; they change only at the
// identification or the demo choice.
#include <cstdint>
#include <string>

namespace devicelink {

class ProcessorValues {
public:
    virtual int GetDeviceRangeLimit() const = 0;
    virtual int GetLevelOffset() const = 0;
    virtual uint8_t GetDspBankCount() const = 0;
    virtual std::string GetFirmwareFileName() const = 0;
    virtual std::string GetDeviceName() const = 0;
    virtual std::string GetDeviceNameTail() const = 0;

protected:
    ~ProcessorValues() = default;
};

} // namespace devicelink
