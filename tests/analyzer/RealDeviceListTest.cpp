// The device list and the preferred device through a real PulseAudio server whose
// sources are named as on a laptop: a USB measurement microphone whose description
// is only its product name, a plain built-in input, and an input whose description
// says USB.
#include "AnalyzerTestSupport.h"
#include "support/audio/PrivatePulseServer.h"
#include "window/MainWindowForm.h"

#include <QAudioDevice>
#include <QComboBox>
#include <QMediaDevices>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace sonoview;
using namespace sonoview::test;

namespace {

struct Source {
    QString name;         // PulseAudio's source name, the device id
    QString description;  // what the device list shows
};

// Only the name holds "usb" here; the description does not, so choosing this source shows that the
// search covers the device id and not just the text in the list.
const Source usbInName{QStringLiteral("alsa_input.usb-Veltest_MeasureMic-00.mono-fallback"),
                       QStringLiteral("MeasureMic Mono")};
const Source plain{QStringLiteral("alsa_input.pci-0000_00_1b.0.analog-mono"),
                   QStringLiteral("Built-in Audio Analog Mono")};
// The reverse of usbInName: the name has no "usb", and the description has it in capitals.
// Together the two sources cover both places and both spellings.
const Source usbInDescription{QStringLiteral("alsa_input.pci-0000_00_14.0.line-in"),
                              QStringLiteral("Line In (USB Audio CODEC)")};

// True when every id in `sources` is listed and none in `absent` is. Other ids in the list do not
// matter, so the caller names what must be gone: ({}, all) waits for a removal. Qt learns of the
// server's changes with a delay, so the tests poll this instead of calling it once.
bool qtListsExactly(const std::vector<Source>& sources, const std::vector<Source>& absent)
{
    QStringList ids;
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
        ids.append(QString::fromUtf8(d.id()));
    for (const Source& s : sources) {
        if (!ids.contains(s.name))
            return false;
    }
    for (const Source& s : absent) {
        if (ids.contains(s.name))
            return false;
    }
    return true;
}

}  // namespace

// One server serves all tests of the suite and starts without capture sources. Each test adds the
// ones it needs and takes them away at its end, because whatever stays would appear in the next
// test's list.
class RealDeviceList : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new PrivatePulseServer;
        // A failed start is only recorded here; SetUp turns it into a failure of each test, with
        // the reason kept in `problem`.
        serverUp = server->startWithoutCapture(&problem);
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test uses a
        // server that is not up.
        ASSERT_TRUE(serverUp) << "PulseAudio could not be started, so the device list cannot be tested: "
                              << problem.toStdString();
        testApplication();
    }

    static inline PrivatePulseServer* server = nullptr;
    static inline bool serverUp = false;
    static inline QString problem;
};

