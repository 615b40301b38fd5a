#pragma once
// The sound setting of the processor's channels and the senders that turn it
// into DSP words: linked editing, gains, delays, phases, mutes, routing,
// crossovers, parametric filters, equaliser bands and the whole-setting send.
//
// One instance lives as long as the program. It reads the device description
// in force (counts, generation, family, addresses) and queues every word
// through a DspSink. Channel and band arguments outside the model's tables are
// ignored by setters and read as 0 by getters.
#include "settingmodel/AlignEdits.h"
#include "settingmodel/BiquadCoefficients.h"
#include "settingmodel/CrossoverDesign.h"
#include "settingmodel/CrossoverParam.h"
#include "settingmodel/DeviceDescription.h"
#include "settingmodel/DspSink.h"
#include "settingmodel/FrequencyGrid.h"
#include "settingmodel/SettingFields.h"
#include "settingmodel/SubwooferPresetEdits.h"
#include "settingmodel/UnwiredHook.h"
#include "settingmodel/VolumeSourceEdits.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace settingmodel {

class SettingModel;

// A band's frequency index as the reset gives it on a device of that generation.
uint8_t DefaultEqFrequencyIndex(int band, int generation);

// A routing source as the panels show it and the processor gets it: a source
// past the analog and optical inputs (a default or a file made for a device
// with more inputs) folds into the analog inputs, (source mod inputs) + 1.
// The model holds the folded value wherever a value enters it.
int32_t FoldRoutingSource(const DeviceDescription& description, int32_t source);

// What the model asks of other parts of the program. The program wires every one;
// a call of an empty one is reported (UnwiredHook.h) and does nothing, so that a
// forgotten hook shows instead of leaving the processor behind the model.
struct SettingModelHooks {
    // The device link's stored-setting flag: a reset model no longer counts as
    // read from the processor.
    std::function<void()> clearStoredSettingLoaded;
    // The configuration panel's default routing, roles and role filters, run by
    // ResetSettingModel when the description has the configuration flag.
    std::function<void(SettingModel&)> resetRoutingAndRoles;
    // The device configuration's defaults (last step of ResetSettingModel).
    std::function<void(SettingModel&)> resetDeviceConfiguration;
    // The device configuration's words, the last step of SendAllSettings.
    std::function<void(SettingModel&)> sendDeviceConfiguration;

    void ClearStoredSettingLoaded() const { CallHook(clearStoredSettingLoaded, "clearStoredSettingLoaded"); }
    void ResetRoutingAndRoles(SettingModel& model) const
    {
        CallHook(resetRoutingAndRoles, "resetRoutingAndRoles", model);
    }
    void ResetDeviceConfiguration(SettingModel& model) const
    {
        CallHook(resetDeviceConfiguration, "resetDeviceConfiguration", model);
    }
    void SendDeviceConfiguration(SettingModel& model) const
    {
        CallHook(sendDeviceConfiguration, "sendDeviceConfiguration", model);
    }

    template <class Self, class Visit> static void ForEachHook(Self& self, Visit&& visit)
    {
        visit(self.clearStoredSettingLoaded, "clearStoredSettingLoaded");
        visit(self.resetRoutingAndRoles, "resetRoutingAndRoles");
        visit(self.resetDeviceConfiguration, "resetDeviceConfiguration");
        visit(self.sendDeviceConfiguration, "sendDeviceConfiguration");
    }
    std::vector<std::string_view> UnwiredHooks() const { return UnwiredHookNames(*this); }
};

// The all-pass frequency of each phase step of a subwoofer channel, step 0 first.
inline constexpr std::array<double, 17> kAllPassStepHz = {10000, 500, 280, 200, 160, 140, 120, 108, 100,
                                                          88,    80,  70,  60,  50,  37,  20,  10};

// The panels and windows that need only part of it take one of its narrow views
// (AlignEdits, VolumeSourceEdits, SubwooferPresetEdits, DeviceConfigurationModel).
class SettingModel final : public AlignEdits, public VolumeSourceEdits, public SubwooferPresetEdits {
public:
    SettingModel(const DeviceDescription& description, DspSink& sink);

