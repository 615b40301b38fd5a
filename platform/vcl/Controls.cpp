/*
 * Carries VCL-style fonts, drawing calls and mouse events over to Qt widgets. A TCanvas owns no
 * image: when it draws, it asks its owner for the bitmap through target_ and afterwards reports
 * through changed_, which the owners here turn into a Qt update. Mouse events reach the form
 * first, for press tracking and caption dragging, then adjust the per-button state in held_,
 * ended_ and clickArmed_, and only then fire the user's handlers. Those handlers can re-enter this
 * code, for instance by opening a box, so state is settled before they run. Mouse routing needs a
 * current TApplication.
 */
#include "platform/vcl/Controls.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Input.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace vcl {

// ---------------------------------------------------------------- fonts

QFont ToQFont(const TFont& font)
{
    static const QStringList windowsSans = {"MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "Arial", "MS Shell Dlg",
                                            "MS Shell Dlg 2"};
    QFont q(windowsSans.contains(font.Name, Qt::CaseInsensitive) ? QStringLiteral("DejaVu Sans") : font.Name);
    // Height wins over Size. With the default Height of -11 the em is 11 pixels; a cell height of
    // 13 gives 13 / 1.164 = 11.17, so 11; a Size of 8 points gives 8 * 96 / 72 = 10.67, so 11.
    // When both are 0 no size is set and Qt's default stays.
    if (font.Height < 0)
        q.setPixelSize(-font.Height);
    else if (font.Height > 0)
        q.setPixelSize(std::max(1, int(std::lround(font.Height / 1.164)))); // cell height -> em
    else if (font.Size > 0)
        q.setPixelSize(std::max(1, int(std::lround(font.Size * 96.0 / 72.0))));
    q.setBold(font.Bold);
    q.setItalic(font.Italic);
    q.setUnderline(font.Underline);
    return q;
}

// ---------------------------------------------------------------- canvas

TCanvas::TCanvas(std::function<QImage&()> target, std::function<void()> changed)
    : target_(std::move(target)), changed_(std::move(changed))
{
}

void TCanvas::MoveTo(int x, int y)
{
    penPos_ = QPoint(x, y);
}

// Drops pixels outside the image. A null image has width and height 0, so it also passes through
// here without being touched.
void TCanvas::PlotPixel(QImage& image, int x, int y, QRgb rgb)
{
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
        image.setPixel(x, y, rgb);
}

