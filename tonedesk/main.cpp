// Tonedesk, the DSP tool: creates its eight windows, shows the connect window and
// runs the message loop.
#include "devicelink/DeviceLinkSession.h"
#include "devicelink/ConnectWindow.h"
#include "panels/PanelPlaceholders.h"
#include "platform/vcl/Application.h"
#include "tonedesk/Autotest.h"

#include <QApplication>

#include <cstring>
#include <exception>
#include <memory>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    vcl::TApplication app;
    app.SetTitle(QStringLiteral("Tonedesk"));
    try {
        devicelink::DeviceLinkSession session;
        devicelink::TForm1 form1(session); // the main form
        panels::TForm2 form2;
        panels::TForm5 form5;
        panels::TForm6 form6;
        panels::TForm7 form7;
        panels::TForm8 form8;
        panels::TForm3 form3;
        panels::TOpto opto;

        devicelink::SessionHooks& hooks = session.Hooks();
        hooks.ShowMainPanel = [&] { form2.BringToFront(); };
        hooks.ReadDspSettingTicked = [&] { return form1.CheckBox1->Checked(); };
        // Closing the main panel ends the program through the stop sequence.
        form2.OnClose = [&](vcl::TObject*, vcl::TCloseAction& action) {
            if (!session.CloseSession())
                action = vcl::caNone;
        };

        std::unique_ptr<tonedesk::AutotestConnect> autotest;
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], tonedesk::kAutotestConnectOption) == 0)
                autotest = std::make_unique<tonedesk::AutotestConnect>(session, form1, form2);
        }
        if (autotest)
            autotest->Start();

        form1.Show();
        app.Run();
        return autotest ? autotest->ExitCode() : 0;
    } catch (const std::exception& error) {
        app.ShowException(error);
        return 0;
    }
}
