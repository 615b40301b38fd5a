#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// Questions put to the PulseAudio server itself, over a connection of our own that
// is opened for the question and closed after it. Every question has a time limit:
// a server that does not answer never holds the caller longer than that.
namespace sonoview {

enum class PulseAnswer {
    Yes,
    No,
    NoServer,  // nothing listens where the server should be
    NoAnswer,  // the server did not answer within the limit
};

// Whether the server has a source with this name (a source's name is the id of its
// QAudioDevice).
PulseAnswer pulseHasSource(const QString& sourceName, std::chrono::milliseconds limit);

// Whether a server answers at all.
PulseAnswer pulseServerAnswers(std::chrono::milliseconds limit);

// The sources that this process's capture streams record from, by name, as the
// server sees them now: empty when the process has no capture stream there.
struct CaptureStreamSources {
    PulseAnswer answer = PulseAnswer::NoAnswer;  // Yes when `sources` is the server's word
    QStringList sources;
    quint32 serverCookie = 0;  // the server's random mark of this run of it
};
CaptureStreamSources pulseCaptureStreamSources(std::chrono::milliseconds limit);

// The name of the server's default source; nothing when there is no server, it did
// not answer in time or it has no default source.
std::optional<QString> pulseDefaultSourceName(std::chrono::milliseconds limit);

}  // namespace sonoview
