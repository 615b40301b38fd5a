/*
 * Shows simple boxes and file dialogs by handing each request to the current application, after
 * turning message types and button bits into MessageBox flags.
 */
#include "platform/vcl/Dialogs.h"

#include "platform/vcl/Application.h"

namespace vcl {

void ShowMessage(const QString& text)
{
    TApplication& app = TApplication::Current();
    app.MessageBox(text, app.Title(), MB_OK);
}

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int)
{
    // Indexed by type, so both arrays must follow the order of TMsgDlgType.
    static const char* const captions[] = {"Warning", "Error", "Information", "Confirm", ""};
    static const unsigned icons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION, 0};
    unsigned set = MB_OK;
    if ((buttons & mbYes) && (buttons & mbNo))
        set = (buttons & mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
    else if (buttons & mbCancel)
        set = MB_OKCANCEL;
    QString caption = QString::fromLatin1(captions[type]);
    if (type == mtCustom)
        caption = TApplication::Current().Title();
    return TApplication::Current().MessageBox(text, caption, set | icons[type]);
}

bool TFileDialog::Execute()
{
    // The dialog works on a copy, and only the file name and filter index are taken back, after a
    // choice.
    FileDialogRequest request = request_;
    TApplication& app = TApplication::Current();
    app.EndMousePresses();
    // Held until return, so it covers the whole time the dialog is open.
    const TApplication::ModalScope modal(app);
    if (!app.Dialogs().ExecuteFileDialog(request))
        return false;
    request_.fileName = request.fileName;
    request_.filterIndex = request.filterIndex;
    return true;
}

} // namespace vcl