TEST_F(RealDeviceList, TheLastSourceWhoseNameOrDescriptionSaysUsbIsPreferred)
{
    struct Case {
        const char* name;
        std::vector<Source> sources;  // in the order the server offers them
        const Source* preferred;      // none: the server's default source
    } cases[] = {
        {"the source name says usb, last", {usbInDescription, plain, usbInName}, &usbInName},
        {"the description says USB, last", {usbInName, plain, usbInDescription}, &usbInDescription},
        {"only a source name says usb", {plain, usbInName}, &usbInName},
        {"nothing says usb", {plain}, nullptr},
    };
    // Whatever a case added is among these three, so waiting until all of them are gone fits every
    // case.
    const std::vector<Source> all{usbInName, plain, usbInDescription};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order of adding matters: in the first two cases both USB sources are present, and
        // the one added last must win.
        for (const Source& s : c.sources) {
            QString addProblem;
            ASSERT_TRUE(server->addSource(s.name, s.description, &addProblem)) << addProblem.toStdString();
        }
        // The window chooses its device while it is constructed, so Qt's list has to be complete
        // before that. qWaitFor keeps the event loop running, which lets Qt take in the server's
        // notices.
        ASSERT_TRUE(QTest::qWaitFor([&] { return qtListsExactly(c.sources, {}); }, 5000))
            << "Qt does not list the server's sources";

        // Only the dialogs are replaced; the devices stay unset, so the window lists those of the
        // real audio system.
        AnalyzerServices services;
        services.dialogs = std::make_unique<ScriptedDialogs>(std::make_shared<ScriptedDialogs::Record>());
        MainWindow window(nullptr, std::move(services));
        QComboBox* combo = window.ui->comboDevice;

        // The list shows descriptions, never source names.
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown.append(combo->itemText(i));
        for (const Source& s : c.sources) {
            EXPECT_TRUE(shown.contains(s.description)) << shown.join(QLatin1Char(',')).toStdString();
            EXPECT_FALSE(shown.contains(s.name)) << shown.join(QLatin1Char(',')).toStdString();
        }
        if (c.preferred) {
            EXPECT_EQ(window.device.id.toStdString(), c.preferred->name.toStdString());
            EXPECT_EQ(window.device.device.id().toStdString(), c.preferred->name.toStdString());
            EXPECT_EQ(combo->currentText().toStdString(), c.preferred->description.toStdString());
        } else {
            // The expected name comes from the server itself. It must not be empty, or two empty
            // ids would compare as equal.
            const QString serverDefault = server->defaultSource();
            ASSERT_FALSE(serverDefault.isEmpty());
            EXPECT_EQ(window.device.device.id().toStdString(), serverDefault.toStdString());
            EXPECT_EQ(combo->currentData().value<CaptureDevice>().id.toStdString(), serverDefault.toStdString());
        }

        // The next case starts only when Qt has dropped these sources; a leftover USB source would
        // otherwise compete for the preference.
        server->removeAddedSources();
        ASSERT_TRUE(QTest::qWaitFor([&] { return qtListsExactly({}, all); }, 5000))
            << "Qt still lists removed sources";
    }
}

// Qt 6.4 reports no PulseAudio source as the default and takes the first one; the
// analyzer asks the server which source is its default. Each of two plain sources
// in turn is the server's default, so one of them is not Qt's first.
TEST_F(RealDeviceList, WithoutUsbTheServersDefaultSourceIsChosen)
{
    // Like `plain`, this source has no "usb" in its name or description, so only the server's
    // default can decide between them.
    const Source headset{QStringLiteral("alsa_input.pci-0000_00_1f.3.analog-stereo"),
                         QStringLiteral("Headset Microphone")};
    for (const Source& s : {plain, headset}) {
        QString addProblem;
        ASSERT_TRUE(server->addSource(s.name, s.description, &addProblem)) << addProblem.toStdString();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return qtListsExactly({plain, headset}, {}); }, 5000))
        << "Qt does not list the server's sources";
    for (const Source* chosen : {&plain, &headset}) {
        SCOPED_TRACE(chosen->name.toStdString());
        // Set before the window exists, since the choice is made in its constructor; each round
        // therefore builds a window of its own.
        ASSERT_TRUE(server->setDefaultSource(chosen->name));

        AnalyzerServices services;
        services.dialogs = std::make_unique<ScriptedDialogs>(std::make_shared<ScriptedDialogs::Record>());
        MainWindow window(nullptr, std::move(services));
        EXPECT_EQ(window.device.id.toStdString(), chosen->name.toStdString());
        EXPECT_EQ(window.device.device.id().toStdString(), chosen->name.toStdString());
        EXPECT_EQ(window.ui->comboDevice->currentText().toStdString(), chosen->description.toStdString())
            << "the list shows the input in use";
    }
    server->removeAddedSources();
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The test result becomes the process status without the normal teardown of Qt's audio engine,
    // which could abort the process after the tests have passed.
    return sonoview::test::leaveAsSonoviewDoes(RUN_ALL_TESTS());
}
