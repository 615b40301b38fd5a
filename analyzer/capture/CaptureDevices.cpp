/*
 * Chooses the input and the sample format for a capture and tells whether a chosen input still
 * exists. Facts come from two sides: QMediaDevices gives the device list and the capabilities,
 * while the PulseAudio server is asked for its default source, for one source by name and for the
 * running streams. The two sides meet in the device id, which has to equal the source name.
 * negotiateCaptureFormat joins the steps: default input, its capabilities, then the preferred
 * format or the nearest one. The format functions work on plain CaptureCapabilities values and so
 * need no real device.
 */
#include "capture/CaptureDevices.h"

#include "capture/AudioSystem.h"
#include "capture/PulseServerQuery.h"

#include <QMediaDevices>
#include <QtDebug>

#include <algorithm>

namespace sonoview {

QAudioFormat preferredCaptureFormat()
{
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

int preferredIndex(const QList<CaptureDevice>& devices)
{
    const QLatin1String usb("usb");
    // Runs backwards so that the last match wins: with USB devices at 0 and 2 of three, the result
    // is 2. An empty list starts at -1 and skips the loop.
    for (int i = int(devices.size()) - 1; i >= 0; --i) {
        if (devices[i].name.contains(usb, Qt::CaseInsensitive)
            || devices[i].id.contains(usb, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

CaptureCapabilities capabilitiesOf(const QAudioDevice& device)
{
    CaptureCapabilities c;
    // A null device keeps zero ranges and no formats, which supportsFormat refuses and
    // nearestFormat turns into an invalid format.
    if (device.isNull())
        return c;
    c.minimumSampleRate = device.minimumSampleRate();
    c.maximumSampleRate = device.maximumSampleRate();
    c.minimumChannelCount = device.minimumChannelCount();
    c.maximumChannelCount = device.maximumChannelCount();
    c.sampleFormats = device.supportedSampleFormats();
    return c;
}

bool supportsFormat(const CaptureCapabilities& device, const QAudioFormat& format)
{
    // Both ends of each range are inclusive, so a device with a maximum of 48000 Hz still accepts
    // 48000.
    return format.isValid() && format.sampleRate() >= device.minimumSampleRate
           && format.sampleRate() <= device.maximumSampleRate
           && format.channelCount() >= device.minimumChannelCount
           && format.channelCount() <= device.maximumChannelCount
           && device.sampleFormats.contains(format.sampleFormat());
}

qsizetype captureBufferBytes(const QAudioFormat& format)
{
    // For 48000 Hz, mono, 16-bit: 48000 * 2 bytes * 0.05 s = 4800 bytes.
    return format.isValid() ? format.bytesForDuration(kCaptureBufferMicroseconds) : 0;
}

QAudioFormat nearestFormat(const CaptureCapabilities& device, const QAudioFormat& wanted)
{
    // With a maximum of 0, the lower bound of 1 used below would exceed the upper one, which
    // std::clamp does not allow. Likewise first() needs a list that is not empty.
    if (device.sampleFormats.isEmpty() || device.maximumSampleRate <= 0
        || device.maximumChannelCount <= 0)
        return {};

    QAudioFormat nearest;
    // A wanted 48000 Hz on a device of 8000 to 44100 Hz becomes 44100. The floor of 1 keeps a
    // reported minimum of 0 from letting a rate of 0 through.
    nearest.setSampleRate(std::clamp(wanted.sampleRate(), std::max(1, device.minimumSampleRate),
                                     device.maximumSampleRate));
    nearest.setChannelCount(std::clamp(wanted.channelCount(),
                                       std::max(1, device.minimumChannelCount),
                                       device.maximumChannelCount));
    // This first entry stands only when the list holds neither the wanted format nor one of those
    // tried below.
    QAudioFormat::SampleFormat sampleFormat = device.sampleFormats.first();
    if (device.sampleFormats.contains(wanted.sampleFormat())) {
        sampleFormat = wanted.sampleFormat();
    } else {
        // The two formats for which maxAmplitudeFor is not 0 come first; Int32 and Float are taken
        // only when neither is offered.
        for (auto f : {QAudioFormat::Int16, QAudioFormat::UInt8, QAudioFormat::Int32,
                       QAudioFormat::Float}) {
            if (device.sampleFormats.contains(f)) {
                sampleFormat = f;
                break;
            }
        }
    }
    nearest.setSampleFormat(sampleFormat);
    return nearest;
}

QAudioFormat negotiateCaptureFormat(CaptureDeviceList& devices)
{
    const QAudioFormat preferred = preferredCaptureFormat();
    // With no default input the capabilities are empty, so nearestFormat below returns an invalid
    // format and the preferred one is kept.
    const CaptureCapabilities capabilities = devices.capabilities(devices.defaultInput());
    if (supportsFormat(capabilities, preferred))
        return preferred;
    qWarning() << "Default format not supported - trying to use nearest";
    // Without any input there is nothing to be near to: the preferred format stays for
    // an input that comes later (the audio server converts to it).
    const QAudioFormat nearest = nearestFormat(capabilities, preferred);
    return nearest.isValid() ? nearest : preferred;
}

namespace {

// A server that answers at all answers within milliseconds; this only keeps a
// hung one from holding the window at start-up.
constexpr std::chrono::milliseconds kDefaultSourceLimit{1000};

// Keeps no state of its own: every question goes to Qt or to the server again, so two calls can
// give different answers when devices change in between.
class SystemCaptureDevices final : public CaptureDeviceList {
    static CaptureDevice describe(const QAudioDevice& d)
    {
        // The id is decoded from UTF-8 here exactly as in defaultInput and check, so that ids from
        // this list can be compared with the server's names.
        return {d.description(), d, QString::fromUtf8(d.id())};
    }

public:
    CaptureDevice defaultInput() override
    {
        if (!reachAudioSystem())
            return {};
        // The server gives only a name, so the matching QAudioDevice is looked up in Qt's list.
        // Without a name, or when Qt does not list that source, Qt's own default is used.
        if (const std::optional<QString> name = pulseDefaultSourceName(kDefaultSourceLimit)) {
            for (const QAudioDevice& d : QMediaDevices::audioInputs()) {
                if (QString::fromUtf8(d.id()) == *name)
                    return describe(d);
            }
        }
        return describe(QMediaDevices::defaultAudioInput());
    }
    QList<CaptureDevice> inputs() override
    {
        QList<CaptureDevice> list;
        if (!reachAudioSystem())
            return list;
        for (const QAudioDevice& d : QMediaDevices::audioInputs())
            list.append(describe(d));
        return list;
    }
    CaptureCapabilities capabilities(const CaptureDevice& device) override
    {
        return capabilitiesOf(device.device);
    }
    InputCheck check(const CaptureDevice& device) override
    {
        if (!audioSystemReached())
            return InputCheck::NoAnswer;
        // A null device has no source name to ask for, so it is sorted out before the query by
        // name.
        if (device.device.isNull())
            return checkWithoutDevice();
        switch (pulseHasSource(QString::fromUtf8(device.device.id()), kInputCheckLimit)) {
        case PulseAnswer::Yes:
            return InputCheck::Present;
        case PulseAnswer::No:
            return InputCheck::Gone;
        case PulseAnswer::NoServer:
            return InputCheck::NoAudioSystem;
        case PulseAnswer::NoAnswer:
            break;
        }
        return InputCheck::NoAnswer;
    }
    bool answered() override { return reachAudioSystem(); }
    bool waitForAnswer(std::chrono::milliseconds limit) override { return waitForAudioSystem(limit); }
    void whenAnswered(QObject* context, std::function<void()> then) override
    {
        whenAudioSystemReached(context, std::move(then));
    }
    StreamCheck checkStreams() override
    {
        const CaptureStreamSources streams = pulseCaptureStreamSources(kStreamCheckLimit);
        StreamCheck check;
        // Present here means only that the server answered. The ids count only in that case: a
        // query that times out late can leave ids filled in beside NoAnswer.
        check.server = toCheck(streams.answer);
        check.inputIds = streams.sources;
        check.serverRun = streams.serverCookie;
        return check;
    }

private:
    static InputCheck toCheck(PulseAnswer answer)
    {
        switch (answer) {
        // Even a No was sent by a server, and that is all this conversion asks about.
        case PulseAnswer::Yes:
        case PulseAnswer::No:
            return InputCheck::Present;
        case PulseAnswer::NoServer:
            return InputCheck::NoAudioSystem;
        case PulseAnswer::NoAnswer:
            break;
        }
        return InputCheck::NoAnswer;
    }
    // The window has no input of the system's (there was none when it was listed): the
    // server is asked whether it runs, and Qt whether it offers an input now. One
    // that does makes the chosen "no input" a gone one, to be chosen anew.
    static InputCheck checkWithoutDevice()
    {
        const InputCheck server = toCheck(pulseServerAnswers(kInputCheckLimit));
        if (server != InputCheck::Present)
            return server;
        // Reached only after the server has answered, so an empty list means that there is no
        // input, not that the server is absent.
        return QMediaDevices::audioInputs().isEmpty() ? InputCheck::NoInput : InputCheck::Gone;
    }
};

}  // namespace

std::unique_ptr<CaptureDeviceList> systemCaptureDevices()
{
    return std::make_unique<SystemCaptureDevices>();
}

}  // namespace sonoview
