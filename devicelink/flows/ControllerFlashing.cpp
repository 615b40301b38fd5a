/*
 * Writes an Intel-HEX image into the control microcontroller through its bootloader. FlashHexFile
 * checks the whole file first, then requests the bootloader, selects the device, erases the chip,
 * writes the records as addressed blocks and leaves the bootloader. The Boot methods build one
 * command each and pass it to SendBootloaderFrame, which turns a missing reply into false. What a
 * false means for the user depends on whether the erase command has already gone out.
 */
#include "devicelink/flows/ControllerFlashing.h"

#include "devicelink/flows/IntelHexFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace devicelink {

namespace {

constexpr uint8_t kSelectDevice = 'T';
constexpr uint8_t kChipErase = 'e';
constexpr uint8_t kSetAddress = 'A';
constexpr uint8_t kBlockLoad = 'B';
constexpr uint8_t kFlashMemory = 'F';
constexpr uint8_t kExitBootloader = 'E';
// The block load is the longest command: opcode, two count bytes and memory type ahead of one full
// block.
constexpr size_t kLongestCommand = 4 + kFlashBlockSize;
constexpr size_t kBootloaderEntryAnswer = 5;

} // namespace

std::string FileRefusedText(const std::filesystem::path& path, const std::string& why)
{
    return "The file '" + path.filename().string() + "' cannot be flashed: " + why +
           ". Nothing was sent to the device.";
}

ControllerFlashing::ControllerFlashing(DeviceLink& link, BootloaderKey key) : link_(link), key_(key) {}

void ControllerFlashing::Progress(int position)
{
    // The callback is optional, and calling an empty std::function would throw.
    if (progress_)
        progress_(position);
}

bool ControllerFlashing::SendBootloaderFrame(const uint8_t* bytes, size_t count, uint32_t expected)
{
    std::array<uint8_t, 2 + kLongestCommand> frame{kPassThroughStart, kPassThroughKind};
    // Checked before the copy, since a longer command would run past the end of the frame.
    if (count > kLongestCommand)
        return false;
    std::copy_n(bytes, count, frame.begin() + 2);
    // The hold lives until the function returns, so the purge, the write and the reading of the
    // reply all happen under it.
    DeviceLink::PortHold hold = link_.HoldPort();
    FT_HANDLE handle = hold.Handle();
    if (handle == nullptr)
        return false;
    // Reads give up after 2 ms, writes after count + 102 ms: a block load of 36 command bytes gets
    // 138 ms.
    FT_SetTimeouts(handle, 2, uint32_t(count + 102));
    // Bytes left over from an earlier exchange would otherwise be counted as the reply to this
    // command.
    FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX);
    hold.Port().PortWrite(frame.data(), uint32_t(count + 2));
    const uint32_t waiting = link_.WaitForAnswer(handle, expected, kBootReplyPolls);
    // The reply is not looked at, only counted.
    std::array<uint8_t, 64> reply{};
    // Drains the counted bytes in pieces of at most 64. A read that gives nothing ends the loop,
    // which would otherwise never finish, and the min below keeps the unsigned rest from wrapping.
    for (uint32_t left = waiting; left > 0;) {
        const uint32_t read = hold.Port().PortRead(reply.data(), std::min<uint32_t>(left, uint32_t(reply.size())));
        if (read == 0)
            break;
        left -= std::min(read, left);
    }
    // Decided by the number that was waiting, so a short drain does not turn an answered command
    // into a failure.
    return waiting >= expected;
}

bool ControllerFlashing::BootSelectDevice(uint8_t code)
{
    const uint8_t command[] = {kSelectDevice, code};
    return SendBootloaderFrame(command, sizeof command);
}

bool ControllerFlashing::BootChipErase()
{
    const uint8_t command[] = {kChipErase};
    return SendBootloaderFrame(command, sizeof command);
}

bool ControllerFlashing::BootSetAddress(uint16_t wordAddress)
{
    // High byte first: word address 0x0120 goes out as 0x01, 0x20.
    const uint8_t command[] = {kSetAddress, uint8_t(wordAddress >> 8), uint8_t(wordAddress & 0xFF)};
    return SendBootloaderFrame(command, sizeof command);
}

