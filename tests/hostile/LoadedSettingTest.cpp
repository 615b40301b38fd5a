// Setting files with the right magic and crafted fields, loaded every way a setting
// comes in (a file, either panel's memory slot, the image stored in the processor):
// each field lands on the nearest value the panels offer, every slider and readout
// shows what its control can show, and the processor gets the words the model sends
// for the clamped values.
#include "../configpanel/ConfigPanelBench.h"

#include "devicelink/session/DeviceLinkSession.h"
#include "panels/main/MainPanel.h"
#include "settingmodel/OutputRoles.h"
#include "settingmodel/SettingFile.h"
#include "settingmodel/SettingFileLoad.h"
#include "simulator/ProgramBanks.h"
#include "support/FileContents.h"
#include "support/LittleEndian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using settingmodel::SettingFields;
using settingmodel::SettingModel;

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// One field of channel 0 (or band 1 of channel 0) in the current form, the values the
// panels offer for it, and where a value outside goes.
struct Field {
    const char* name;
    std::size_t offset;
    int width;      // bytes: 4 signed, 2 and 1 unsigned
    int64_t lowest, highest;
    enum Outside { Nearest, NotUsed, Fixed, ZeroMeans43 } outside = Nearest;
    int64_t fixed = 0;       // Fixed: what any value becomes
    bool isUnsigned = false; // a 4-byte field read as unsigned
};

int64_t Expected(const Field& f, int64_t value)
{
    if (f.outside == Field::Fixed)
        return f.fixed;
    // A Q of 0 stands for 4.3: it loads as the Q that means the same.
    if (f.outside == Field::ZeroMeans43 && value == 0)
        return 43;
    if (value >= f.lowest && value <= f.highest)
        return value;
    return f.outside == Field::NotUsed ? 0 : std::clamp(value, f.lowest, f.highest);
}

// min − 1, max + 1 and both ends of the field's type.
std::vector<int64_t> HostileValues(const Field& f)
{
    const bool signedField = f.width == 4 && !f.isUnsigned;
    const int64_t typeMin = signedField ? kInt32Min : 0;
    const int64_t typeMax = signedField ? kInt32Max : (int64_t(1) << (8 * f.width)) - 1;
    std::vector<int64_t> values = {typeMin, typeMax};
    if (f.outside == Field::ZeroMeans43 && typeMin != 0)
        values.push_back(0);
    if (f.lowest - 1 >= typeMin)
        values.push_back(f.lowest - 1);
    if (f.highest + 1 <= typeMax)
        values.push_back(f.highest + 1);
    return values;
}

void Put(std::vector<uint8_t>& bytes, const Field& f, int64_t value)
{
    for (int k = 0; k < f.width; ++k)
        bytes.at(f.offset + std::size_t(k)) = uint8_t(uint64_t(value) >> (8 * k));
}

class LoadedSetting : public configtest::ConfigPanelBench {
protected:
    panels::TForm2& Main() { return program->MainPanel(); }
    panels::PanelWidgetKit& MainKit() { return program->MainPanel().Kit; }

    // Connects to a processor with a configuration panel and takes the reset setting
    // (channel 0 "Front L Full", Butterworth crossovers) as the base of every file.
    void SetUp() override
    {
        Open("CORVA");
        Main().SelectChannel(Main().FirstChannelButton);
        WaitUntilTheRingIsEmpty();
        base = settingmodel::EncodeSetting(program->SettingTarget());
        const int resolution = Model().Description().GetCrossoverResolution();
        const panels::stSliderDef& slope = MainKit().Slider(Main().Crossovers.HighPassSlopeSlider);
        const int64_t frequencies = MainKit().Slider(Main().Crossovers.HighPassFreqSlider).Max;
        const int64_t delays = MainKit().Slider(Main().Delay.DelaySlider).Max;
        ASSERT_EQ(frequencies, 60 * resolution);
        fields = {
            {"equaliser gain", 4, 4, -15, 6},
            {"gain", 1192, 4, -60, 5},
            {"delay", 1228, 4, 0, delays},
            {"phase", 1264, 4, 0, 1},
            {"mute", 1300, 4, 0, 1},
            {"high-pass slope", 1336, 4, -slope.Max, 0},
            {"high-pass frequency", 1372, 4, 0, frequencies},
            {"high-pass Q", 1408, 4, 5, 20},
            {"high-pass type", 1444, 4, 1, 5},
            {"high-pass bypass", 1480, 4, 0, 1},
            {"high-pass extra", 1516, 4, 0, 0, Field::Fixed, 6},
            {"low-pass slope", 1552, 4, -slope.Max, 0},
            {"low-pass frequency", 1588, 4, 0, frequencies},
            {"low-pass Q", 1624, 4, 5, 20},
            {"low-pass type", 1660, 4, 1, 5},
            {"low-pass bypass", 1696, 4, 0, 1},
            {"low-pass extra", 1732, 4, 0, 0, Field::Fixed, 6},
            {"parametric gain", 1768, 4, -25, 0},
            {"parametric frequency", 1804, 4, 0, frequencies},
            {"parametric Q", 1840, 4, 5, 150, Field::ZeroMeans43},
            {"parametric bypass", 1876, 4, 0, 1},
            {"delay mode", 1916, 4, 0, 1, Field::Nearest, 0, true},
            {"input role", 1920, 2, 0, 22, Field::NotUsed},
            {"output role", 1956, 4, 0, settingmodel::HighestOutputRole(Model()), Field::NotUsed},
            {"routing source", 1992, 4, 0, 10, Field::NotUsed},
            {"master volume source", 2386, 1, 0, 2},
            {"subwoofer volume", 2387, 1, 0, 1},
            {"equaliser Q", 2396 + 9, 1, std::max(5, int(Model().Description().GetMinEqQ())), 150, Field::ZeroMeans43},
            {"equaliser frequency", 2666 + 9, 1, 0, MainKit().Slider(Main().Equaliser.FineFreqSlider).Max},
        };
    }

