#include "platform/vcl/Dialogs.h"

#include "platform/vcl/Application.h"

namespace vcl {

bool TFileDialog::Execute()
{
    FileDialogRequest request = request_;
    if (!TApplication::Current().Dialogs().ExecuteFileDialog(request))
        return false;
    request_.fileName = request.fileName;
    request_.filterIndex = request.filterIndex;
    return true;
}

} // namespace vcl
