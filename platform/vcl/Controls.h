#pragma once
// The common part of every control (TControl) and the graphic controls the panels are
// made of: TImage with its TPicture, TLabel, TPaintBox, and the TCanvas they draw on.
//
// Mouse events of graphic controls and forms follow VCL: every press, move and release
// is the control's own (it never passes to the parent below it); OnMouseDown on a press
// (a double click's second press too, with ssDouble), OnMouseMove on every move (also
// with no button held), OnClick on a left release inside the control that got the left
// press (not after a double click, not for the right button), then OnMouseUp. While the
// form is being dragged (TForm::StartCaptionDrag) neither moves nor the release nor a
// click reach the handlers.
//
// A press whose release never comes to the control (a modal box opened and took the
// mouse, the window lost activation, the button was let go over another window) ends
// as a release would: OnMouseUp, without OnClick. It ends when its form is told
// (TForm::EndMousePress: a box opens, the form is deactivated or blocked), or at the
// latest with the next move that comes without the button held.
#include "platform/vcl/Types.h"

#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <functional>

class QMouseEvent;

namespace vcl {

// A font as VCL describes it. Height < 0 is the em height in pixels, > 0 the cell
// height; Size (points) is used when Height is 0. "MS Sans Serif" and "Tahoma" are shown
// in DejaVu Sans.
struct TFont {
    QString Name = QStringLiteral("MS Sans Serif");
    int Height = -11;
    int Size = 0;
    TColor Color = clWindowText;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};
QFont ToQFont(const TFont& font);

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

struct TBrush {
    TColor Color = clWhite;
    bool Clear = false; // bsClear: shapes are not filled, text has no background
};

// Drawing on an image (a picture's bitmap or a paint box's surface). Coordinates are
// the control's client coordinates. LineTo leaves out its end point, as GDI does.
class TCanvas {
public:
    TCanvas(std::function<QImage&()> target, std::function<void()> changed);

    TPen& Pen() { return pen_; }
    TBrush& Brush() { return brush_; }
    TFont& Font() { return font_; }

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    QPoint PenPos() const { return penPos_; }
    // Left, top inclusive; right, bottom exclusive, as GDI's rectangles.
    void FillRect(int left, int top, int right, int bottom);
    void Rectangle(int left, int top, int right, int bottom);
    void TextOut(int x, int y, const QString& text);
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor colour);
    void Draw(int x, int y, const QImage& image);

private:
    void PlotPixel(QImage& image, int x, int y, QRgb rgb);

    std::function<QImage&()> target_;
    std::function<void()> changed_;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    QPoint penPos_;
};

// What every control has, windowed or graphic: place, size, visibility, font, colour
// and the mouse events.
class TControl : public TObject {
public:
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    void SetBounds(int left, int top, int width, int height);
    QRect BoundsRect() const;

    // The control's own Visible, not whether its parent is shown.
    bool Visible() const;
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const;
    void SetEnabled(bool enabled);
    void BringToFront();
    void SendToBack();
    // Draws the control now.
    virtual void Repaint();
    // Asks for a repaint with the next messages.
    void Invalidate();

    const TFont& Font() const { return font_; }
    virtual void SetFont(const TFont& font);
    TColor Color() const { return color_; }
    virtual void SetColor(TColor colour);

    // Screen and client coordinates.
    QPoint ClientToScreen(QPoint client) const;
    QPoint ScreenToClient(QPoint screen) const;

    // The component's name, which is the widget's Qt object name (tests and screenshots
    // find controls by it).
    QString Name() const { return self_.objectName(); }
    void SetName(const QString& name) { self_.setObjectName(name); }

    QWidget& Widget() { return self_; }
    const QWidget& Widget() const { return self_; }