    // Loads the bytes as a setting file (nothing sent) and returns what the model holds.
    SettingFields LoadFile(const std::vector<uint8_t>& bytes)
    {
        Model().ResetSettingModel();
        const std::filesystem::path file = dir.Path() / "crafted.vqp";
        testsupport::WriteFileBytes(file, bytes);
        EXPECT_TRUE(settingmodel::LoadSettingFile(program->SettingTarget(), file).Loaded());
        return Model().Fields();
    }

    enum class Way { File, MainPanelSlot, ConfigPanelSlot, StoredImage };

    // Brings the bytes in the way a user does; the panels show them afterwards.
    void LoadAs(Way way, const std::vector<uint8_t>& bytes)
    {
        const std::filesystem::path file = dir.Path() / "slot.vqp";
        testsupport::WriteFileBytes(file, bytes);
        program->MemorySlots().SetSlotFile(0, file.string());
        Model().ResetSettingModel();
        switch (way) {
        case Way::File:
            ASSERT_TRUE(settingmodel::LoadSettingFile(program->SettingTarget(), file).Loaded());
            break;
        case Way::MainPanelSlot:
            Main().SelectMemorySlot(Main().MemorySlotButtons[0]);
            break;
        case Way::ConfigPanelSlot:
            ClickButton(Panel().SlotButton(0));
            break;
        case Way::StoredImage:
            // The program reads the stored setting with nothing else on the link (at the
            // hand-over); the last load's words may still be going out.
            WaitUntilTheRingIsEmpty();
            sim::WriteSettingImage(Processor().Memories(), bytes);
            ASSERT_TRUE(program->Session().StoredSetting().ReadStoredSetting());
            break;
        }
        WaitUntilTheTransferIsOver();
    }

    // Every slider of the main panel inside its range with the knob on its track, and
    // every readout a short text; the crossover, volume and fine readouts numbers of
    // the ranges their sliders offer.
    void ExpectPanelShowsOnlyWhatItOffers(const std::string& what)
    {
        SCOPED_TRACE(what);
        Main().RefreshMainPanel();
        for (int i = 0; i < MainKit().SliderCount(); ++i) {
            const panels::stSliderDef& s = MainKit().Slider(i);
            EXPECT_GE(s.Value, s.Min) << "slider " << i;
            EXPECT_LE(s.Value, s.Max) << "slider " << i;
        }
        for (int label : {Main().Volume.VolumeReadout, Main().Crossovers.HighPassFreqReadout, Main().Crossovers.HighPassTypeReadout,
                          Main().Crossovers.HighPassSlopeReadout, Main().Crossovers.HighPassQReadout, Main().Crossovers.LowPassFreqReadout,
                          Main().Crossovers.LowPassTypeReadout, Main().Crossovers.LowPassSlopeReadout, Main().Crossovers.LowPassQReadout,
                          Main().Delay.PhaseReadout, Main().Delay.CentimetreReadout, Main().Delay.SecondDistanceReadout,
                          Main().Delay.MillisecondReadout, Main().Equaliser.FineGainReadout, Main().Equaliser.FineFreqReadout,
                          Main().Equaliser.FineQReadout}) {
            const QString text = MainKit().PanelLabel(label).Label->Caption();
            EXPECT_LE(text.size(), 11) << "readout " << label << " spills over its neighbours: " << text.toStdString();
        }
        const auto number = [this](int label) { return MainKit().PanelLabel(label).Label->Caption().toDouble(); };
        EXPECT_GE(number(Main().Volume.VolumeReadout), -60);
        EXPECT_LE(number(Main().Volume.VolumeReadout), 5);
        for (int label : {Main().Crossovers.HighPassFreqReadout, Main().Crossovers.LowPassFreqReadout}) {
            EXPECT_GE(number(label), 20) << MainKit().PanelLabel(label).Label->Caption().toStdString();
            EXPECT_LE(number(label), 20480) << MainKit().PanelLabel(label).Label->Caption().toStdString();
        }
        for (int label : {Main().Crossovers.HighPassSlopeReadout, Main().Crossovers.LowPassSlopeReadout}) {
            EXPECT_GE(number(label), -7 * 12);
            EXPECT_LE(number(label), 0);
        }
        EXPECT_GE(number(Main().Equaliser.FineGainReadout), -25);
        EXPECT_LE(number(Main().Equaliser.FineGainReadout), 6);
    }

