#pragma once
// The dialog provider of the tests. A test queues the boxes and file dialogs it expects,
// in order, with the answer for each; a box or dialog that comes unexpected, or differs
// from the next expectation, fails the test with its text and caption and gets the most
// cautious answer (Cancel where there is one, No on a Yes/No box, OK on an OK box; a file
// dialog is cancelled). Expectations still waiting when the provider goes away fail the
// test too.
#include "platform/vcl/DialogProvider.h"
#include "platform/vcl/Types.h"

#include <deque>
#include <optional>
#include <vector>

namespace vcl::testing {

struct ShownBox {
    QString text;
    QString caption;
    unsigned flags = 0;
    int answer = 0;
};

class ScriptedDialogProvider final : public DialogProvider {
public:
    ScriptedDialogProvider() = default;
    ~ScriptedDialogProvider() override;

    // The next box has exactly this text and caption and this button set (MB_OK,
    // MB_YESNO, ...; icon and default-button bits are not compared); answer it so.
    ScriptedDialogProvider& ExpectBox(const QString& text, const QString& caption, unsigned buttons, int answer);
    // The next file dialog is of this kind with this VCL filter; choose the path (and,
    // when filterIndex > 0, that filter) or, with no path, cancel it.
    ScriptedDialogProvider& ExpectFileDialog(FileDialogKind kind, const QString& filter, std::optional<QString> path,
                                             int filterIndex = 0);

    int MessageBox(const QString& text, const QString& caption, unsigned flags) override;
    bool ExecuteFileDialog(FileDialogRequest& request) override;

    // Everything shown so far, in order, expected or not.
    const std::vector<ShownBox>& Boxes() const { return boxes_; }
    const std::vector<FileDialogRequest>& FileDialogs() const { return fileDialogs_; }
    bool AllAnswered() const { return expected_.empty(); }
    int UnexpectedCount() const { return unexpected_; }
    // Drops what is still expected without failing (for a test that ends early on purpose).
    void Clear() { expected_.clear(); }

private:
    struct Expected {
        bool isBox = true;
        QString text;
        QString caption;
        unsigned buttons = 0;
        int answer = 0;
        FileDialogKind kind = FileDialogKind::Open;
        QString filter;
        std::optional<QString> path;
        int filterIndex = 0;
    };
    QString DescribeNext() const;

    std::deque<Expected> expected_;
    std::vector<ShownBox> boxes_;
    std::vector<FileDialogRequest> fileDialogs_;
    int unexpected_ = 0;
};

// The answer a box gets when nobody expected it.
int CautiousAnswer(unsigned flags);

} // namespace vcl::testing
