#pragma once
// What the align panel reads and changes of the setting model: the delays and their
// mode, the phases and the mutes. The delay, phase and mute setters send their words at
// once, and so does the mode switch. The setting model implements it.
#include "settingmodel/ModelChannels.h"

#include <cstdint>

namespace settingmodel {

class AlignEdits : public virtual ModelChannels {
public:
    virtual int32_t GetDelay(int channel) const = 0;
    virtual void SetDelay(int32_t samples, int channel) = 0;
    // 0: delays, 1: distances (each delay relative to the largest).
    virtual uint32_t GetDelayMode() const = 0;
    // The Delay and Distance buttons: the mode becomes this one and, when it changed,
    // every delay goes out again in the new mode's form (a distance is sent relative to
    // the largest delay), so that the processor plays what the readouts show.
    virtual void SwitchDelayMode(uint32_t mode) = 0;

    virtual int32_t GetPhase(int channel) const = 0;
    // The channel, and the channels linked with it when its own link bit is set.
    virtual void SetPhaseLinked(int32_t value, int channel) = 0;

    virtual int32_t GetMute(int channel) const = 0;
    // This channel alone, whatever the links.
    virtual void SetMute(int channel, int32_t mute) = 0;

protected:
    ~AlignEdits() = default;
};

} // namespace settingmodel