void TCanvas::LineTo(int x, int y)
{
    QImage& image = target_();
    const QPoint from = penPos_;
    // The pen moves even when there is no image to draw on, so a following LineTo starts from the
    // right place.
    penPos_ = QPoint(x, y);
    if (image.isNull())
        return;
    if (pen_.Width <= 1) {
        // Bresenham from the start point up to, not including, the end point.
        const QRgb rgb = ToQColor(pen_.Color).rgba();
        int x0 = from.x(), y0 = from.y();
        const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
        const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
        int err = dx + dy;
        // err weighs the x steps against the y steps. From (0,0) to (3,1), dx is 3, dy is -1 and
        // err starts at 2; the loop plots (0,0), (1,0) and (2,1), then reaches (3,1) and stops
        // without plotting it. A line of zero length plots nothing.
        while (x0 != x || y0 != y) {
            PlotPixel(image, x0, y0, rgb);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    } else {
        // Wider lines are left to Qt; the flat cap keeps them from extending past their ends. The
        // painter is destroyed with this block, so it has let go of the image before changed_()
        // runs.
        QPainter painter(&image);
        painter.setPen(QPen(ToQColor(pen_.Color), pen_.Width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(from, penPos_);
    }
    changed_();
}

// An empty or inverted rectangle draws nothing and reports no change. Brush.Clear is not consulted
// here, unlike in Rectangle and TextOut.
void TCanvas::FillRect(int left, int top, int right, int bottom)
{
    QImage& image = target_();
    if (image.isNull() || right <= left || bottom <= top)
        return;
    QPainter painter(&image);
    painter.fillRect(QRect(left, top, right - left, bottom - top), ToQColor(brush_.Color));
    painter.end();
    changed_();
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    QImage& image = target_();
    if (image.isNull() || right <= left || bottom <= top)
        return;
    QPainter painter(&image);
    if (!brush_.Clear)
        painter.fillRect(QRect(left, top, right - left, bottom - top), ToQColor(brush_.Color));
    painter.setPen(QPen(ToQColor(pen_.Color), std::max(1, pen_.Width), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // Qt's outline reaches one pixel beyond the given width and height, hence the -1. With left 10
    // and right 20 the width passed is 9, and a one-pixel pen covers columns 10 to 19, keeping
    // right exclusive.
    painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    painter.end();
    changed_();
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    QImage& image = target_();
    if (image.isNull())
        return;
    QPainter painter(&image);
    const QFont qfont = ToQFont(font_);
    painter.setFont(qfont);
    const QFontMetrics metrics(qfont);
    const QRect box(x, y, metrics.horizontalAdvance(text), metrics.height());
    if (!brush_.Clear)
        painter.fillRect(box, ToQColor(brush_.Color));
    painter.setPen(ToQColor(font_.Color));
    // Callers give the top of the text, but Qt draws from the baseline, so the ascent is added.
    // The background box above starts at y itself.
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
    painter.end();
    changed_();
}

// Reading also goes through target_(), so it can make the owner create, resize or convert its
// image first.
TColor TCanvas::Pixel(int x, int y) const
{
    const QImage& image = target_();
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return -1; // CLR_INVALID
    return FromQColor(image.pixelColor(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor colour)
{
    QImage& image = target_();
    PlotPixel(image, x, y, ToQColor(colour).rgba());
    // Reported even when the point lay outside the image and nothing was changed.
    changed_();
}

void TCanvas::Draw(int x, int y, const QImage& source)
{
    QImage& image = target_();
    if (image.isNull() || source.isNull())
        return;
    QPainter painter(&image);
    painter.drawImage(QPoint(x, y), source);
    painter.end();
    changed_();
}

// ---------------------------------------------------------------- TControl

TControl::TControl(QWidget& self) : self_(self) {}

int TControl::Left() const { return self_.x(); }
int TControl::Top() const { return self_.y(); }
int TControl::Width() const { return self_.width(); }
int TControl::Height() const { return self_.height(); }
void TControl::SetLeft(int left) { self_.move(left, self_.y()); }
void TControl::SetTop(int top) { self_.move(self_.x(), top); }
void TControl::SetWidth(int width) { self_.resize(width, self_.height()); }
void TControl::SetHeight(int height) { self_.resize(self_.width(), height); }
void TControl::SetBounds(int left, int top, int width, int height) { self_.setGeometry(left, top, width, height); }
QRect TControl::BoundsRect() const { return self_.geometry(); }
// isHidden() tells whether this widget itself was hidden; isVisible() would also be false while a
// parent is hidden.
bool TControl::Visible() const { return !self_.isHidden(); }
void TControl::SetVisible(bool visible) { self_.setVisible(visible); }
bool TControl::Enabled() const { return self_.isEnabled(); }
void TControl::SetEnabled(bool enabled) { self_.setEnabled(enabled); }
void TControl::BringToFront() { self_.raise(); }
void TControl::SendToBack() { self_.lower(); }
void TControl::Repaint() { self_.repaint(); }
void TControl::Invalidate() { self_.update(); }
QPoint TControl::ClientToScreen(QPoint client) const { return self_.mapToGlobal(client); }
QPoint TControl::ScreenToClient(QPoint screen) const { return self_.mapFromGlobal(screen); }

void TControl::ApplyTextColour(TColor colour)
{
    // The caption colour only: check marks, radio dots and edit texts keep theirs, and push
    // buttons draw their text in the system colour, as the platform's did.
    if (TextRole() == QPalette::NoRole)
        return;
    QPalette palette = self_.palette();
    palette.setColor(TextRole(), ToQColor(colour));
    self_.setPalette(palette);
}

void TControl::SetFont(const TFont& font)
{
    font_ = font;
    self_.setFont(ToQFont(font));
    ApplyTextColour(font.Color);
}

void TControl::SetColor(TColor colour)
{
    color_ = colour;
    // Only the background: buttons on a black form keep the platform's button face.
    QPalette palette = self_.palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    self_.setPalette(palette);
    // Without this flag a child widget would not paint its Window colour, and the new palette
    // entry would have no visible effect.
    self_.setAutoFillBackground(true);
}

namespace {

// Null when the control's top-level window is not a TForm; the mouse routing then skips the form's
// part.
TForm* FormOf(QWidget& widget)
{
    return dynamic_cast<TForm*>(widget.window());
}

} // namespace

// Records the press before any handler runs, because a handler may open a box that ends the press
// through EndHeldPress, which acts only on buttons in held_. Buttons without a VCL counterpart are
// reported to the form but fire nothing. On a double click OnDblClick comes before OnMouseDown.
void TControl::RouteMousePress(QMouseEvent* event, bool doubleClick)
{
    event->accept();
    TApplication::Current().NoteCursorPos(event->globalPosition().toPoint());
    TForm* form = FormOf(self_);
    if (form)
        form->NoteMousePress(event->globalPosition().toPoint(), event->button(), *this);
    const auto button = MouseButtonFromQt(event->button());
    if (!button)
        return;
    held_ |= event->button();
    // A new press clears the mark left by an earlier ended one; otherwise its own release would be
    // taken for the late one and dropped.
    ended_ &= ~event->button();
    // The second press of a double click disarms the click, so its release fires OnMouseUp without
    // another OnClick.
    if (*button == mbLeft)
        clickArmed_ = !doubleClick;
    const TShiftState shift = ShiftStateFromQt(event->modifiers(), event->buttons(), doubleClick);
    const QPoint p = event->position().toPoint();
    if (doubleClick)
        Fire(OnDblClick, static_cast<TObject*>(this));
    Fire(OnMouseDown, static_cast<TObject*>(this), *button, shift, p.x(), p.y());
}

void TControl::RouteMouseMove(QMouseEvent* event)
{
    event->accept();
    TApplication::Current().NoteCursorPos(event->globalPosition().toPoint());
    TForm* form = FormOf(self_);
    // A move used up by the drag also disarms the click, so letting go after dragging does not
    // count as clicking the control.
    if (form && form->FollowCaptionDrag(event->globalPosition().toPoint(), event->buttons())) {
        clickArmed_ = false;
        return;
    }
    // A button held here that this move no longer carries was let go where the control
    // could not see it.
    EndHeldPress(held_ & ~event->buttons());
    const QPoint p = event->position().toPoint();
    Fire(OnMouseMove, static_cast<TObject*>(this), ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
}

// Settles the form's side first, then drops releases that belong to a caption drag or to a press
// already ended. For the rest OnClick comes before OnMouseUp.
void TControl::RouteMouseRelease(QMouseEvent* event)
{
    event->accept();
    TApplication::Current().NoteCursorPos(event->globalPosition().toPoint());
    TForm* form = FormOf(self_);
    if (form)
        form->NoteMouseRelease(event->button());
    if (form && form->EndCaptionDrag()) {
        clickArmed_ = false;
        return;
    }
    const auto button = MouseButtonFromQt(event->button());
    if (!button)
        return;
    // OnMouseUp has already fired for this press, so passing the late release on would deliver it
    // twice.
    if (ended_.testFlag(event->button())) {
        ended_ &= ~event->button(); // its press was ended already (EndHeldPress)
        return;
    }
    // Cleared before OnClick runs: if that handler opens a box, EndHeldPress finds this button no
    // longer held and does not fire a second OnMouseUp.
    held_ &= ~event->button();
    const QPoint p = event->position().toPoint();
    if (*button == mbLeft && clickArmed_) {
        clickArmed_ = false;
        // Qt keeps sending mouse events to the pressed widget while the button is down, so the
        // release can lie outside it; that cancels the click but not OnMouseUp.
        if (self_.rect().contains(p))
            Fire(OnClick, static_cast<TObject*>(this));
    }
    Fire(OnMouseUp, static_cast<TObject*>(this), *button, ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(),
         p.y());
}

// Only buttons still in held_ are ended, so repeated calls do nothing more. With left and right
// held, ending left leaves right in held_, puts left in ended_ and fires OnMouseUp for mbLeft with
// right still in the shift state. Both sets change before the handlers run, so a nested call
// cannot end the same press twice.
void TControl::EndHeldPress(Qt::MouseButtons buttons)
{
    buttons &= held_;
    if (!buttons)
        return;
    held_ &= ~buttons;
    ended_ |= buttons;
    if (buttons.testFlag(Qt::LeftButton))
        clickArmed_ = false;
    // There is no mouse event to take a position from, so the latest noted cursor position stands
    // in.
    const QPoint p = ScreenToClient(TApplication::Current().CursorPos());
    for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (buttons.testFlag(b))
            Fire(OnMouseUp, static_cast<TObject*>(this), *MouseButtonFromQt(b), ShiftStateFromQt(Qt::NoModifier, held_),
                 p.x(), p.y());
}

// ---------------------------------------------------------------- TImage

TImage::TImage(QWidget* parent)
    : MouseRouted<QWidget>(parent), canvas_([this]() -> QImage& { return CanvasImage(); }, [this] { update(); })
{
    setFocusPolicy(Qt::NoFocus);
    // Qt leaves a child hidden when it is added to a parent already on screen, so the control
    // shows itself.
    show();
}

void TImage::SetPicture(const TPicture& picture)
{
    // Drawing on the canvas gives the bitmap a new cache key, so assigning the original picture
    // again after drawing is not skipped and restores it.
    if (picture_.SameAs(picture))
        return;
    picture_ = picture;
    // An empty picture leaves the control at its current size.
    if (autoSize_ && !picture_.Empty())
        resize(picture_.Image().size());
    update();
}

void TImage::SetCenter(bool center)
{
    center_ = center;
    update();
}

void TImage::SetStretch(bool stretch)
{
    stretch_ = stretch;
    update();
}

void TImage::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    if (autoSize_ && !picture_.Empty())
        resize(picture_.Image().size());
}

// Returns a bitmap that can be painted on. The size is at least 1 by 1, since an image without
// area would be null again. Other formats are converted because QPainter cannot paint on indexed
// images and setPixel would take a colour there as a table index.
QImage& TImage::CanvasImage()
{
    QImage& image = picture_.Image();
    if (image.isNull()) {
        image = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
    } else if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_ARGB32 &&
               image.format() != QImage::Format_RGB32) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return image;
}

void TImage::paintEvent(QPaintEvent*)
{
    if (picture_.Empty())
        return;
    QPainter painter(this);
    const QImage& image = picture_.Image();
    // Stretch takes precedence over Center. Centred, a bitmap 40 wide in a control 100 wide starts
    // at x = 30; one 140 wide starts at -20 and loses 20 pixels on either side.
    if (stretch_)
        painter.drawImage(rect(), image);
    else if (center_)
        painter.drawImage(QPoint((width() - image.width()) / 2, (height() - image.height()) / 2), image);
    else
        painter.drawImage(QPoint(0, 0), image);
}

// ---------------------------------------------------------------- TLabel

TLabel::TLabel(QWidget* parent, const QString& caption) : MouseRouted<QLabel>(parent)
{
    // QLabel would otherwise detect markup in a caption and render it as rich text.
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    setText(caption);
    Fit();
    show();
}

// Has to follow whatever changes the size hint: the caption, the font or AutoSize itself. With
// AutoSize off the present size stays.
void TLabel::Fit()
{
    if (autoSize_)
        resize(sizeHint());
}

void TLabel::SetCaption(const QString& caption)
{
    if (caption == text())
        return;
    setText(caption);
    Fit();
}

void TLabel::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    Fit();
}

void TLabel::SetFont(const TFont& font)
{
    // The widget's font must be set first, because Fit measures the text with it.
    TControl::SetFont(font);
    Fit();
}

void TLabel::SetColor(TColor colour)
{
    TControl::SetColor(colour);
}

void TLabel::SetTransparent(bool transparent)
{
    // Only the filling is switched; the colour stays in the palette, so turning transparency off
    // again shows the last one set. A later SetColor makes the label opaque again.
    setAutoFillBackground(!transparent);
}

// ---------------------------------------------------------------- TPaintBox

TPaintBox::TPaintBox(QWidget* parent)
    : MouseRouted<QWidget>(parent),
      canvas_(
          [this]() -> QImage& {
              EnsureSurface();
              return surface_;
          },
              [this] {
                  // Drawing from within OnPaint asks for no update, since that would lead to
                  // another paint event, another OnPaint and so on without end. Drawing from
                  // elsewhere sets the flag so that the coming paint event shows it instead of
                  // clearing it.
                  if (!inPaint_) {
                      drawnOutsidePaint_ = true;
                      update();
                  }
              })
{
    setFocusPolicy(Qt::NoFocus);
    show();
}

void TPaintBox::resizeEvent(QResizeEvent*)
{
    EnsureSurface();
}

// Keeps the surface the size of the box and what was drawn at its place from the top-left. Going
// from 100x50 to 120x40 adds 20 transparent columns and cuts the bottom 10 rows. The minimum of 1
// by 1 keeps the surface from being null.
void TPaintBox::EnsureSurface()
{
    if (!surface_.isNull() && surface_.size() == QSize(std::max(1, width()), std::max(1, height())))
        return;
    QImage resized(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32_Premultiplied);
    resized.fill(Qt::transparent);
    if (!surface_.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(QPoint(0, 0), surface_);
    }
    surface_ = resized;
}

void TPaintBox::RunOnPaint()
{
    EnsureSurface();
    surface_.fill(Qt::transparent);
    inPaint_ = true;
    Fire(OnPaint, static_cast<TObject*>(this));
    // Reached even when the handler throws, because Fire runs it through Dispatch, which catches
    // the exception.
    inPaint_ = false;
}

void TPaintBox::Repaint()
{
    if (OnPaint) {
        RunOnPaint();
        drawnOutsidePaint_ = true; // already painted: the paint event only shows it
    }
    // Qt paints at once if the box is visible. If it is hidden nothing happens, and the flag waits
    // for the next paint event, which then shows this drawing without calling OnPaint again.
    repaint();
}

void TPaintBox::paintEvent(QPaintEvent*)
{
    if (!drawnOutsidePaint_ && OnPaint)
        RunOnPaint();
    // The flag spares the drawing for one paint event; the next one without new drawing clears the
    // surface and calls OnPaint, if assigned.
    drawnOutsidePaint_ = false;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), surface_);
}

} // namespace vcl
