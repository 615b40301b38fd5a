#pragma once
// Shared by the setting-model tests: descriptions to build a model on, and an
// address book that names the parameter behind each (chip, address) so that a
// recorded write reads as "gain[3]" rather than "chip 0 @0x0123".
#include "settingmodel/DescriptionFile.h"
#include "settingmodel/DeviceDescription.h"
#include "settingmodel/DspWord.h"
#include "settingmodel/testing/NoOpModelHooks.h"
#include "settingmodel/testing/RecordingDspSink.h"
#include "settingmodel/SettingModel.h"
#include "support/Hex.h"

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace modeltest {

using namespace settingmodel;
using testsupport::HexWord;

// Names every word address of a description's map, with the width of its
// parameter: "gain[3]", "eqBypassSwitch[2]+1", "eqBlock[5].band 4".
class AddressBook {
public:
    explicit AddressBook(const DescriptionFields& f)
    {
        Table("levelMeter", f.levelMeter, 1);
        Table("eqBypassSwitch", f.eqBypassSwitch, 2);
        Add("eqBypassWord", f.eqBypassWord, 1);
        Table("parametric", f.parametric, 1);
        Table("hp1st", f.highpassFirstOrder, 1);
        for (int k = 0; k < 3; ++k)
            Table("hpBiquad" + std::to_string(k + 1), f.highpassBiquad[std::size_t(k)], 1);
        Table("lp1st", f.lowpassFirstOrder, 1);
        for (int k = 0; k < 3; ++k)
            Table("lpBiquad" + std::to_string(k + 1), f.lowpassBiquad[std::size_t(k)], 1);
        Table("mute", f.mute, 1);
        Table("polarity", f.polarity, 1);
        Table("delay", f.delay, 1);
        Table("gain", f.gain, 1);
        for (std::size_t e = 0; e < f.eqBlock.size(); ++e)
            for (int band = 0; band < 15; ++band)
                Add("eqBlock[" + std::to_string(e) + "].band " + std::to_string(band), f.eqBlock[e], 1,
                    uint32_t(5 * band));
        Table("routing", f.routingSelector, 1);
        Table("phaseAllPass", f.phaseAllPass, 1);
        Add("masterVolumeSwitch", f.masterVolumeSwitch, 3);
        Table("subwooferVolumeSwitch", f.subwooferVolumeSwitch, 2);
        Table("mixerGain", f.mixerGain, 1);
        Add("levelMeterSelector", f.levelMeterSelector, 1);
        Table("detectorEnvelope", f.detectorEnvelope, 3);
        Table("deviceConfiguration", f.deviceConfiguration, 1);
        Add("deviceConfiguration[10]", f.deviceConfiguration[10], 2); // the AUX gain's two words
    }

    // The parameter's name, or "?" for an address of no parameter.
    std::string Name(uint8_t chip, uint16_t address) const
    {
        const auto it = names_.find({chip, address});
        return it == names_.end() ? "?" : it->second;
    }

    // Group of the name: "gain[3]" → "gain", "eqBlock[5].band 4" → "eqBlock".
    static std::string Group(const std::string& name) { return name.substr(0, name.find_first_of("[+")); }

private:
    template <class Table_> void Table(const std::string& name, const Table_& table, int width)
    {
        for (std::size_t i = 0; i < table.size(); ++i)
            Add(name + "[" + std::to_string(i) + "]", table[i], width);
    }
    void Add(const std::string& name, const DspAddress& at, int width, uint32_t offset = 0)
    {
        if (!at.Exists())
            return;
        for (int k = 0; k < width; ++k) {
            const uint16_t word = uint16_t((at.address + offset + uint32_t(k)) & 0xFFFF);
            names_.emplace(std::make_pair(at.block, word), k == 0 ? name : name + "+" + std::to_string(k));
        }
    }
    std::map<std::pair<uint8_t, uint16_t>, std::string> names_;
};

// A description whose every parameter has an address of its own, on two
// memory blocks: 8 channels, all looped, 4 analog inputs, family 1,
// generation 3, N = 4, both equaliser blocks on every channel.
inline DescriptionFields DistinctAddressFields()
{
    DescriptionFields f = InitialDescriptionFields();
    f.inputCount = 4;
    f.opticalInputCount = 0;
    f.channelCount = 8;
    f.loopChannelCount = 8;
    f.mixerChannelCount = 8;
    f.configurationFlag = 0;
    f.deviceFamily = 1;
    f.deviceGeneration = 3;
    f.crossoverResolution = 4;
    f.ninthDelay = 1;
    f.routingCode = {4, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0};

    uint32_t next = 0x100;
    uint8_t block = 0;
    auto take = [&](DspAddress& at, uint32_t words) {
        at = {};
        at.address = next;
        at.block = block;
        next += words;
    };
    auto table = [&](auto& entries, uint32_t words) {
        for (auto& at : entries)
            take(at, words);
    };
    table(f.levelMeter, 1);
    table(f.eqBypassSwitch, 2);
    take(f.eqBypassWord, 1);
    table(f.parametric, 5);
    table(f.highpassFirstOrder, 3);
    for (auto& t : f.highpassBiquad)
        table(t, 5);
    table(f.lowpassFirstOrder, 3);
    for (auto& t : f.lowpassBiquad)
        table(t, 5);
    table(f.mute, 1);
    table(f.polarity, 1);
    table(f.delay, 1);
    table(f.gain, 1);
    block = 1; // the rest on a second memory block
    next = 0x100;
    table(f.eqBlock, 75);
    table(f.routingSelector, 5);
    table(f.phaseAllPass, 5);
    take(f.masterVolumeSwitch, 3);
    table(f.subwooferVolumeSwitch, 2);
    table(f.mixerGain, 1);
    f.levelMeterSelector = {};
    table(f.detectorEnvelope, 3);
    table(f.deviceConfiguration, 1);
    return f;
}

inline void LoadFields(DeviceDescription& description, const DescriptionFields& fields)
{
    const DescriptionImage image = EncodeDescriptionFile(fields);
    if (!description.LoadFromBytes(image.data(), image.size()).Loaded())
        throw std::runtime_error("the test description does not load");
}

inline std::filesystem::path SampleDescriptionPath(const std::string& id)
{
    return std::filesystem::path(VELTRONA_SOURCE_DIR) / "data" / (id + ".ZEL");
}

// A description, a recording sink and a model on them, reset.
struct ModelFixture {
    DeviceDescription description;
    RecordingDspSink sink;
    std::unique_ptr<SettingModel> model;

    explicit ModelFixture(const DescriptionFields& fields, std::string firmwareFileName = "")
    {
        LoadFields(description, fields);
        Start(std::move(firmwareFileName));
    }
    ModelFixture(const std::string& sampleId, std::string firmwareFileName)
    {
        if (!description.Load(SampleDescriptionPath(sampleId)).Loaded())
            throw std::runtime_error("sample description " + sampleId + " does not load");
        Start(std::move(firmwareFileName));
    }

    AddressBook Book() const { return AddressBook(description.Fields()); }

    // "gain[3]" per recorded write, in order.
    std::vector<std::string> WrittenNames() const
    {
        const AddressBook book = Book();
        std::vector<std::string> names;
        for (const auto& w : sink.writes)
            names.push_back(book.Name(w.chip, w.address));
        return names;
    }

private:
    void Start(std::string firmwareFileName)
    {
        model = std::make_unique<SettingModel>(description, sink);
        model->SetHooks(NoOpModelHooks());
        model->SetFirmwareFileName(std::move(firmwareFileName));
        model->ResetSettingModel();
    }
};

// The words of a write, most significant byte first.
inline std::vector<DspWord> Words(const RecordedDspWrite& w)
{
    std::vector<DspWord> words;
    for (std::size_t i = 0; i + 3 < w.bytes.size(); i += 4)
        words.push_back(DspWord(w.bytes[i]) << 24 | DspWord(w.bytes[i + 1]) << 16 | DspWord(w.bytes[i + 2]) << 8 |
                        w.bytes[i + 3]);
    return words;
}

// " b0 b1 b2 a1 a2" and " b0 b1 a1": the words a section is sent as.
inline std::string BiquadHex(const BiquadCoefficients& c)
{
    std::string text;
    for (double v : {c.b0, c.b1, c.b2, c.a1, c.a2})
        text.append(" ").append(HexWord(EncodeFraction(v)));
    return text;
}

inline std::string FirstOrderHex(const BiquadCoefficients& c)
{
    std::string text;
    for (double v : {c.b0, c.b1, c.a1})
        text.append(" ").append(HexWord(EncodeFraction(v)));
    return text;
}

// "gain[3]: 004026E7" per recorded write (with " (flags 128)" when flagged),
// for whole-sequence comparisons.
inline std::vector<std::string> Trace(const ModelFixture& fx)
{
    const AddressBook book = fx.Book();
    std::vector<std::string> lines;
    for (const auto& w : fx.sink.writes) {
        std::string line = book.Name(w.chip, w.address) + ":";
        for (DspWord word : Words(w))
            line.append(" ").append(HexWord(word));
        if (w.flags != 0)
            line.append(" (flags ").append(std::to_string(w.flags)).append(")");
        lines.push_back(line);
    }
    return lines;
}

} // namespace modeltest