    SettingModel(const SettingModel&) = delete;
    SettingModel& operator=(const SettingModel&) = delete;

    void SetHooks(SettingModelHooks hooks) { hooks_ = std::move(hooks); }
    // The model's firmware file name ("CORVA.VQ1"): some rules of the
    // description depend on it (GetDeviceFamily).
    void SetFirmwareFileName(std::string name) { firmwareFileName_ = std::move(name); }
    const std::string& FirmwareFileName() const override { return firmwareFileName_; }

    const DeviceDescription& Description() const override { return description_; }
    DspSink& Sink() override { return sink_; }
    // Every stored field, for the setting file's reader and writer.
    const SettingFields& Fields() const { return fields_; }
    SettingFields& MutableFields() { return fields_; }

    // ---- Channel model and linked editing ----
    void ResetSettingModel();
    // Channels 0 … count of channels to loop over − 1 (at most 8).
    int LoopChannelCount() const override;
    // The link rule: channel c is included when it is the selected channel or
    // its link-mask bit is set (c below the loop count).
    bool IsLinkedChannel(int channel) const;

    int32_t GetSelectedChannel() const override { return fields_.selectedChannel; }
    void SetSelectedChannel(int32_t channel) { fields_.selectedChannel = channel; }
    uint32_t GetLinkMask() const { return fields_.linkMask; }
    void SetLinkMask(uint32_t mask) { fields_.linkMask = mask; }
    // The link mask of the selected channel alone, as Reset and every load leave it:
    // the links are gone and the channel the panels show stays the one edited.
    void LinkSelectedChannelOnly();
    uint32_t GetDelayMode() const override { return fields_.delayMode; }
    // Stores the mode only (loads, Reset); the buttons switch it with SwitchDelayMode.
    void SetDelayMode(uint32_t mode) { fields_.delayMode = mode; }
    void SwitchDelayMode(uint32_t mode) override;
    void SetSendSuspended(uint8_t flag) { fields_.sendSuspended = flag; }
    bool IsSendSuspended() const { return fields_.sendSuspended != 0; }

    int32_t GetEqFrequencySteps() const { return fields_.eqFrequencySteps; }
    void SetEqFrequencySteps(int32_t steps) { fields_.eqFrequencySteps = steps; }
    int32_t GetEqBandFrequencyIndex(int band, int channel) const;
    void SetEqBandFrequencyLinked(int band, int index);

    int32_t GetOutputType(int channel) const;
    void SetOutputType(int channel, int32_t role);
    int32_t GetInputRole(int input) const;
    void SetInputRole(int input, int32_t role);
    bool IsSubwooferChannel(int channel) const override;
    void SetSubwooferChannel(int channel, uint8_t flag);

    // ---- Gain, delay, phase, mute, routing, equaliser bypass ----
    int32_t GetChannelGain(int channel) const;
    void SetChannelGainLinked(int32_t gainDb);
    void SendChannelGain(int32_t value, int channel, bool useValue, uint8_t flags);
    void SendAllGains();
    void SendAllGainsOffset(int32_t offsetDb);

    int32_t GetDelay(int channel) const override;
    void SetDelay(int32_t samples, int channel) override;
    void SendDelay(int64_t samples, int channel);
    void SendAllDelays();

    int32_t GetPhase(int channel) const override;
    void SetPhaseLinked(int32_t value, int channel) override;
    void SendPolarityPhase(int channel);
    void SendAllPassPhase(int32_t step, int channel);
    void SendAllPhases();

    int32_t GetMute(int channel) const override;
    void SetMuteLinked(int32_t mute);
    void SetMute(int channel, int32_t mute) override;
    void SendChannelMute(int channel);
    void SendAllMutes();

