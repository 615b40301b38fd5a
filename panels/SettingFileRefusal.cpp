#include "panels/SettingFileRefusal.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Types.h"

namespace panels {

void TellSettingFileNotLoaded(const settingmodel::SettingFileLoadOutcome& outcome)
{
    vcl::Application().MessageBox(
        QStringLiteral("This file can not be loaded:\n") + QString::fromStdString(outcome.problem),
        QStringLiteral("Info"), vcl::MB_OK);
}

} // namespace panels
