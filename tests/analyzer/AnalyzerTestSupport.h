#pragma once

// What the analyzer's window tests share: the application object (offscreen), a
// capture-device list of our own and dialogs that a test answers.
#include "capture/AudioInput.h"
#include "capture/CaptureDevices.h"
#include "window/MainWindow.h"
#include "window/UserDialogs.h"

#include <QApplication>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

// LeakSanitizer's check, present only in a sanitizer build.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace sonoview::test {

// Ends a test process that used Qt's audio as Sonoview ends (leaveProcess): without
// the exit handlers, so without Qt's teardown of its audio engines, which PulseAudio
// may abort. LeakSanitizer's check, which those handlers would run, is run first:
// what the tests leave behind must stay reachable.
inline int leaveAsSonoviewDoes(int result)
{
    if (__lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check() != 0)
        result = 1;
    return leaveProcess(result);
}

inline QApplication& testApplication()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "analyzer_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's input devices must not be torn down by exit handlers.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Devices with the names (and, where given, the back-end ids) a test chooses; the
// default input supports what the test says.
class FakeCaptureDevices final : public CaptureDeviceList {
public:
    QStringList names;
    QStringList ids;  // by position; a device without one has an empty id
    CaptureCapabilities defaultCapabilities{8000, 192000, 1, 2,
                                            {QAudioFormat::UInt8, QAudioFormat::Int16,
                                             QAudioFormat::Int32, QAudioFormat::Float}};

    CaptureDevice defaultInput() override { return {QStringLiteral("default"), {}, {}}; }
    QList<CaptureDevice> inputs() override
    {
        QList<CaptureDevice> list;
        for (int i = 0; i < names.size(); ++i)
            list.append({names[i], {}, ids.value(i)});
        return list;
    }
    CaptureCapabilities capabilities(const CaptureDevice&) override { return defaultCapabilities; }
    InputCheck check(const CaptureDevice&) override { return InputCheck::Present; }
};

// Dialogs answered from a script; every question and message is recorded.
class ScriptedDialogs final : public UserDialogs {
public:
    struct Record {
        std::deque<QString> fileNames;  // answers to the file dialogs, in order
        std::deque<bool> answers;       // answers to the Yes/No questions
        QStringList fileDialogCaptions, fileDialogFilters, saveDialogSuffixes, messages, questions;
        QList<QUrl> openedUrls;
        std::function<void()> whileFileDialogIsOpen;  // runs inside every file dialog
    };
    explicit ScriptedDialogs(std::shared_ptr<Record> record) : r(std::move(record)) {}

    // Returns the scripted name as it stands: a real dialog would add the suffix.
    QString getSaveFileName(QWidget*, const QString& caption, const QString& filter,
                            const QString& defaultSuffix) override
    {
        r->saveDialogSuffixes.append(defaultSuffix);
        return nextName(caption, filter);
    }
    QString getOpenFileName(QWidget*, const QString& caption, const QString& filter) override
    {
        return nextName(caption, filter);
    }
    void showMessage(QWidget*, const QString& text) override { r->messages.append(text); }
    bool askYesNo(QWidget*, const QString& title, const QString& question) override
    {
        r->questions.append(title + QStringLiteral(": ") + question);
        if (r->answers.empty())
            return false;
        const bool yes = r->answers.front();
        r->answers.pop_front();
        return yes;
    }
    void openUrl(const QUrl& url) override { r->openedUrls.append(url); }

private:
    QString nextName(const QString& caption, const QString& filter)
    {
        if (r->whileFileDialogIsOpen)
            r->whileFileDialogIsOpen();
        r->fileDialogCaptions.append(caption);
        r->fileDialogFilters.append(filter);
        if (r->fileNames.empty())
            return {};
        const QString name = r->fileNames.front();
        r->fileNames.pop_front();
        return name;
    }
    std::shared_ptr<Record> r;
};

// Collects Qt's warnings while it lives.
class WarningRecorder {
public:
    WarningRecorder()
    {
        recorded().clear();
        previous_ = qInstallMessageHandler(&WarningRecorder::record);
    }
    ~WarningRecorder() { qInstallMessageHandler(previous_); }
    static QStringList& recorded()
    {
        static QStringList warnings;
        return warnings;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg)
            recorded().append(text);
    }
    QtMessageHandler previous_;
};

struct TestWindow {
    std::shared_ptr<ScriptedDialogs::Record> dialogs = std::make_shared<ScriptedDialogs::Record>();
    FakeCaptureDevices* devices = nullptr;
    std::unique_ptr<MainWindow> window;

    explicit TestWindow(const QStringList& deviceNames = {},
                        std::unique_ptr<FakeCaptureDevices> fake = std::make_unique<FakeCaptureDevices>())
    {
        testApplication();
        fake->names = deviceNames;
        devices = fake.get();
        AnalyzerServices services;
        services.devices = std::move(fake);
        services.dialogs = std::make_unique<ScriptedDialogs>(dialogs);
        window = std::make_unique<MainWindow>(nullptr, std::move(services));
    }
    MainWindow* operator->() const { return window.get(); }
    MainWindow& operator*() const { return *window; }
};

}  // namespace sonoview::test
