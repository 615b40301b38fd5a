#pragma once
// What the align panel reads and changes of the setting model: the delays and their
// mode, the phases and the mutes. The delay, phase and mute setters send their words at
// once; the mode is only stored, and its buttons send the delays again. The setting
// model implements it.
#include "settingmodel/ModelChannels.h"

#include <cstdint>

namespace settingmodel {

class AlignEdits : public virtual ModelChannels {
public:
    virtual int32_t GetDelay(int channel) const = 0;
    virtual void SetDelay(int32_t samples, int channel) = 0;
    // 0: delays, 1: distances (each delay relative to the largest).
    virtual uint32_t GetDelayMode() const = 0;
    virtual void SetDelayMode(uint32_t mode) = 0;
    // Every delay in the form of the mode in force: after the mode buttons change the
    // mode, the processor gets the delays the panels show.
    virtual void SendAllDelays() = 0;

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