bool ControllerFlashing::BootBlockLoad(const uint8_t* data, size_t count)
{
    if (count > kFlashBlockSize)
        return false;
    // The count is big-endian too, so 32 bytes are announced as 0x00, 0x20.
    std::array<uint8_t, kLongestCommand> command{kBlockLoad, uint8_t(count >> 8), uint8_t(count & 0xFF), kFlashMemory};
    std::copy_n(data, count, command.begin() + 4);
    // Only the filled part is sent; a short last block does not carry the zeros behind it.
    return SendBootloaderFrame(command.data(), count + 4);
}

bool ControllerFlashing::BootExit()
{
    const uint8_t command[] = {kExitBootloader};
    return SendBootloaderFrame(command, sizeof command);
}

bool ControllerFlashing::EnterBootloader()
{
    const std::array<uint8_t, 5> payload{uint8_t(LinkOpcode::EnterBootloader), key_[0], key_[1], key_[2], key_[3]};
    return link_.Exchange(payload, kBootloaderEntryAnswer, kEnterBootloaderPolls, PortAccess::Wait);
}

bool ControllerFlashing::WriteBlock(const FlashBlock& block)
{
    // The data goes out only after the address was answered, because it would otherwise be written
    // wherever the bootloader's address stood before.
    return BootSetAddress(block.WordAddress()) && BootBlockLoad(block.bytes.data(), block.bytes.size());
}

FlashResult ControllerFlashing::FlashHexFile(const std::filesystem::path& path)
{
    std::error_code error;
    // The overload with an error code reports a missing file without throwing, and the size is
    // known before anything is loaded into memory.
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kLargestHexFile)
        return {FlashOutcome::FileRefused, FileRefusedText(path, error ? "it cannot be read" : "it is far too large")};
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.is_open() || file.bad())
        return {FlashOutcome::FileRefused, FileRefusedText(path, "it cannot be read")};
    const IntelHexCheck check = ReadIntelHex(bytes.data(), bytes.size());
    if (!check.Accepted())
        return {FlashOutcome::FileRefused, FileRefusedText(path, check.problem)};

    // The select-device reply shows whether the bootloader runs. Without it, the entry
    // request's answer tells whether the processor went into its bootloader all the
    // same (a slow or silent one), where it stays until it is switched off.
    const bool entered = EnterBootloader();
    if (!BootSelectDevice(kBootDeviceCode)) {
        if (entered)
            return {FlashOutcome::WaitsInBootloader, std::string(kFlashWaitsInBootloaderText)};
        return {FlashOutcome::NotErased, std::string(kFlashNotErasedText)};
    }
    // From the erase command on, a missing reply leaves open whether the old firmware still
    // exists, so each later failure returns this result.
    const FlashResult failed{FlashOutcome::MustFlashAgain, std::string(kFlashAgainText)};
    if (!BootChipErase())
        return failed;
    // The pause comes on top of the erase's reply and keeps the next command away from a chip that
    // may still be busy.
    link_.Clock().Sleep(kChipErasePauseMs);
    if (!BootSetAddress(0))
        return failed;

    // Collects record data into blocks across record boundaries, so bytes may still be held here
    // when the loop ends.
    FlashBlockBuffer buffer;
    std::vector<FlashBlock> blocks;
    for (const HexRecord& record : check.records) {
        if (record.skipped)
            continue;
        Progress(record.address);
        // Emptied for each record so that blocks already written are not sent again.
        blocks.clear();
        buffer.Add(record.address, record.data, blocks);
        for (const FlashBlock& block : blocks) {
            if (!WriteBlock(block)) {
                Progress(0);
                return failed;
            }
        }
    }
    // Writes what the last records left in the buffer; without this step the end of the image
    // would be missing from the flash.
    if (const std::optional<FlashBlock> rest = buffer.Finish(); rest && !WriteBlock(*rest)) {
        Progress(0);
        return failed;
    }
    // The progress is reset whether or not the exit was answered, but an unanswered exit still
    // counts as a failed flashing.
    const bool left = BootExit();
    Progress(0);
    if (!left)
        return failed;
    return {};
}

} // namespace devicelink
