#include "panels/main/AnalyzerLaunch.h"

#include "platform/win/Desktop.h"
#include "platform/win/ForeignWindows.h"

#include <QCoreApplication>

namespace panels {

QString AnalyzerProgramPath(const QString& toolFolder)
{
    return toolFolder + QStringLiteral("/Analyzer/Sonoview");
}

void LaunchAnalyzer(const QString& toolFolder)
{
    if (win::BringForeignWindowToForeground(kAnalyzerWindowTitle))
        return;
    // Whether it started is not looked at: a missing analyzer reports nothing.
    (void)win::StartProgram(AnalyzerProgramPath(toolFolder));
}

void LaunchAnalyzer()
{
    LaunchAnalyzer(QCoreApplication::applicationDirPath());
}

} // namespace panels
