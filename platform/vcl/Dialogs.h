#pragma once
// TOpenDialog and TSaveDialog: Filter in the VCL form "text|patterns|...", FilterIndex
// counted from 1 and read back after Execute (the filter the user ended with), FileName
// preset before and the chosen path after. Execute goes through the application's
// DialogProvider.
#include "platform/vcl/DialogProvider.h"
#include "platform/vcl/Types.h"

namespace vcl {

// ShowMessage and MessageDlg, the other two box forms of the platform, over the same
// provider as Application().MessageBox. MessageDlg's caption names the kind of box
// ("Warning", "Error", "Information", "Confirm"); ShowMessage's is the application title.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : unsigned { mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3 };
using TMsgDlgButtons = unsigned;
// The modal results have the values of the MessageBox answers.
constexpr int mrNone = 0, mrOk = IDOK, mrCancel = IDCANCEL, mrYes = IDYES, mrNo = IDNO;

void ShowMessage(const QString& text);
int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);

class TFileDialog : public TObject {
public:
    QString Filter() const { return request_.filter; }
    void SetFilter(const QString& filter) { request_.filter = filter; }
    int FilterIndex() const { return request_.filterIndex; }
    void SetFilterIndex(int index) { request_.filterIndex = index; }
    QString FileName() const { return request_.fileName; }
    void SetFileName(const QString& name) { request_.fileName = name; }
    QString InitialDir() const { return request_.initialDir; }
    void SetInitialDir(const QString& dir) { request_.initialDir = dir; }
    QString Title() const { return request_.title; }
    void SetTitle(const QString& title) { request_.title = title; }
    QString DefaultExt() const { return request_.defaultExt; }
    void SetDefaultExt(const QString& ext) { request_.defaultExt = ext; }

    // Shows the dialog; true when the user chose a file.
    bool Execute();

protected:
    explicit TFileDialog(FileDialogKind kind) { request_.kind = kind; }

private:
    FileDialogRequest request_;
};

class TOpenDialog : public TFileDialog {
public:
    TOpenDialog() : TFileDialog(FileDialogKind::Open) {}
};

class TSaveDialog : public TFileDialog {
public:
    TSaveDialog() : TFileDialog(FileDialogKind::Save) {}
};

} // namespace vcl
