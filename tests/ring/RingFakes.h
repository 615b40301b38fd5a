/*
 * Lets a test compare what the ring sent and showed with lists it writes down itself.
 * RecordingRequests turns each call into a SentRequest, and the small builder functions make the
 * matching expected entries. Its switches decide whether calls succeed, and EEPROM writes go into
 * a map that later reads see. RecordingDisplay keeps posted tasks until RunPosted is called,
 * directly or through ProcessPendingMessages. Both guard their lists with a mutex and hand out
 * copies, since the worker may add to them while the test looks; RecordingPriority has no lock.
 */
#pragma once
// Test equipment for the transfer ring: a recording stand-in for the device
// link's requests and a recorder of the long-transfer display whose posted
// tasks the test (playing the GUI thread) runs when it chooses.
#include "devicelink/core/TransferDisplay.h"
#include "devicelink/core/TransferRequests.h"
#include "devicelink/core/WorkerPriority.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ringtest {

// For a read, data carries no content, but its size still makes reads of different lengths
// unequal.
struct SentRequest {
    // Describe uses these values as an index into its table of names, so both must keep the same
    // order.
    enum Kind { DspWrite, DspRead, EepromWrite, EepromRead } kind;
    int chip; // DSP writes and reads; the EEPROM kind for EEPROM writes and reads
    uint16_t address;
    std::vector<uint8_t> data; // written bytes; for a read, n bytes of 0
    bool operator==(const SentRequest&) const = default;
};

inline SentRequest Write(int chip, uint16_t address, std::vector<uint8_t> data)
{
    return {SentRequest::DspWrite, chip, address, std::move(data)};
}
// The zeros match what RecordingRequests stores for a read, whatever bytes it answered. n must not
// be negative, as it becomes a size.
inline SentRequest Read(int chip, uint16_t address, int n)
{
    return {SentRequest::DspRead, chip, address, std::vector<uint8_t>(size_t(n), 0)};
}
// Fixes the EEPROM kind at 0, so it equals only writes recorded with the kind of that value.
inline SentRequest Eeprom(uint16_t address, std::vector<uint8_t> data)
{
    return {SentRequest::EepromWrite, 0, address, std::move(data)};
}

inline SentRequest EepromRead(uint16_t address, int n)
{
    return {SentRequest::EepromRead, 0, address, std::vector<uint8_t>(size_t(n), 0)};
}

// Bytes appear in decimal: Write(0, 291, {0, 128}) becomes "DspWrite(0, 291, 0 128)".
inline std::string Describe(const SentRequest& r)
{
    static const char* kinds[] = {"DspWrite", "DspRead", "EepromWrite", "EepromRead"};
    std::string s = std::string(kinds[r.kind]) + "(" + std::to_string(r.chip) + ", " + std::to_string(r.address) + ",";
    for (uint8_t b : r.data)
        s += " " + std::to_string(b);
    return s + ")";
}

// Stands behind the ring in place of a real link. The switches are atomic so that a test can flip
// them while the worker runs; the plain members have no such protection and need to be set before
// it starts.
class RecordingRequests : public devicelink::TransferRequests {
public:
    // Reported by IsOfflineMode and obeyed by DSP reads. The write functions ignore it, so a write
    // sent while offline would show up in the list.
    std::atomic<bool> offline{false};
    std::atomic<bool> readsSucceed{true};
    std::atomic<bool> eepromWritesSucceed{true};
    std::atomic<uint32_t> exchangeMicros{0}; // time each request takes on the worker
    // A DSP read longer than this is filled up with zeros: asking for six bytes gives 0, 40, 0, 0,
    // 0, 0 in hex.
    std::vector<uint8_t> readAnswer{0x00, 0x40, 0x00, 0x00};
    uint16_t bankBase[2] = {0x4000, 0x8000};
    // EEPROM writes at these addresses are acknowledged and not kept.
    std::set<uint16_t> unkeptWrites;

