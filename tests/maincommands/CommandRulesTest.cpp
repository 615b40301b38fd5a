// The main panel's command rules that need no window: the names the file commands
// write, the level bar's reading of a level answer, and the hidden key sequences.
#include "panels/main/CommandFileNames.h"
#include "panels/main/HiddenKeySequences.h"
#include "panels/main/LevelBar.h"
#include "platform/vcl/Types.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CommandFileNames, SaveAppendsTheSettingFileExtensionOnlyWhenTheNameLacksIt)
{
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {
        {"mix", "mix.vqp"},
        {"mix.vqp", "mix.vqp"},
        {"/home/u/mix", "/home/u/mix.vqp"},
        {"a.vqp.bak", "a.vqp.bak"},  // ".vqp" anywhere in the name counts
        {"MIX.VQP", "MIX.VQP.vqp"},  // compared as typed, letter case included
    };
    for (const auto& c : cases)
        EXPECT_EQ(panels::WithSettingFileExtension(c.typed), c.written) << "typed " << c.typed;
}

TEST(CommandFileNames, TheExportAppendsTheExtensionOfTheChosenFilter)
{
    const struct {
        const char* typed;
        int filterIndex;
        const char* written;
    } cases[] = {
        {"card", 1, "card.ks1"}, {"card", 2, "card.ks2"}, {"card.ks1", 1, "card.ks1"},
        {"card.ks2", 1, "card.ks2.ks1"}, {"card.ks2", 2, "card.ks2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(panels::WithSdCardFileExtension(c.typed, c.filterIndex), c.written)
            << "typed " << c.typed << " with filter " << c.filterIndex;
}

TEST(LevelBar, AnAnswerByteLightsTheLinesOfItsLevel)
{
    const struct {
        uint8_t answerByte;
        int offset;
        int lines;
    } cases[] = {
        {100, 10, 106}, // 100 × 165 / 128 − 22 = 106.9
        {10, 10, 0},    // below zero: dark
        {127, 10, 141}, {127, 9, 142}, {127, 0, 151},
        {0xF0, 10, 0}, {0xF0, 0, 0}, // a negative byte reads as 0
        {0x80, 0, 0},                // −128
        {0, 0, 0},
        {10, 0, 0},   // 12.9 − 12 = 0.9
        {11, 0, 2},   // 14.2 − 12
    };
    for (const auto& c : cases)
        EXPECT_EQ(panels::LevelBarValue(c.answerByte, c.offset), c.lines)
            << "answer byte " << int(c.answerByte) << ", offset " << c.offset;
}

// Types the keys' characters (letters and digits give their own codes) and tells
// what each release matched.
std::string Type(panels::HiddenKeySequences& sequences, const std::string& keys)
{
    std::string matches;
    for (char key : keys) {
        switch (sequences.KeyReleased(uint8_t(key))) {
        case panels::HiddenKeyMatch::None: matches += '.'; break;
        case panels::HiddenKeyMatch::Sweep: matches += 'S'; break;
        case panels::HiddenKeyMatch::Expert: matches += 'E'; break;
        }
    }
    return matches;
}

TEST(HiddenKeySequences, EachSequenceMatchesOnItsLastKey)
{
    const std::string left(1, char(vcl::VK_LEFT));
    const struct {
        std::string keys;
        std::string matches;
    } cases[] = {
        {"KEV17", "....S"},
        {"KEV17KEV17", "....S....S"},   // again: the sweep switches back
        {"MRQ58", "....E"},
        {"MR" + left + "Q58", "......"}, // an arrow in between spoils it
        {"XXKEV17", "......S"},           // what came before the start character is dropped
        {"KEKEV17", "......S"},          // a start character begins afresh
        {"KEV1", "...."},
        {"KEV177", "....S."},
        {"MRQ5K8", "......"},
    };
    for (const auto& c : cases) {
        panels::HiddenKeySequences sequences;
        EXPECT_EQ(Type(sequences, c.keys), c.matches) << "typed " << c.keys;
    }
}

TEST(HiddenKeySequences, TwelveKeysWithoutAStartCharacterAreKeptAndTheRestIgnored)
{
    panels::HiddenKeySequences sequences;
    Type(sequences, "0123456789ABCDEF");
    EXPECT_EQ(sequences.Buffer(), "0123456789AB");
    // Only a start character opens the buffer again.
    EXPECT_EQ(Type(sequences, "EV17KEV17"), "........S");
}

TEST(HiddenKeySequences, TheSequencesAreSettings)
{
    panels::HiddenKeySequences sequences({"AB123", "ZY999"});
    EXPECT_EQ(Type(sequences, "KEV17AB123ZY999"), ".........S....E");
}

} // namespace