    int32_t GetRoutingSource(int element) const;
    void SetRoutingSource(int element, int32_t source, bool send);
    void SendRoutingSelector(int slot, int channel);
    void SendMixerGain(int channel);
    void SendAllRouting();

    int32_t GetEqBypass() const { return fields_.eqBypass; }
    void SetEqBypass(int32_t flag);

    // ---- Volume sources (the model's bytes; sent by the whole-setting send) ----
    uint8_t GetMasterVolumeSource() const override { return fields_.masterVolumeSource; }
    void SetMasterVolumeSource(uint8_t source) override { fields_.masterVolumeSource = source; }
    uint8_t GetSubwooferVolumeControl() const override { return fields_.subwooferVolumeFlag; }
    void SetSubwooferVolumeControl(uint8_t flag) override { fields_.subwooferVolumeFlag = flag; }
    void SendMasterVolumeSource() override;
    void SendSubwooferVolumeRouting() override;

    // ---- Whole setting and level meter ----
    void SendAllSettings();

    // Queues the 4-byte read of the selected channel's output level (after the
    // meter's channel selector, where the model has one). The callback runs on
    // the device link's worker and must only store the answer.
    void RequestLevel(DspReadCallback callback);
    // The same, storing the answer in the model (LastLevelWord).
    void RequestLevel();
    // The last level answer stored by RequestLevel(): its four bytes, most
    // significant first; 0 before the first answer.
    uint32_t LastLevelWord() const { return lastLevelWord_.load(std::memory_order_relaxed); }

    // ---- Crossovers and parametric filter ----
    double CrossoverIndexToHz(double index) const;
    DspAddress GetFilterStageAddress(int channel, int stage) const;

    int32_t GetLowpassType(int channel) const;
    int32_t GetLowpassHz(int channel) const;
    int32_t GetLowpassSlope(int channel) const;
    int32_t GetLowpassFrequency(int channel) const;
    int32_t GetLowpassExtra(int channel) const;
    int32_t GetLowpassQ(int channel) const;
    int32_t GetLowpassBypass(int channel) const;
    int32_t GetHighpassType(int channel) const;
    int32_t GetHighpassHz(int channel) const;
    int32_t GetHighpassSlope(int channel) const;
    int32_t GetHighpassFrequency(int channel) const;
    int32_t GetHighpassExtra(int channel) const;
    int32_t GetHighpassQ(int channel) const;
    int32_t GetHighpassBypass(int channel) const;
    int32_t GetParametricHz(int channel) const;
    int32_t GetParametricGain(int channel) const;
    int32_t GetParametricFrequency(int channel) const;
    int32_t GetParametricQ(int channel) const;
    int32_t GetParametricBypass(int channel) const;

    void SetLowpassFrequency(int channel, int32_t value);
    void SetLowpassSlope(int channel, int32_t value);
    void SetLowpassType(int channel, int32_t value);
    void SetLowpassExtra(int channel, int32_t value);
    void SetLowpassHz(int channel, int32_t value);
    void SetHighpassFrequency(int channel, int32_t value);
    void SetHighpassSlope(int channel, int32_t value);
    void SetHighpassType(int channel, int32_t value);
    void SetHighpassExtra(int channel, int32_t value);
    void SetHighpassHz(int channel, int32_t value);
    void SetParametricHz(int channel, int32_t value);

    void SendHighpass(int channel, int32_t type, int32_t frequency, int32_t slope, int32_t extra, int32_t q,
                      int32_t hz, int32_t bypass);
    void SendLowpass(int channel, int32_t type, int32_t frequency, int32_t slope, int32_t extra, int32_t q,
                     int32_t hz, int32_t bypass);
    void SendParametric(int channel, double frequency, double gainDb, double q, int32_t hz, int32_t bypass);
    void SetCrossoverParamLinked(int id, int32_t value) override;
    void SendAllCrossovers();

    // The selected channel's crossover curves in 0.2 dB on FrequencyGrid().
    const CurvePoints& HighpassCurve() const { return highpassCurve_; }
    const CurvePoints& LowpassCurve() const { return lowpassCurve_; }

