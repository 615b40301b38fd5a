#pragma once

#include <QAudioDevice>
#include <QAudioFormat>
#include <QList>
#include <QStringList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QObject;

// The capture devices of the system and the choice of format, behind a small seam
// so that tests can offer devices and formats the machine does not have.
namespace sonoview {

// The format the analyzer asks for: 48000 Hz, mono, 16-bit signed.
QAudioFormat preferredCaptureFormat();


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

// The buffer asked of the audio source: 50 ms of sound, delivered in chunks of that
// size, which keeps the 500 ms ticks and the 1.365 s blocks on time. Asked for
// explicitly so that the server never picks a large fragment of its own, which
// would hand over the first samples late and then in lumps.
inline constexpr qint64 kCaptureBufferMicroseconds = 50000;
qsizetype captureBufferBytes(const QAudioFormat& format);

struct CaptureDevice {
    QString name;         // what the user sees: the device's description
    QAudioDevice device;  // null for devices that only a test knows
    // The back-end's own name of the device, such as PulseAudio's source name
    // "alsa_input.usb-<maker>_<product>-00.mono-fallback".
    QString id;
};

// Index of the preferred device: the last one whose name or id contains "usb" in
// any letter case, or -1 when none does. A USB microphone on PulseAudio often has
// only its product name as description; its source name still says usb.
int preferredIndex(const QList<CaptureDevice>& devices);

// What the system says, asked again just before a capture starts, about the input
// chosen earlier (the device list is read at start-up and may be stale by then).
enum class InputCheck {
    Present,        // the input is there (or it is no particular device)
    Gone,           // the system no longer has it
    NoAudioSystem,  // no audio server runs: a capture would deliver nothing
    NoAnswer,       // the audio server did not answer within kInputCheckLimit
    NoInput,        // the server runs but offers no input at all
};

// What the system says, while a capture runs, of this process's capture streams.
struct StreamCheck {
    InputCheck server = InputCheck::NoAnswer;  // Present: the server answered
    QStringList inputIds;  // the inputs the streams record from, by id; empty: no stream
    quint32 serverRun = 0;  // differs after the server was restarted; 0 when unknown
};

// How long the watch of a running capture waits for the server's word; a server
// that is slower than this is caught by the sound that stops arriving.
inline constexpr std::chrono::milliseconds kStreamCheckLimit{500};

// How long START waits for the audio server's answer.
inline constexpr std::chrono::milliseconds kInputCheckLimit{1500};

// The system's list of audio inputs.
class CaptureDeviceList {
public:
    virtual ~CaptureDeviceList() = default;
    virtual CaptureDevice defaultInput() = 0;
    virtual QList<CaptureDevice> inputs() = 0;  // in the system's order
    virtual CaptureCapabilities capabilities(const CaptureDevice& device) = 0;
    virtual InputCheck check(const CaptureDevice& device) = 0;

    // Whether the audio system has answered at all. Start-up waits for it only a
    // while; until it answers the list is empty, there is no default input and every
    // check is NoAnswer.
    virtual bool answered() { return true; }
    // Waits up to `limit` for that answer.
    virtual bool waitForAnswer(std::chrono::milliseconds) { return true; }
    // Calls `then` on `context`'s thread, from its event loop, once the audio system
    // has answered (perhaps twice).
    virtual void whenAnswered(QObject*, std::function<void()>) {}
    // Lists that know of no server have no word on the streams.
    virtual StreamCheck checkStreams() { return {}; }
};

// The preferred format, or, when the default input does not support it, its nearest
// (with Qt's warning "Default format not supported - trying to use nearest").
QAudioFormat negotiateCaptureFormat(CaptureDeviceList& devices);

// The real list, from QMediaDevices (PulseAudio on Linux). The default input and
// the check come from the PulseAudio server itself: Qt 6.4 marks no source as the
// default and takes the first one instead, and its list is not asked again. Qt's
// audio engine is reached as capture/AudioSystem.h says: the first question waits
// for it at most kAudioSystemLimit.
std::unique_ptr<CaptureDeviceList> systemCaptureDevices();

}  // namespace sonoview