    bool IsOfflineMode() const override { return offline.load(); }
    bool WriteDspParameter(uint8_t chip, uint16_t address, const uint8_t* data, int n) override
    {
        Record({SentRequest::DspWrite, chip, address, std::vector<uint8_t>(data, data + n)});
        return true;
    }
    bool ReadDspParameter(uint8_t chip, uint16_t address, uint8_t* buffer, int n) override
    {
        // An offline read leaves no entry, whereas a read that fails through readsSucceed is
        // recorded first. In both cases the buffer stays untouched.
        if (offline.load())
            return false;
        Record({SentRequest::DspRead, chip, address, std::vector<uint8_t>(size_t(n), 0)});
        if (!readsSucceed.load())
            return false;
        for (int i = 0; i < n; ++i)
            buffer[i] = i < int(readAnswer.size()) ? readAnswer[size_t(i)] : 0;
        return true;
    }
    bool WriteEeprom(devicelink::EepromKind kind, uint16_t address, const uint8_t* data, int n) override
    {
        // Recorded before the outcome is decided, so failed and unkept writes count as sent too.
        Record({SentRequest::EepromWrite, int(kind), address, std::vector<uint8_t>(data, data + n)});
        if (!eepromWritesSucceed.load())
            return false;
        // Taken only after Record has returned, because Record locks the same mutex and std::mutex
        // cannot be locked twice by one thread.
        std::lock_guard lock(mutex_);
        // Looks at the start address of the write alone; a longer write that merely runs over a
        // listed address is kept.
        if (unkeptWrites.count(address) != 0)
            return true;
        for (int i = 0; i < n; ++i)
            eeprom_[uint16_t(address + i)] = data[i];
        return true;
    }
    // Reads what the EEPROM writes left (0xFF elsewhere).
    bool ReadEeprom(devicelink::EepromKind kind, uint16_t address, uint8_t* buffer, int n) override
    {
        Record({SentRequest::EepromRead, int(kind), address, std::vector<uint8_t>(size_t(n), 0)});
        std::lock_guard lock(mutex_);
        for (int i = 0; i < n; ++i) {
            const auto at = eeprom_.find(uint16_t(address + i));
            buffer[i] = at == eeprom_.end() ? 0xFF : at->second;
        }
        return true;
    }
    // There are two banks, so bank must be 0 or 1.
    uint16_t EepromBankBase(int bank) const override { return bankBase[bank]; }

    std::vector<SentRequest> Sent() const
    {
        std::lock_guard lock(mutex_);
        return sent_;
    }

private:
    void Record(SentRequest request)
    {
        // Sleeps before taking the lock, so that a slow exchange does not hold up a test calling
        // Sent. The entry appears only after the delay.
        if (uint32_t us = exchangeMicros.load())
            std::this_thread::sleep_for(std::chrono::microseconds(us));
        std::lock_guard lock(mutex_);
        sent_.push_back(std::move(request));
    }
    mutable std::mutex mutex_;
    std::vector<SentRequest> sent_;
    std::map<uint16_t, uint8_t> eeprom_;
};

// Records what the GUI thread shows, as lines such as "bar 14285".
class RecordingDisplay : public devicelink::TransferDisplay {
public:
    void ShowTransferWindow() override { Add("show window"); }
    void SetTransferBarMaximum(int maximum) override { Add("bar maximum " + std::to_string(maximum)); }
    void SetTransferBarPosition(int position) override { Add("bar " + std::to_string(position)); }
    void RemoveBorderIcons() override { Add("remove border icons"); }
    void HideTransferWindow() override { Add("hide window"); }
    void ShowMessage(std::string_view text, std::string_view caption) override
    {
        Add("message " + std::string(caption) + ": " + std::string(text));
    }
    void ShowSystemMessage(std::string_view text, std::string_view caption) override
    {
        Add("system message " + std::string(caption) + ": " + std::string(text));
    }
    void ProcessPendingMessages() override
    {
        ++processed;
        RunPosted();
    }
    void PostToGuiThread(std::function<void()> task) override
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
    }

    // Plays the GUI thread: runs what the worker posted, in order.
    void RunPosted()
    {
        // Looks at the queue afresh each time, so tasks posted by a running task are run in the
        // same call.
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard lock(mutex_);
                if (posted_.empty())
                    return;
                task = std::move(posted_.front());
                posted_.pop_front();
            }
            // Runs with the mutex released: a task that shows something ends up in Add, which
            // takes the same mutex and would deadlock.
            task();
        }
    }
    std::vector<std::string> Lines() const
    {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::vector<std::string> TakeLines()
    {
        std::lock_guard lock(mutex_);
        // Returns and clears under one lock, so no line added in between can be lost.
        return std::exchange(lines_, {});
    }

    std::atomic<int> processed{0};

private:
    void Add(std::string line)
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::deque<std::function<void()>> posted_;
};

// Records the worker's priority changes around the requests it sends.
class RecordingPriority : public devicelink::WorkerPriority {
public:
    // Holds a reference, so the vector must outlive this object. Nothing guards it, so the test
    // should read it when the worker is not writing.
    explicit RecordingPriority(std::vector<std::string>& log) : log_(log) {}
    void RaiseToHighestNormal() override { log_.push_back("raise"); }
    void RestoreNormal() override { log_.push_back("normal"); }

private:
    std::vector<std::string>& log_;
};

} // namespace ringtest
