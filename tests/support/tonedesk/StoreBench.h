#pragma once
// Store in the whole DSP tool against the in-process processor, for tables of
// faults: a first Store that leaves an image and its sum in the EEPROM, a change of
// the setting so that the next Store writes another image, and that Store run to its
// end, the worker's "Communication Problems !" questions answered as scripted.
#include "support/tonedesk/ProgramBench.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class StoreBench : public ProgramBench {
protected:
    using Bytes = std::vector<uint8_t>;
    explicit StoreBench(const std::string& folderPrefix) : ProgramBench(folderPrefix) {}

    // Connects, stores once and returns the EEPROM address of the first parameter
    // word that Store wrote (a fatal failure when it wrote none).
    void ConnectAndStoreOnce();
    uint16_t FirstParameterAddress() const { return firstParameter_; }
    // A change of the setting (a delay and the gain), sent to the processor.
    void ChangeTheSetting();
    // Presses Store and waits until the ring has drained and its display has ended.
    void StoreAndWaitUntilOver();

    Bytes Eeprom(uint16_t address, size_t n);
    // "out.tmp", the setting the last Store wrote, and its sum as Store writes it.
    Bytes OutTmp() const;
    static Bytes SumBytes(const Bytes& image);

private:
    uint16_t firstParameter_ = 0;
};

} // namespace testsupport
