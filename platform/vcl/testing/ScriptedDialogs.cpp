/*
 * Answers dialogs from a script in place of a user. Boxes and file dialogs wait in one queue, so
 * their order relative to each other counts too. Each request is compared with the front entry
 * only: a match removes the entry and yields its answer, while a mismatch leaves it waiting, is
 * counted and is reported as a non-fatal failure, so the test runs on. The destructor reports
 * whatever is left.
 */
#include "platform/vcl/testing/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace vcl::testing {

namespace {

std::string Quote(const QString& s)
{
    // Line breaks are spelled out so that a quoted text stays on one line of the failure message.
    QString shown = s;
    shown.replace(QLatin1Char('\n'), QStringLiteral("\\n")).replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    shown.prepend(QLatin1Char('"')).append(QLatin1Char('"'));
    return shown.toStdString();
}

} // namespace

int CautiousAnswer(unsigned flags)
{
    // Icon and default-button bits are masked off first: 0x24, a Yes/No box with a question icon,
    // gives 4 and so IDNO.
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
    }
}

ScriptedDialogProvider::~ScriptedDialogProvider()
{
    for (const Expected& e : expected_)
        ADD_FAILURE() << (e.isBox ? "expected box never shown: text " + Quote(e.text) + ", caption " + Quote(e.caption)
                                  : "expected file dialog never shown: filter " + Quote(e.filter));
}

ScriptedDialogProvider& ScriptedDialogProvider::ExpectBox(const QString& text, const QString& caption, unsigned buttons,
                                                          int answer)
{
    Expected e;
    e.text = text;
    e.caption = caption;
    // Masked just as MessageBox masks its flags, so icon bits passed by a test do not spoil the
    // comparison.
    e.buttons = buttons & MB_TYPEMASK;
    e.answer = answer;
    expected_.push_back(e);
    return *this;
}

ScriptedDialogProvider& ScriptedDialogProvider::ExpectFileDialog(FileDialogKind kind, const QString& filter,
                                                                 std::optional<QString> path, int filterIndex)
{
    Expected e;
    e.isBox = false;
    e.kind = kind;
    e.filter = filter;
    e.path = std::move(path);
    e.filterIndex = filterIndex;
    expected_.push_back(e);
    return *this;
}

QString ScriptedDialogProvider::DescribeNext() const
{
    if (expected_.empty())
        return QStringLiteral("nothing");
    const Expected& e = expected_.front();
    return e.isBox ? QStringLiteral("box \"%1\" / \"%2\"").arg(e.text, e.caption)
                   : QStringLiteral("file dialog with filter \"%1\"").arg(e.filter);
}

int ScriptedDialogProvider::MessageBox(const QString& text, const QString& caption, unsigned flags)
{
    ShownBox shown{text, caption, flags, 0};
    if (!expected_.empty() && expected_.front().isBox && expected_.front().text == text &&
        expected_.front().caption == caption && expected_.front().buttons == (flags & MB_TYPEMASK)) {
        shown.answer = expected_.front().answer;
        expected_.pop_front();
    } else {
        ++unexpected_;
        shown.answer = CautiousAnswer(flags);
        // The front entry was not removed, so DescribeNext still names what the script was waiting
        // for.
        ADD_FAILURE() << "unexpected message box: text " << Quote(text) << ", caption " << Quote(caption)
                      << ", buttons " << (flags & MB_TYPEMASK) << "; expected " << Quote(DescribeNext());
    }
    boxes_.push_back(shown);
    return shown.answer;
}

bool ScriptedDialogProvider::ExecuteFileDialog(FileDialogRequest& request)
{
    // Recorded before any answer is written into it, so FileDialogs() shows the request as the
    // caller made it, without the chosen path.
    fileDialogs_.push_back(request);
    if (expected_.empty() || expected_.front().isBox || expected_.front().kind != request.kind ||
        expected_.front().filter != request.filter) {
        ++unexpected_;
        ADD_FAILURE() << "unexpected " << (request.kind == FileDialogKind::Open ? "open" : "save")
                      << " dialog: filter " << Quote(request.filter) << "; expected " << Quote(DescribeNext());
        return false;
    }
    // A copy, because pop_front destroys the entry while its path and filter index are still
    // needed.
    const Expected e = expected_.front();
    expected_.pop_front();
    // A scripted cancel: the expectation is met, nothing fails and the request stays unchanged.
    if (!e.path)
        return false;
    request.fileName = *e.path;
    // With 0 the caller keeps the filter index it came with.
    if (e.filterIndex > 0)
        request.filterIndex = e.filterIndex;
    return true;
}

} // namespace vcl::testing
