#pragma once
// What the device link's start-up, handshake and stop sequence need from the
// connect window: message boxes, the demo model choice, hiding the window, ending
// the program, the failure question and the stop timer. The connect window
// implements it (it is also the long-transfer display); tests script it through
// the window.
#include "devicelink/core/TransferDisplay.h"

#include <optional>
#include <string_view>

namespace devicelink {

enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class BoxAnswer { Ok, Cancel, Yes, No };

class ConnectUi : public TransferDisplay {
public:
    // A message box owned by the program (GUI thread).
    virtual BoxAnswer MessageBox(std::string_view text, std::string_view caption, BoxButtons buttons) = 0;
    // Shows the demo model list and waits, handling window messages, for the user's
    // choice: its item index (-1 for text typed into the list), or nothing when the
    // program was told to end meanwhile.
    virtual std::optional<int> ChooseDemoModel() = 0;
    // The hand-over: the connect window steps back for the main panel.
    virtual void HideConnectWindow() = 0;
    // The message loop stops after the current message.
    virtual void EndProgram() = 0;
    // The communication-failure question (Yes/No), from any thread: asked on the GUI
    // thread, the caller waits for the answer. True for Yes. The GUI thread may take
    // a while to come to it (the stop sequence's wait): `stillWanted` is asked there
    // first, and when it says no, the question is not shown and the answer is No.
    virtual bool AskOnGuiThread(std::string_view text, std::string_view caption,
                                const std::function<bool()>& stillWanted) = 0;
    // Runs `task` on the GUI thread and waits for it (at once on the GUI thread).
    virtual void RunOnGuiThread(std::function<void()> task) = 0;
    // The stop timer (Timer4): the stop sequence 200 ms later (GUI thread).
    virtual void StartStopTimer() = 0;
    // Whether a box or dialog of the program is open: what runs now (a timer's tick,
    // a click) runs inside its loop, and it cannot return before that has returned.
    virtual bool BoxOpen() const = 0;
    // Runs `task` on the GUI thread once no box or dialog is open.
    virtual void RunWhenNoBoxIsOpen(std::function<void()> task) = 0;
};

// Nobody to ask (before the window is attached, after it has gone): every question
// gets the cautious answer, nothing is shown, GUI-thread tasks run at once.
class NullConnectUi final : public SilentTransferDisplay<ConnectUi> {
public:
    BoxAnswer MessageBox(std::string_view, std::string_view, BoxButtons buttons) override
    {
        return buttons == BoxButtons::Ok ? BoxAnswer::Ok : buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Cancel;
    }
    std::optional<int> ChooseDemoModel() override { return std::nullopt; }
    void HideConnectWindow() override {}
    void EndProgram() override {}
    bool AskOnGuiThread(std::string_view, std::string_view, const std::function<bool()>&) override { return false; }
    void RunOnGuiThread(std::function<void()> task) override { task(); }
    void StartStopTimer() override {}
    bool BoxOpen() const override { return false; }
    void RunWhenNoBoxIsOpen(std::function<void()> task) override { task(); }
    void PostToGuiThread(std::function<void()>) override {}
};

} // namespace devicelink