    std::vector<uint8_t> base;
    std::vector<Field> fields;
};

// Each field alone at min − 1, max + 1 and the ends of its type, loaded from a file,
// holds what a file with the nearest offered value holds.
TEST_F(LoadedSetting, EachFieldOutsideItsRangeLoadsAsTheNearestOfferedValue)
{
    for (const Field& f : fields) {
        for (int64_t value : HostileValues(f)) {
            SCOPED_TRACE(std::string(f.name) + " = " + std::to_string(value));
            std::vector<uint8_t> crafted = base;
            Put(crafted, f, value);
            std::vector<uint8_t> offered = base;
            Put(offered, f, Expected(f, value));
            const SettingFields loaded = LoadFile(crafted);
            EXPECT_TRUE(loaded == LoadFile(offered));
            LoadFile(crafted);
            ExpectPanelShowsOnlyWhatItOffers("the main panel");
        }
    }
}

// All fields at once, brought in every way: the model holds the offered values, the
// panels show them, and after a slot the processor holds the model's words.
TEST_F(LoadedSetting, EveryWayInClampsTheSameAndTheProcessorGetsTheClampedWords)
{
    const auto sendsOfASlot = [](SettingModel& m) { m.SendAllSettings(); };
    for (int which = 0; which < 4; ++which) {
        std::vector<uint8_t> crafted = base;
        std::vector<uint8_t> offered = base;
        for (const Field& f : fields) {
            const std::vector<int64_t> values = HostileValues(f);
            const int64_t value = values[std::size_t(which) % values.size()];
            Put(crafted, f, value);
            Put(offered, f, Expected(f, value));
        }
        const SettingFields expected = LoadFile(offered);
        for (Way way : {Way::File, Way::MainPanelSlot, Way::ConfigPanelSlot, Way::StoredImage}) {
            SCOPED_TRACE("values " + std::to_string(which) + ", way " + std::to_string(int(way)));
            const bool sends = way == Way::MainPanelSlot || way == Way::ConfigPanelSlot;
            if (sends)
                Spoil(sendsOfASlot);
            LoadAs(way, crafted);
            SettingFields held = Model().Fields();
            held.selectedChannel = expected.selectedChannel;
            EXPECT_TRUE(held == expected);
            if (sends)
                ExpectProcessorHolds(sendsOfASlot, "the whole setting of the slot");
            ExpectPanelShowsOnlyWhatItOffers("the main panel");
        }
    }
}

// The magic followed by random bytes: loaded, shown inside every range on every
// channel, and the clamped setting is its own clamp (saved and loaded again, the
// file is the same).
TEST_F(LoadedSetting, RandomBytesAfterTheMagicLoadInsideEveryRange)
{
    std::mt19937 rng(28);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<uint8_t> crafted(base.size());
        for (std::size_t i = 4; i < crafted.size(); ++i)
            crafted[i] = uint8_t(byte(rng));
        std::copy(base.begin(), base.begin() + 4, crafted.begin());
        const Way way = round % 3 == 0 ? Way::MainPanelSlot : round % 3 == 1 ? Way::StoredImage : Way::File;
        LoadAs(way, crafted);
        // Saved and loaded again the setting keeps every value: the clamp moves only
        // what lies outside. (After a slot the panels' commands may have applied role
        // defaults, which the first load brings in line.)
        LoadFile(settingmodel::EncodeSetting(program->SettingTarget()));
        const std::vector<uint8_t> saved = settingmodel::EncodeSetting(program->SettingTarget());
        LoadFile(saved);
        const std::vector<uint8_t> again = settingmodel::EncodeSetting(program->SettingTarget());
        ASSERT_EQ(again.size(), saved.size());
        const auto differ = std::mismatch(again.begin(), again.end(), saved.begin());
        EXPECT_TRUE(differ.first == again.end())
            << "the clamp moved a clamped value at byte " << (differ.first - again.begin());
        LoadAs(way, crafted);
        for (int c = 0; c < Model().LoopChannelCount(); ++c) {
            Main().SelectChannel(Main().FirstChannelButton + c);
            ExpectPanelShowsOnlyWhatItOffers("channel " + std::to_string(c));
        }
    }
}

} // namespace
