#pragma once
// TOpenDialog and TSaveDialog: Filter in the VCL form "text|patterns|...", FilterIndex
// counted from 1 and read back after Execute (the filter the user ended with), FileName
// preset before and the chosen path after. Execute goes through the application's
// DialogProvider.
#include "platform/vcl/DialogProvider.h"
#include "platform/vcl/Types.h"

namespace vcl {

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
