/*
 * Puts questions to PulseAudio and waits for the answers, by driving libpulse's asynchronous
 * interface on the calling thread. Each function opens a PulseConnection and connects; those that
 * want more than a sign of life then start operations whose callbacks write into a local struct,
 * while complete() turns the main loop until the struct says done. The deadline is set once per
 * connection, so connecting and all queries of one call share it. The callbacks run on this same
 * thread while the loop is driven, so the structs need no lock.
 */
#include "capture/PulseServerQuery.h"

#include <QDeadlineTimer>
#include <QMap>

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>

#include <unistd.h>

#include <algorithm>

namespace sonoview {

namespace {

// One connection to the server, driven by a main loop of its own on the calling
// thread; every wait ends at the deadline.
class PulseConnection {
public:
    // The clock starts here, before the connection is made. If the loop or the context cannot be
    // created, the context stays null and connect() reports NoServer.
    explicit PulseConnection(std::chrono::milliseconds limit)
        : deadline_(limit), loop_(pa_mainloop_new())
    {
        if (loop_)
            context_ = pa_context_new(pa_mainloop_get_api(loop_), "Sonoview");
    }
    ~PulseConnection()
    {
        // The context goes first because it works through the loop's interface; the loop has to
        // outlive it.
        if (context_) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        if (loop_)
            pa_mainloop_free(loop_);
    }
    // A copy would release the same context and loop a second time.
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Connects without starting a server of its own.
    PulseAnswer connect()
    {
        if (!context_ || pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return PulseAnswer::NoServer;
        pa_context_state_t state = PA_CONTEXT_UNCONNECTED;
        // Connecting passes through several intermediate states as the loop runs. A failed or
        // terminated context ends the wait at once, so a refused connection gives NoServer without
        // using up the limit.
        const bool settled = runUntil([&] {
            state = pa_context_get_state(context_);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        });
        if (!settled)
            return PulseAnswer::NoAnswer;
        return state == PA_CONTEXT_READY ? PulseAnswer::Yes : PulseAnswer::NoServer;
    }

    // Runs the operation until its callback set `done`; false at the deadline.
    template <typename Done>
    bool complete(pa_operation* operation, Done done)
    {
        // libpulse returns null when it could not start the operation; there is then nothing to
        // wait for or release.
        if (!operation)
            return false;
        const bool finished = runUntil(done);
        // After a timeout the caller returns and its result struct leaves the stack. Cancelling
        // keeps a late reply from calling back into it. The reference is dropped in either case.
        if (!finished)
            pa_operation_cancel(operation);
        pa_operation_unref(operation);
        return finished;
    }

    pa_context* context() const { return context_; }

private:
    template <typename Condition>
    bool runUntil(Condition condition)
    {
        // The condition is tested before the deadline, so an answer that has already arrived
        // counts even if time has just run out.
        while (!condition()) {
            if (deadline_.hasExpired())
                return false;
            // One poll lasts at most 100 ms, after which the deadline is read again. The timeout
            // is in microseconds: 30 ms left gives 30000, 1500 ms left gives 100000. The floor of
            // 1 keeps a remainder rounded down to 0 from becoming a poll that does not wait.
            const qint64 ms = std::max<qint64>(1, deadline_.remainingTime());
            if (pa_mainloop_prepare(loop_, int(std::min<qint64>(ms, 100)) * 1000) < 0
                || pa_mainloop_poll(loop_) < 0 || pa_mainloop_dispatch(loop_) < 0)
                return false;
        }
        return true;
    }

    QDeadlineTimer deadline_;
    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
};

}  // namespace

PulseAnswer pulseHasSource(const QString& sourceName, std::chrono::milliseconds limit)
{
    PulseConnection connection(limit);
    if (const PulseAnswer connected = connection.connect(); connected != PulseAnswer::Yes)
        return connected;

    // When done is set but neither found nor missing is, the server reported some error other than
    // an unknown name.
    struct Lookup {
        bool done = false;
        bool found = false;
        bool missing = false;
    } lookup;
    const QByteArray name = sourceName.toUtf8();
    pa_operation* operation = pa_context_get_source_info_by_name(
        connection.context(), name.constData(),
        [](pa_context* context, const pa_source_info* info, int eol, void* data) {
            // A hit brings two calls, one with info and eol 0, then one with null info and a
            // positive eol. A failure brings a negative eol. Both ends have to set done, or the
            // wait would last until the deadline.
            auto* l = static_cast<Lookup*>(data);
            if (info)
                l->found = true;
            if (eol < 0)
                l->missing = pa_context_errno(context) == PA_ERR_NOENTITY;
            if (eol != 0)
                l->done = true;
        },
        &lookup);
    if (!connection.complete(operation, [&] { return lookup.done; }))
        return PulseAnswer::NoAnswer;
    if (lookup.found)
        return PulseAnswer::Yes;
    // Any other refusal leaves the question open; the caller treats it as no answer.
    return lookup.missing ? PulseAnswer::No : PulseAnswer::NoAnswer;
}

PulseAnswer pulseServerAnswers(std::chrono::milliseconds limit)
{
    PulseConnection connection(limit);
    // Gives Yes, NoServer or NoAnswer, but never No, since connect() does not return it.
    return connection.connect();
}

CaptureStreamSources pulseCaptureStreamSources(std::chrono::milliseconds limit)
{
    PulseConnection connection(limit);
    CaptureStreamSources result;
    result.answer = connection.connect();
    if (result.answer != PulseAnswer::Yes)
        return result;

    // The capture streams (source outputs) that this process opened, by the source
    // each records from; then the names of those sources.
    struct Streams {
        bool done = false;
        QList<uint32_t> sourceIndexes;
    } streams;
    // A source output carries only the index of its source, so the names take a second query over
    // the same connection.
    pa_operation* operation = pa_context_get_source_output_info_list(
        connection.context(),
        [](pa_context*, const pa_source_output_info* info, int eol, void* data) {
            auto* s = static_cast<Streams*>(data);
            if (info && info->proplist) {
                const char* pid = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
                // Properties are text, so the process id is compared in decimal digits. Streams
                // without that property are passed over.
                if (pid && QByteArray(pid) == QByteArray::number(qint64(::getpid())))
                    s->sourceIndexes.append(info->source);
            }
            if (eol != 0)
                s->done = true;
        },
        &streams);
    if (!connection.complete(operation, [&] { return streams.done; })) {
        result.answer = PulseAnswer::NoAnswer;
        return result;
    }

    struct Sources {
        bool done = false;
        QMap<uint32_t, QString> names;
    } sources;
    operation = pa_context_get_source_info_list(
        connection.context(),
        [](pa_context*, const pa_source_info* info, int eol, void* data) {
            auto* s = static_cast<Sources*>(data);
            if (info && info->name)
                s->names.insert(info->index, QString::fromUtf8(info->name));
            if (eol != 0)
                s->done = true;
        },
        &sources);
    if (!connection.complete(operation, [&] { return sources.done; })) {
        result.answer = PulseAnswer::NoAnswer;
        return result;
    }
    // One entry per stream: two streams on one source give its name twice. A source that vanished
    // between the two queries gives an empty name, so the stream still counts.
    for (const uint32_t index : streams.sourceIndexes)
        result.sources.append(sources.names.value(index));

    struct Server {
        bool done = false;
        quint32 cookie = 0;
    } server;
    operation = pa_context_get_server_info(
        connection.context(),
        [](pa_context*, const pa_server_info* info, void* data) {
            auto* s = static_cast<Server*>(data);
            // Unlike the lists above, this callback comes once and has no eol; null info means
            // failure. The cookie then stays 0, which StreamCheck describes as unknown.
            if (info)
                s->cookie = info->cookie;
            s->done = true;
        },
        &server);
    if (!connection.complete(operation, [&] { return server.done; })) {
        result.answer = PulseAnswer::NoAnswer;
        return result;
    }
    result.serverCookie = server.cookie;
    return result;
}

std::optional<QString> pulseDefaultSourceName(std::chrono::milliseconds limit)
{
    PulseConnection connection(limit);
    if (connection.connect() != PulseAnswer::Yes)
        return std::nullopt;

    struct Info {
        bool done = false;
        std::optional<QString> name;
    } info;
    pa_operation* operation = pa_context_get_server_info(
        connection.context(),
        [](pa_context*, const pa_server_info* server, void* data) {
            auto* i = static_cast<Info*>(data);
            // A missing or empty name leaves the optional unset, so callers need to test only one
            // thing.
            if (server && server->default_source_name && *server->default_source_name)
                i->name = QString::fromUtf8(server->default_source_name);
            i->done = true;
        },
        &info);
    if (!connection.complete(operation, [&] { return info.done; }))
        return std::nullopt;
    return info.name;
}

}  // namespace sonoview
