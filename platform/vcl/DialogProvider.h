#pragma once
// Every message box and file dialog of the programs goes through one DialogProvider:
// plain Qt dialogs in the programs (QtDialogProvider), a script in the tests
// (vcl::testing::ScriptedDialogProvider).
#include <QString>
#include <QStringList>

namespace vcl {

// One filter of a file dialog: what the user reads and the patterns it lets through.
struct FileFilter {
    QString description;
    QStringList patterns;
    bool operator==(const FileFilter&) const = default;
};

// A VCL filter string "text|patterns|text|patterns..." split into its filters; patterns
// inside one entry are separated by ';'. A trailing text without patterns is dropped.
QList<FileFilter> ParseVclFilter(const QString& vclFilter);

// A Qt name filter for one filter: the description as the user reads it, then in
// parentheses the patterns made case-insensitive (Windows matched "*.vqp" against
// "SETUP.VQP"; a file copied from there keeps its upper-case name) and "*.*" as "*".
// Show it with QFileDialog::HideNameFilterDetails so that only the description is seen.
QString QtNameFilter(const FileFilter& filter);
QStringList QtNameFilters(const QString& vclFilter);

// "*.vqp" -> "*.[vV][qQ][pP]"; "*.*" -> "*".
QString CaseInsensitiveGlob(const QString& pattern);

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;            // empty: the platform's "Open"/"Save As"
    QString filter;           // VCL filter string
    int filterIndex = 1;      // 1-based, as VCL counts; read back after the dialog
    QString fileName;         // preset; the chosen path afterwards
    QString initialDir;
    QString defaultExt;       // without the dot; appended by the dialog when the name has none
};

class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    // A modal box with the text, the caption and the MB_ button set, icon and default
    // button in flags; returns IDOK, IDCANCEL, IDYES, IDNO...
    virtual int MessageBox(const QString& text, const QString& caption, unsigned flags) = 0;
    // A modal file dialog; true when the user chose a file, with request.fileName and
    // request.filterIndex set to the choice. On false the request is unchanged.
    virtual bool ExecuteFileDialog(FileDialogRequest& request) = 0;
};

// QMessageBox and the non-native QFileDialog, application-modal. None of the dialogs
// asks before overwriting (the platform's dialogs did not either). A box's Escape key
// acts as Windows did: Cancel where there is one, OK on an OK box, nothing on Yes/No.
class QtDialogProvider final : public DialogProvider {
public:
    int MessageBox(const QString& text, const QString& caption, unsigned flags) override;
    bool ExecuteFileDialog(FileDialogRequest& request) override;
};

// Text as a Qt box shows it: the "\n\r" line ends of the original texts become "\n".
QString DisplayText(const QString& text);

} // namespace vcl