    // ---- Response curve (ResponseCurve.cpp) ----
    // Clears the curve, then ComputeResponseCurve.
    void UpdateResponseCurve();
    // Adds the selected channel's equaliser bands, parametric filter (both left
    // out while the equaliser is bypassed) and crossover curves to the curve; it
    // does not clear it first. Reads band frequencies with GetEqBandFrequencyHz,
    // so it corrects out-of-range indices as the designs do.
    void ComputeResponseCurve();
    // The selected channel's response in 0.2 dB on FrequencyGrid(), as last computed.
    const CurvePoints& ResponseCurve() const { return responseCurve_; }

    // ---- Equaliser bands ----
    // The band's centre frequency, as the designs use it. Not a plain read: on
    // generation 3 and above it also moves the stored frequency index back to
    // the previous one when the index lies outside 20 Hz … 20 kHz, and makes
    // the current index the previous one (the clamped frequency is returned).
    double GetEqBandFrequencyHz(int band, int channel);
    // The same frequency without touching the stored indices (readouts, probes).
    double EqBandFrequencyHz(int band, int channel) const;
    DspAddress GetEqBandAddress(int band, int channel) const;
    int32_t GetEqBandGain(int band, int channel) const;
    int32_t GetEqBandQ(int band, int channel) const;
    void SetEqBandQLinked(int band, int q);
    void SetEqBandGainLinked(int band, int32_t gainDb);
    // The same for one channel only, whatever the links.
    void SetEqBandGain(int band, int channel, int32_t gainDb);
    // Sends the band's section of the channel as the model holds it; stores nothing.
    void SendEqBand(int band, int channel);
    // The band of the selected and every linked channel sent as each holds it, after a
    // frequency or Q edit: every channel keeps its own gain. Nothing while sending is
    // suspended.
    void SendEqBandLinked(int band);
    void SendAllEq();
    // All 30 bands of one looped channel, as SendAllEq sends them. Where its
    // bands lie depends on its subwoofer flag: a role change sends them again.
    void SendChannelEq(int channel);

private:
    int DeviceFamily() const;
    // Calls apply(c) for every channel of the link rule, in ascending order.
    template <class Apply> void ForEachLinkedChannel(Apply apply)
    {
        const int count = LoopChannelCount();
        for (int c = 0; c < count; ++c)
            if (IsLinkedChannel(c))
                apply(c);
    }
    void SendCrossover(CrossoverSide side, int channel, int32_t type, int32_t frequency, int32_t slope,
                       int32_t q, int32_t hz, int32_t bypass);
    void SendStoredHighpass(int channel);
    void SendStoredLowpass(int channel);
    void SendStoredParametric(int channel);
    BiquadCoefficients DesignEqBand(int band, int channel);
    // On generation 3 and above: a stored frequency index outside 20 Hz … 20 kHz goes
    // back to the previous one, and the index becomes the previous one.
    void HoldEqBandInAudioBand(int band, int channel);
    // The band's frequency on the generation-3 scale before it is held inside
    // the audio band; nothing below generation 3.
    std::optional<double> ScaleBandHz(int band, int channel) const;
    // Family 1 or 2, no second block and no subwoofer: 15 bands on block 1,
    // the even ones only.
    bool CarriesEvenBandsOnly(int channel) const;
    void SendSelectorAt(int index, const DspAddress& at, int count);

    const DeviceDescription& description_;
    DspSink& sink_;
    SettingModelHooks hooks_;
    std::string firmwareFileName_;
    SettingFields fields_;
    CurvePoints highpassCurve_{};
    CurvePoints lowpassCurve_{};
    CurvePoints responseCurve_{};

    // Level meter: the channel the selector was last sent for (-1: none yet)
    // and how often it went out for that channel.
    int levelSelectorChannel_ = -1;
    int levelSelectorSends_ = 0;
    std::atomic<uint32_t> lastLevelWord_{0};
};

} // namespace settingmodel
