#include "platform/vcl/Forms.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Input.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace vcl {

TForm::TForm(const QString& caption)
    : MouseRouted<QWidget>(nullptr, Qt::Window), application_(&TApplication::Current())
{
    setWindowTitle(caption);
    setFocusPolicy(Qt::StrongFocus);
    application_->RegisterForm(*this);
    ApplyWindowFlags();
}

TForm::~TForm()
{
    if (application_)
        application_->UnregisterForm(*this);
}

void TForm::ApplyWindowFlags()
{
    Qt::WindowFlags flags = Qt::Window;
    if (borderStyle_ == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        if (borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin)
            flags = Qt::Tool;
        flags |= Qt::CustomizeWindowHint;
        // Without the system menu Windows keeps the caption and shows no button at all.
        // X11 window managers may keep their buttons whatever the hints ask (openbox keeps
        // minimise and close): the one request they all honour is a frame without a title
        // bar, which takes its buttons with it.
        if (borderIcons_ & biSystemMenu) {
            flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            // A dialog frame has no minimise or maximise button.
            if (borderStyle_ != bsDialog) {
                if (borderIcons_ & biMinimize)
                    flags |= Qt::WindowMinimizeButtonHint;
                if (borderIcons_ & biMaximize)
                    flags |= Qt::WindowMaximizeButtonHint;
            }
        }
    }
    const bool wasVisible = isVisible();
    setWindowFlags(flags); // hides a shown window
    if (wasVisible)
        show();
    fixedSize_ = borderStyle_ != bsSizeable && borderStyle_ != bsSizeToolWin;
    if (fixedSize_)
        setFixedSize(size());
    else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TForm::SetBorderStyle(TBorderStyle style)
{
    borderStyle_ = style;
    ApplyWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons icons)
{
    borderIcons_ = icons;
    ApplyWindowFlags();
}

void TForm::SetClientSize(int width, int height)
{
    if (fixedSize_)
        setFixedSize(width, height);
    else
        resize(width, height);
}

void TForm::SetColor(TColor colour)
{
    TControl::SetColor(colour);
}

void TForm::SetVisible(bool visible)
{
    if (visible) {
        const bool wasHidden = !isVisible();
        show();
        if (wasHidden) {
            opening_ = true;
            PlaceInsideAvailableArea();
            FollowWindowManagerPlacement(kPlacementLooks);
        }
        if (wasHidden)
            Fire(OnShow, static_cast<TObject*>(this));
        if (application_)
            application_->ActivateForm(*this);
        return;
    }
    if (!isVisible())
        return;
    dragging_ = false;
    opening_ = false;
    hide();
    Fire(OnHide, static_cast<TObject*>(this));
    if (application_)
        application_->FormHidden(*this);
}

void TForm::BringToFront()
{
    SetVisible(true);
}

void TForm::Close()
{
    QWidget::close();
}

bool TForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && application_)
        application_->FormGotFocus(*this, true);
    // The mouse goes to another window now: a press in progress here gets no release.
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::WindowBlocked)
        EndMousePress();
    // The window manager places and frames a window after it is shown.
    if (opening_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        PlaceInsideAvailableArea();
    return QWidget::event(event);
}

void TForm::closeEvent(QCloseEvent* event)
{
    // The form hides itself (SetVisible) so that OnHide and the activation rule run.
    event->ignore();
    bool canClose = true;
    Fire(OnCloseQuery, static_cast<TObject*>(this), canClose);
    if (!canClose)
        return;
    TCloseAction action = caHide;
    Fire(OnClose, static_cast<TObject*>(this), action);
    if (action == caNone)
        return;
    if (application_ && application_->MainForm() == this)
        application_->Terminate();
    if (action == caMinimize)
        showMinimized();
    else
        SetVisible(false);
}

QRect TForm::AvailableArea() const
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

namespace {

// The top-left that puts a box of this size inside the area (at its left or top edge
// when the box is the larger).
QPoint InsideArea(QPoint topLeft, QSize size, const QRect& area)
{
    const int x = size.width() >= area.width() ? area.left()
                                               : std::clamp(topLeft.x(), area.left(), area.right() + 1 - size.width());
    const int y = size.height() >= area.height() ? area.top()
                                                 : std::clamp(topLeft.y(), area.top(), area.bottom() + 1 - size.height());
    return {x, y};
}

} // namespace

void TForm::PlaceInsideAvailableArea()
{
    const QRect area = AvailableArea();
    if (area.isEmpty() || !isVisible())
        return;
    const QRect frame = frameGeometry();
    const QPoint inside = InsideArea(frame.topLeft(), frame.size(), area);
    if (inside != frame.topLeft())
        move(inside); // a window's pos() is its frame's
}

void TForm::FollowWindowManagerPlacement(int looks)
{
    // The frame's size comes from the window manager with no event of its own: the
    // placement is looked at again for a short while after the show.
    QTimer::singleShot(kPlacementLookMs, this, [this, looks] {
        if (!opening_ || looks <= 1)
            return;
        PlaceInsideAvailableArea();
        FollowWindowManagerPlacement(looks - 1);
    });
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    opening_ = false;
    const TShiftState shift = ShiftStateFromQt(event->modifiers());
    WORD key = VirtualKeyFromEvent(*event);
    if (key != 0)
        Fire(OnKeyDown, static_cast<TObject*>(this), key, shift);
    const QString text = event->text();
    if (text.size() == 1 && text[0].unicode() < 0x100) {
        char c = char(text[0].toLatin1());
        Fire(OnKeyPress, static_cast<TObject*>(this), c);
    }
}

void TForm::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
    // The window system repeats a held key as release/press pairs; the platform sent one
    // release at the end.
    if (event->isAutoRepeat())
        return;
    WORD key = VirtualKeyFromEvent(*event);
    if (key != 0)
        Fire(OnKeyUp, static_cast<TObject*>(this), key, ShiftStateFromQt(event->modifiers()));
}

void TForm::StartCaptionDrag()
{
    if (!leftHeld_)
        return;
    dragging_ = true;
    dragStartGlobal_ = lastPressGlobal_;
    dragStartPos_ = pos();
}

void TForm::EndMousePress()
{
    dragging_ = false;
    leftHeld_ = false;
    if (pressedWidget_)
        pressedControl_->EndHeldPress();
}

void TForm::NoteMousePress(QPoint globalPos, Qt::MouseButton button, TControl& control)
{
    lastPressGlobal_ = globalPos;
    opening_ = false;
    pressedWidget_ = &control.Widget();
    pressedControl_ = &control;
    if (button == Qt::LeftButton)
        leftHeld_ = true;
}

void TForm::NoteMouseRelease(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        leftHeld_ = false;
}

bool TForm::FollowCaptionDrag(QPoint globalPos, Qt::MouseButtons buttons)
{
    if (!dragging_)
        return false;
    if (!buttons.testFlag(Qt::LeftButton)) {
        dragging_ = false; // the release went elsewhere (a box opened meanwhile)
        return true;
    }
    // The top strip stays inside the available area: a form dragged off the top or the
    // bottom would take its minimise and close buttons out of reach.
    QPoint to = dragStartPos_ + (globalPos - dragStartGlobal_);
    const QRect area = AvailableArea();
    if (!area.isEmpty())
        to.setY(InsideArea(to, QSize(width(), kReachableTopStrip), area).y());
    move(to);
    return true;
}

bool TForm::EndCaptionDrag()
{
    if (!dragging_)
        return false;
    dragging_ = false;
    return true;
}

} // namespace vcl
