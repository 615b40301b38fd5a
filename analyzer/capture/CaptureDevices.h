#pragma once

#include <QAudioDevice>
#include <QAudioFormat>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The capture devices of the system and the choice of format, behind a small seam
// so that tests can offer devices and formats the machine does not have.
namespace sonoview {

// The format the analyzer asks for: 48000 Hz, mono, 16-bit signed.
QAudioFormat preferredCaptureFormat();

// Index of the preferred device: the last name containing "usb" in any letter
// case, or -1 when no name does.
int preferredIndex(const QStringList& names);

// What a device can do, as far as choosing a format goes.
struct CaptureCapabilities {
    int minimumSampleRate = 0;
    int maximumSampleRate = 0;
    int minimumChannelCount = 0;
    int maximumChannelCount = 0;
    QList<QAudioFormat::SampleFormat> sampleFormats;
};

CaptureCapabilities capabilitiesOf(const QAudioDevice& device);

// The supported format nearest to `wanted`: its rate and channel count clamped into
// the device's ranges, and its sample format kept when offered, else the first of
// 16-bit, 8-bit unsigned, 32-bit, float that is. A device that offers nothing
// gives an invalid format.
QAudioFormat nearestFormat(const CaptureCapabilities& device, const QAudioFormat& wanted);

bool supportsFormat(const CaptureCapabilities& device, const QAudioFormat& format);

struct CaptureDevice {
    QString name;
    QAudioDevice device;  // null for devices that only a test knows
};

// The system's list of audio inputs.
class CaptureDeviceList {
public:
    virtual ~CaptureDeviceList() = default;
    virtual CaptureDevice defaultInput() = 0;
    virtual QList<CaptureDevice> inputs() = 0;  // in the system's order
    virtual CaptureCapabilities capabilities(const CaptureDevice& device) = 0;
};

// The real list, from QMediaDevices (PulseAudio on Linux).
std::unique_ptr<CaptureDeviceList> systemCaptureDevices();

}  // namespace sonoview
