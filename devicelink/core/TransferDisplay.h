#pragma once
// How the transfer ring reaches the user: the long-transfer display (the
// connect window shown again with its progress bar), its messages and the
// processing of pending window messages. The connect window implements it;
// tests implement it with a recorder.
//
// Only the GUI thread touches windows. Every function here except
// PostToGuiThread is called on the GUI thread. The worker calls
// PostToGuiThread alone: the task (a bar position, the end of the display) must
// run later on the GUI thread, in the order posted (a Qt queued call does that).
#include <functional>
#include <string_view>

namespace devicelink {

class TransferDisplay {
public:
    virtual ~TransferDisplay() = default;

    // The connect window in front, its progress bar shown.
    virtual void ShowTransferWindow() = 0;
    virtual void SetTransferBarMaximum(int maximum) = 0;
    virtual void SetTransferBarPosition(int position) = 0;
    // System menu, minimise and maximise removed from the connect window for good.
    virtual void RemoveBorderIcons() = 0;
    // The end of the display: progress bar and connect window hidden.
    virtual void HideTransferWindow() = 0;

    // A message box with OK owned by the program ("Wait until transfer is over!").
    virtual void ShowMessage(std::string_view text, std::string_view caption) = 0;
    // A plain system message box without owner window ("Thread Creation Failed").
    virtual void ShowSystemMessage(std::string_view text, std::string_view caption) = 0;
    // A question with Yes and No, No the default button; true for Yes. A display
    // that asks nobody answers No.
    virtual bool AskYesNo(std::string_view, std::string_view) { return false; }
    // Handles the window messages that are waiting, then returns.
    virtual void ProcessPendingMessages() = 0;

    // Any thread: run `task` on the GUI thread later, in posting order.
    virtual void PostToGuiThread(std::function<void()> task) = 0;
};

// The display of a program part with no window attached (and of benchmarks): it shows
// nothing and asks nobody. Built over TransferDisplay or an interface derived from it;
// what becomes of posted tasks is left to the user.
template <class Display = TransferDisplay>
class SilentTransferDisplay : public Display {
public:
    void ShowTransferWindow() override {}
    void SetTransferBarMaximum(int) override {}
    void SetTransferBarPosition(int) override {}
    void RemoveBorderIcons() override {}
    void HideTransferWindow() override {}
    void ShowMessage(std::string_view, std::string_view) override {}
    void ShowSystemMessage(std::string_view, std::string_view) override {}
    void ProcessPendingMessages() override {}
};

} // namespace devicelink
