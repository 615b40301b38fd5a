#pragma once
// TForm: a top-level window as VCL has it.
//
// - BorderStyle bsNone is a borderless window; bsDialog and bsSingle have a fixed frame;
//   BorderIcons choose the system menu (and with it the close button), minimise and
//   maximise buttons; a framed form without the system menu has no title bar, so that
//   no window manager shows buttons on it. SetClientSize fixes the size for every style
//   but bsSizeable.
// - Show brings the form to the front and makes it the active form; Hide hides it, and
//   when it was the active form the form active before it becomes active again.
// - OnActivate fires when the form becomes the active form of the program coming from
//   another of its forms (or from none): not when a message box or file dialog closes,
//   not when the program gets the focus back from another program.
// - Close (and the window's own close button) asks OnCloseQuery, then OnClose with the
//   default action caHide; caNone keeps the window open. Closing the main form (the
//   first one created) with any other action ends the program (Application().Terminate).
//   caFree is treated as caHide: the program's windows live as long as the program.
// - OnKeyDown (repeats while the key is held), OnKeyPress (the character), OnKeyUp (once
//   at the release; the window system's auto-repeat releases are dropped).
// - A press on the form's own background gives the mouse events of TControl; the form
//   follows the mouse after StartCaptionDrag (see there).
// - Every form opens inside the available area of its screen (the screen less the
//   desktop's panels), frame included, also where the window manager would have placed
//   it partly outside; a caption drag keeps the form's top strip (where a borderless
//   form has its own minimise and close buttons) inside that area too.
#include "platform/vcl/Controls.h"

#include <QPointer>
#include <QWidget>

namespace vcl {

class TForm : public MouseRouted<QWidget> {
public:
    TNotifyEvent OnActivate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

    explicit TForm(const QString& caption = {});
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    void SetClientSize(int width, int height);
    void SetColor(TColor colour) override;

    void SetVisible(bool visible) override;
    // Shows the form, brings it to the front and makes it the active form.
    void BringToFront();
    // Asks to close the form (OnCloseQuery, OnClose), as the close button does.
    void Close();

    // Makes the window follow the mouse from the press being handled until the left
    // button is released, as the platform's drag by the caption did for a borderless
    // window. Call it from an OnMouseDown handler. The moves and the release of that
    // press reach no handler, and no OnClick follows. Unlike the platform's drag this
    // returns at once: the handler must do nothing after the call that expects the drag
    // to be over. A press whose left button is already up again (its release was handled
    // while the press handler processed messages) starts no drag, as the platform's move
    // loop ended at once.
    void StartCaptionDrag();
    bool Dragging() const { return dragging_; }
    // Height of the top strip that a caption drag keeps inside the available area.
    static constexpr int kReachableTopStrip = 25;

    // Ends the press in progress on the form or one of its controls as its release would
    // (OnMouseUp, no OnClick) and any window drag: the release will not come here. Done
    // when a box or dialog of the program opens, when the form is blocked by a modal
    // window and when it loses activation.
    void EndMousePress();

    // Used by the controls' mouse routing.
    void NoteMousePress(QPoint globalPos, Qt::MouseButton button, TControl& control);
    void NoteMouseRelease(Qt::MouseButton button);
    bool FollowCaptionDrag(QPoint globalPos, Qt::MouseButtons buttons);
    bool EndCaptionDrag();
    // The application is going away before the form.
    void DetachFromApplication() { application_ = nullptr; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void ApplyWindowFlags();
    QRect AvailableArea() const;
    // Moves the form (its frame) inside the available area, as far as it fits.
    void PlaceInsideAvailableArea();
    void FollowWindowManagerPlacement(int looks);
    static constexpr int kPlacementLooks = 20;
    static constexpr int kPlacementLookMs = 50;

    class TApplication* application_;
    TBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    bool fixedSize_ = false;
    bool dragging_ = false;
    // From the show until the user first works in the form: the window manager's
    // placement (which may come after the show) is brought inside the available area.
    bool opening_ = false;
    bool leftHeld_ = false;
    QPoint lastPressGlobal_;
    // The control that got the latest press (it may go away before its release).
    QPointer<QWidget> pressedWidget_;
    TControl* pressedControl_ = nullptr;
    QPoint dragStartGlobal_;
    QPoint dragStartPos_;
};

} // namespace vcl