    // The routing of the graphic controls' and forms' mouse events (see the top of this file).
    void RouteMousePress(QMouseEvent* event, bool doubleClick);
    void RouteMouseMove(QMouseEvent* event);
    void RouteMouseRelease(QMouseEvent* event);
    // Ends the press of these buttons (of those still held on this control) as their
    // release would, without OnClick.
    void EndHeldPress(Qt::MouseButtons buttons = Qt::AllButtons);

protected:
    explicit TControl(QWidget& self);
    void ApplyTextColour(TColor colour);
    // The palette role Font.Color sets: the caption (WindowText) unless a control says otherwise.
    virtual QPalette::ColorRole TextRole() const { return QPalette::WindowText; }

private:
    QWidget& self_;
    TFont font_;
    TColor color_ = clBtnFace;
    bool clickArmed_ = false;
    Qt::MouseButtons held_;  // pressed on this control, release not yet seen
    Qt::MouseButtons ended_; // ended by EndHeldPress: their late release is dropped
};

// A Qt widget class whose mouse events take the VCL routing of TControl: the base of the
// graphic controls and of TForm.
template <class QtBase>
class MouseRouted : public QtBase, public TControl {
protected:
    template <class... Args>
    explicit MouseRouted(Args&&... args) : QtBase(std::forward<Args>(args)...), TControl(static_cast<QWidget&>(*this))
    {
        this->setMouseTracking(true); // moves without a button held reach OnMouseMove too
    }
    void mousePressEvent(QMouseEvent* e) override { RouteMousePress(e, false); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { RouteMousePress(e, true); }
    void mouseMoveEvent(QMouseEvent* e) override { RouteMouseMove(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { RouteMouseRelease(e); }
};

// A bitmap with the name it was made under (the name lets tests tell pictures apart).
class TPicture {
public:
    TPicture() = default;
    TPicture(QImage image, QString name = {}) : image_(std::move(image)), name_(std::move(name)) {}
    const QImage& Image() const { return image_; }
    QImage& Image() { return image_; }
    const QString& Name() const { return name_; }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool Empty() const { return image_.isNull(); }
    // The same bitmap (not merely equal pixels) under the same name.
    bool SameAs(const TPicture& other) const
    {
        return image_.cacheKey() == other.image_.cacheKey() && name_ == other.name_;
    }

private:
    QImage image_;
    QString name_;
};

// A picture control: the bitmap at the top-left (clipped, or leaving the rest of the
// control uncovered), centred with Center, scaled with Stretch. Transparent parts of the
// bitmap show what lies beneath.
class TImage : public MouseRouted<QWidget> {
public:
    explicit TImage(QWidget* parent);

    const TPicture& Picture() const { return picture_; }
    // Assigns the bitmap; nothing happens when it is the one shown already.
    void SetPicture(const TPicture& picture);
    bool Center() const { return center_; }
    void SetCenter(bool center);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);
    // Sizes the control to its bitmap, now and at every assignment.
    void SetAutoSize(bool autoSize);
    // Drawing changes this control's own copy of the bitmap (an empty picture gets a
    // white bitmap of the control's size first).
    TCanvas& Canvas() { return canvas_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage& CanvasImage();

    TPicture picture_;
    bool center_ = false;
    bool stretch_ = false;
    bool autoSize_ = false;
    TCanvas canvas_;
};

// A text label; plain text (leading blanks are kept). AutoSize (on by default) keeps the
// control the size of its text. Transparent by default; SetColor fills it.
class TLabel : public MouseRouted<QLabel> {
public:
    explicit TLabel(QWidget* parent, const QString& caption = {});
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    void SetFont(const TFont& font) override;
    void SetColor(TColor colour) override;
    void SetTransparent(bool transparent);

private:
    void Fit();
    bool autoSize_ = true;
};

// A transparent surface to draw on. What is drawn on its Canvas stays until the box is
// repainted; a repaint (Repaint, or the window system's) clears it and calls OnPaint, as
// the platform's paint boxes did. A box without OnPaint keeps what was drawn.
class TPaintBox : public MouseRouted<QWidget> {
public:
    TNotifyEvent OnPaint;

    explicit TPaintBox(QWidget* parent);
    TCanvas& Canvas() { return canvas_; }
    void Repaint() override;
    // What the box shows now (for tests and screenshots).
    const QImage& Surface() const { return surface_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void RunOnPaint();
    void EnsureSurface();

    QImage surface_;
    TCanvas canvas_;
    bool drawnOutsidePaint_ = false;
    bool inPaint_ = false;
};

} // namespace vcl
