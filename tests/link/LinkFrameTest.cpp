// Request frames byte for byte and the receiver's validity rule for answers.
#include "devicelink/core/LinkFrame.h"
#include "support/Hex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using devicelink::LinkFrame;
using testsupport::HexBytes;

namespace {

using Bytes = std::vector<uint8_t>;

// Checks the frame builder and the answer check against bytes written out by hand. A frame is a
// start byte (0x42 for a request, 0x43 for an answer), the payload length plus one, that byte's
// complement, 0x01, the payload and the payload's sum modulo 256, so it is five bytes longer than
// its payload. The tables compare whole frames, and the validity test damages one good answer in a
// single place per case.
struct FrameCase {
    const char* what;
    Bytes payload;
    Bytes frame;
};

TEST(LinkFrame, RequestFramesByteForByte)
{
    const std::vector<FrameCase> cases = {
        {"DSP write of 00 80 00 00 to chip 0, word 0x0123",
         {0x03, 0x00, 0x01, 0x01, 0x23, 0x00, 0x80, 0x00, 0x00},
         {0x42, 0x0A, 0xF5, 0x01, 0x03, 0x00, 0x01, 0x01, 0x23, 0x00, 0x80, 0x00, 0x00, 0xA8}},
        {"SET BAUDRATE 3", {0x0A, 0x03}, {0x42, 0x03, 0xFC, 0x01, 0x0A, 0x03, 0x0D}},
        {"identification", {0x08}, {0x42, 0x02, 0xFD, 0x01, 0x08, 0x08}},
        {"SET BAUDRATE 47", {0x0A, 0x2F}, {0x42, 0x03, 0xFC, 0x01, 0x0A, 0x2F, 0x39}},
        {"SET BAUDRATE 51", {0x0A, 0x33}, {0x42, 0x03, 0xFC, 0x01, 0x0A, 0x33, 0x3D}},
        {"PC MODE on", {0x09, 0x01}, {0x42, 0x03, 0xFC, 0x01, 0x09, 0x01, 0x0A}},
        {"PC MODE off", {0x09, 0x00}, {0x42, 0x03, 0xFC, 0x01, 0x09, 0x00, 0x09}},
        {"request 11 with 1", {0x0B, 0x01}, {0x42, 0x03, 0xFC, 0x01, 0x0B, 0x01, 0x0C}},
        {"request 13", {0x0D}, {0x42, 0x02, 0xFD, 0x01, 0x0D, 0x0D}},
        {"sum wraps modulo 256", {0xFF, 0xFF, 0x03}, {0x42, 0x04, 0xFB, 0x01, 0xFF, 0xFF, 0x03, 0x01}},
    };
    // Comparing as hex text makes a mismatch readable in the failure message.
    for (const FrameCase& c : cases)
        EXPECT_EQ(HexBytes(LinkFrame::Request(c.payload)), HexBytes(c.frame)) << c.what;
}

TEST(LinkFrame, EepromReadOf137BytesIsA146ByteFrame)
{
    // The four header bytes and 137 fill bytes make a payload of 141, so the length byte is 142
    // (0x8E), its complement 0x71 and the frame 146 bytes long.
    Bytes payload = {0x04, 0xF1, 0x00, 0x89};
    payload.insert(payload.end(), 137, 0xFF);
    Bytes frame = LinkFrame::Request(payload);
    ASSERT_EQ(frame.size(), 146u);
    EXPECT_EQ(HexBytes(Bytes(frame.begin(), frame.begin() + 8)), "42 8E 71 01 04 F1 00 89");
    EXPECT_EQ(frame.back(), 0xF5);
}

TEST(LinkFrame, PayloadBeyond250BytesOrEmptyGivesNoFrame)
{
    // The largest payload, 250 bytes, gives a frame of 255; one byte more is refused with an empty
    // result rather than cut short.
    EXPECT_EQ(LinkFrame::Request(Bytes(250, 0x01)).size(), 255u);
    EXPECT_TRUE(LinkFrame::Request(Bytes(251, 0x01)).empty());
    EXPECT_TRUE(LinkFrame::Request(Bytes{}).empty());
}

TEST(LinkFrame, AnswerAsTheProcessorSendsIt)
{
    EXPECT_EQ(HexBytes(LinkFrame::Answer({0x0A, 0x03})), "43 03 FC 01 0A 03 0D");
    EXPECT_EQ(HexBytes(LinkFrame::Answer({0x0D})), "43 02 FD 01 0D 0D");
}

struct ValidityCase {
    const char* what;
    Bytes answer;
    bool valid;
};

TEST(LinkFrame, AnswerValidityRule)
{
    // A SET BAUDRATE answer (A = 2) against the opcode 10.
    const Bytes good = LinkFrame::Answer({0x0A, 0x03});
    // Works on a copy, so each case differs from the good answer in one byte and the cases do not
    // affect each other.
    auto changed = [&](size_t index, uint8_t value) {
        Bytes answer = good;
        answer[index] = value;
        return answer;
    };
    Bytes longer = good;
    longer.push_back(0x00);
    const std::vector<ValidityCase> cases = {
        {"correct answer", good, true},
        {"wrong sum byte is not examined", changed(6, 0x00), true},
        {"odd length value with its complement", {0x43, 0x07, 0xF8, 0x01, 0x0A, 0x03, 0x0D}, true},
        {"payload starts with another opcode", changed(4, 0x09), false},
        {"one byte too many", longer, false},
        {"one byte short", Bytes(good.begin(), good.end() - 1), false},
        {"nothing", {}, false},
        {"start byte not 0x43", changed(0, 0x42), false},
        {"byte 2 not the complement of byte 1", changed(2, 0xFD), false},
        {"byte 3 not 0x01", changed(3, 0x00), false},
    };
    // The expected payload length 2 fixes the total at 7 bytes. The length byte itself is checked
    // against its complement, not against that total, which is why 0x07 with 0xF8 passes.
    for (const ValidityCase& c : cases)
        EXPECT_EQ(LinkFrame::IsValidAnswer(c.answer, 2, 0x0A), c.valid) << c.what;
}

} // namespace
