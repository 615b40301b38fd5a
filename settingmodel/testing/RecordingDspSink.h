#pragma once
// A DspSink that keeps every write it is given, for tests and tools that
// compare what the setting model sends.
#include "settingmodel/DspSink.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace settingmodel {

struct RecordedDspWrite {
    std::uint8_t chip = 0;
    std::uint16_t address = 0;
    std::vector<std::uint8_t> bytes;
    std::uint8_t flags = 0;

    // "chip 1 @0x0123 flags 0x00: 00 80 00 00 ..." for readable failures.
    std::string ToString() const
    {
        char head[48];
        std::snprintf(head, sizeof head, "chip %u @0x%04X flags 0x%02X:", unsigned(chip),
                      unsigned(address), unsigned(flags));
        std::string text = head;
        for (std::uint8_t b : bytes) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02X", unsigned(b));
            text += hex;
        }
        return text;
    }
};

// A queued read; writesBefore tells where it stands among the writes.
struct RecordedDspRead {
    std::uint8_t chip = 0;
    std::uint16_t address = 0;
    std::size_t n = 0;
    DspReadCallback callback;
    std::size_t writesBefore = 0;
};

class RecordingDspSink final : public DspSink {
public:
    void QueueDspWrite(std::uint8_t chip, std::uint16_t address, const std::uint8_t* data,
                       std::size_t n, std::uint8_t flags) override
    {
        writes.push_back({chip, address, std::vector<std::uint8_t>(data, data + n), flags});
    }

    bool QueueDspRead(std::uint8_t chip, std::uint16_t address, std::size_t n,
                      DspReadCallback callback) override
    {
        reads.push_back({chip, address, n, std::move(callback), writes.size()});
        return true;
    }

    // Plays the processor: hands the answer bytes to read i's callback.
    void AnswerRead(std::size_t i, const std::vector<std::uint8_t>& answer)
    {
        if (i < reads.size() && reads[i].callback && answer.size() >= reads[i].n)
            reads[i].callback(answer.data());
    }

    void Clear()
    {
        writes.clear();
        reads.clear();
    }

    std::vector<RecordedDspWrite> writes;
    std::vector<RecordedDspRead> reads;
};

} // namespace settingmodel
