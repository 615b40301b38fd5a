/*
 * Turns Windows-style requests for boxes and file dialogs into Qt dialogs, and the user's choice
 * back into the values callers expect. For a box, the flags pick the icon, the ordered buttons and
 * the default, and the button clicked is then looked up to find its answer. For a file dialog, the
 * filter string is split and rewritten for Qt, and the chosen filter is mapped back by position to
 * a 1-based index. Both calls block until the dialog closes.
 */
#include "platform/vcl/DialogProvider.h"

#include "platform/vcl/Types.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

namespace vcl {

QList<FileFilter> ParseVclFilter(const QString& vclFilter)
{
    QList<FileFilter> filters;
    const QStringList parts = vclFilter.split(QLatin1Char('|'));
    // Steps by pairs: "A|*.a;*.b|B" gives one filter with two patterns, and an empty string, which
    // splits into a single part, gives none.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FileFilter filter;
        filter.description = parts[i];
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            if (!trimmed.isEmpty())
                filter.patterns << trimmed;
        }
        // Added even when no pattern is left, so that positions still match the filter index
        // callers count by.
        filters << filter;
    }
    return filters;
}

QString CaseInsensitiveGlob(const QString& pattern)
{
    if (pattern == QLatin1String("*.*"))
        return QStringLiteral("*");
    QString glob;
    for (const QChar c : pattern) {
        // Digits, signs and letters without a case pair are copied as they are: "*.v1" becomes
        // "*.[vV]1".
        if (c.isLetter() && c.toLower() != c.toUpper())
            glob += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            glob += c;
    }
    return glob;
}

QString QtNameFilter(const FileFilter& filter)
{
    QStringList globs;
    for (const QString& pattern : filter.patterns)
        globs << CaseInsensitiveGlob(pattern);
    if (globs.isEmpty())
        globs << QStringLiteral("*");
    return filter.description + QStringLiteral(" (") + globs.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QStringList QtNameFilters(const QString& vclFilter)
{
    QStringList names;
    for (const FileFilter& filter : ParseVclFilter(vclFilter))
        names << QtNameFilter(filter);
    return names;
}

QString DisplayText(const QString& text)
{
    QString shown = text;
    // "\r\n\r\n" becomes "\r\n\n" here and "\n\n" in the next step, so two line ends stay two.
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

namespace {

QMessageBox::Icon IconOf(unsigned flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct ButtonSet {
    QList<std::pair<QMessageBox::StandardButton, int>> buttons; // in Windows order, with the answer
    int escapeAnswer;                                            // 0: Escape does nothing
};

ButtonSet ButtonsOf(unsigned flags)
{
    using B = QMessageBox;
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{{B::Ok, IDOK}, {B::Cancel, IDCANCEL}}, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {{{B::Abort, IDABORT}, {B::Retry, IDRETRY}, {B::Ignore, IDIGNORE}}, 0};
    case MB_YESNOCANCEL: return {{{B::Yes, IDYES}, {B::No, IDNO}, {B::Cancel, IDCANCEL}}, IDCANCEL};
    case MB_YESNO: return {{{B::Yes, IDYES}, {B::No, IDNO}}, 0};
    case MB_RETRYCANCEL: return {{{B::Retry, IDRETRY}, {B::Cancel, IDCANCEL}}, IDCANCEL};
    default: return {{{B::Ok, IDOK}}, IDOK};
    }
}

// A box whose Escape key and close button can be switched off, as on a Windows Yes/No box.
class PlatformBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool escapeCloses = true;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Needed for Yes/No and Abort/Retry/Ignore: when no escape button is set QMessageBox picks
        // one itself, such as No, and Escape would press it.
        if (!escapeCloses && event->key() == Qt::Key_Escape)
            return;
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        // Refuses only a close that comes from the window system before a button was clicked; a
        // close made by the program itself goes through.
        if (!escapeCloses && clickedButton() == nullptr && !QCoreApplication::closingDown() && event->spontaneous()) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

} // namespace

int QtDialogProvider::MessageBox(const QString& text, const QString& caption, unsigned flags)
{
    // A box without a caption has an empty title bar, as on Windows; Qt would show the
    // program's name in an empty title.
    PlatformBox box(IconOf(flags), caption.isEmpty() ? QStringLiteral(" ") : caption, DisplayText(text));
    box.setWindowModality(Qt::ApplicationModal);
    // Left to itself Qt guesses the format, and a text that looks like HTML would lose its tags.
    box.setTextFormat(Qt::PlainText);
    const ButtonSet set = ButtonsOf(flags);
    // Keeps the order of the set, because Qt may arrange the buttons differently on screen and the
    // default index counts in this order.
    QList<std::pair<QAbstractButton*, int>> made;
    for (const auto& [standard, answer] : set.buttons)
        made << std::make_pair(static_cast<QAbstractButton*>(box.addButton(standard)), answer);
    const int defaultIndex = int((flags & MB_DEFMASK) >> 8);
    // 0x100 in the flags gives index 1, No on a Yes/No box; an index past the last button, such as
    // 2 on OK/Cancel, falls back to the first.
    box.setDefaultButton(static_cast<QPushButton*>(made[defaultIndex < made.size() ? defaultIndex : 0].first));
    for (const auto& [button, answer] : made)
        if (answer == set.escapeAnswer)
            box.setEscapeButton(button);
    box.escapeCloses = set.escapeAnswer != 0;
    box.exec();
    for (const auto& [button, answer] : made)
        if (box.clickedButton() == button)
            return answer;
    // The box was closed without a button (the program is ending): the most cautious answer.
    return set.escapeAnswer != 0 ? set.escapeAnswer : made.back().second;
}

bool QtDialogProvider::ExecuteFileDialog(FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialDir);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                      QFileDialog::HideNameFilterDetails);
    const bool save = request.kind == FileDialogKind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt);
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // Index 0 becomes 1, and 9 with three filters becomes 3. The list must not be empty here,
        // or the upper bound would lie below the lower.
        const int index = std::clamp(request.filterIndex, 1, int(filters.size()));
        dialog.selectNameFilter(filters[index - 1]);
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // First write to the request, so the return above leaves it as it came. The file modes set
    // earlier allow a single file, hence the first entry is enough.
    request.fileName = dialog.selectedFiles().constFirst();
    if (!filters.isEmpty()) {
        // With the details hidden the dialog names the chosen filter by its description.
        const QList<FileFilter> parsed = ParseVclFilter(request.filter);
        const QString chosen = dialog.selectedNameFilter();
        // Both lists come from the same string through the same parser, so i means the same filter
        // in each. A name that matches nothing leaves filterIndex as it was.
        for (qsizetype i = 0; i < filters.size(); ++i)
            if (chosen == filters[i] || chosen == parsed[i].description.trimmed())
                request.filterIndex = int(i) + 1;
    }
    return true;
}

} // namespace vcl
