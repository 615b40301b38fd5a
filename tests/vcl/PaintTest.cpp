// Drawing: canvas lines as GDI draws them, paint boxes, pictures, and window pictures.
#include "platform/vcl/Forms.h"
#include "platform/vcl/Screenshot.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testing/GuiTest.h"

#include <QTemporaryDir>

namespace {

using namespace vcl;

class Paint : public vcl::testing::GuiTest {
protected:
    // Without a border the form's picture is exactly 200 by 120, so pixel positions in the tests
    // are plain form coordinates. Black makes every drawn pixel stand out.
    Paint()
    {
        form.SetBorderStyle(bsNone);
        form.SetClientSize(200, 120);
        form.SetColor(clBlack);
    }
    // Returns the points that were drawn on, taking any pixel that is not fully transparent as
    // drawn. The scan goes row by row, so the result is sorted by y and then x.
    static std::vector<QPoint> Lit(const QImage& image)
    {
        std::vector<QPoint> lit;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) != 0)
                    lit.emplace_back(x, y);
        return lit;
    }
    TForm form{"MainPanel"};
};

// The start point is drawn, the end point is not. From 2,4 up to 2,1 the rows 4, 3 and 2 are lit
// and row 1 is not; a line from a point to itself draws nothing.
TEST_F(Paint, LineToLeavesOutItsEndPoint)
{
    struct Case {
        QPoint from, to;
        std::vector<QPoint> lit;
    };
    const Case cases[] = {
        {{0, 0}, {5, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {{2, 4}, {2, 1}, {{2, 2}, {2, 3}, {2, 4}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{1, 1}, {1, 1}, {}},
    };
    for (const Case& c : cases) {
        auto* box = new TPaintBox(&form);
        box->SetBounds(0, 0, 8, 8);
        box->Canvas().Pen().Color = clRed;
        box->Canvas().MoveTo(c.from.x(), c.from.y());
        box->Canvas().LineTo(c.to.x(), c.to.y());
        std::vector<QPoint> lit = Lit(box->Surface());
        // Both lists are sorted the same way, so a row of the table may name its points in any
        // order.
        std::sort(lit.begin(), lit.end(), [](QPoint a, QPoint b) { return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x()); });
        std::vector<QPoint> want = c.lit;
        std::sort(want.begin(), want.end(), [](QPoint a, QPoint b) { return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x()); });
        EXPECT_EQ(lit, want) << "line " << c.from.x() << "," << c.from.y() << " to " << c.to.x() << "," << c.to.y();
        // The pen still moves to the end point although that pixel is not drawn, so a following
        // LineTo would begin there.
        EXPECT_EQ(box->Canvas().PenPos(), c.to);
        // The line of length zero has no first pixel to look at.
        if (!lit.empty()) {
            EXPECT_EQ(box->Surface().pixelColor(lit.front()), QColor(255, 0, 0)) << "clRed is red";
        }
        delete box;
    }
}

TEST_F(Paint, LinesOutsideTheSurfaceAreClipped)
{
    // The level bar draws its line 0 just below its box.
    auto* bar = new TPaintBox(&form);
    // Integer division makes the height 82, so the rows are 0 to 81 and the line at y 82 falls
    // just outside.
    bar->SetBounds(150, 0, 10, 165 / 2);
    bar->Canvas().Pen().Color = clBlue;
    bar->Canvas().MoveTo(0, bar->Height());
    bar->Canvas().LineTo(bar->Width(), bar->Height());
    EXPECT_TRUE(Lit(bar->Surface()).empty());
}

// Drawing goes to a surface the box keeps, and showing the box copies that surface. Repaint clears
// it and then calls OnPaint, so only what the handler draws remains.
TEST_F(Paint, APaintBoxKeepsWhatWasDrawnUntilItIsRepaintedThroughOnPaint)
{
    auto* box = new TPaintBox(&form);
    box->SetBounds(10, 10, 50, 30);
    int paints = 0;
    box->Canvas().Pen().Color = clLime;
    box->Canvas().MoveTo(0, 0);
    box->Canvas().LineTo(50, 0);
    EXPECT_EQ(Lit(box->Surface()).size(), 50u) << "drawn outside a paint event, and kept";
    // Shown: what was drawn is on the window.
    const QImage before = GrabWidget(form);
    // The box sits at 10,10, so form pixel 12,10 is its own pixel 2,0 on the lime line.
    EXPECT_EQ(before.pixelColor(12, 10), QColor(0, 255, 0));

    box->OnPaint = [&](TObject*) {
        ++paints;
        box->Canvas().Pen().Color = clRed;
        box->Canvas().MoveTo(0, 5);
        box->Canvas().LineTo(3, 5);
    };
    box->Repaint();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(Lit(box->Surface()), (std::vector<QPoint>{{0, 5}, {1, 5}, {2, 5}})) << "a repaint starts from nothing";
    const QImage after = GrabWidget(form);
    EXPECT_EQ(after.pixelColor(12, 10), QColor(0, 0, 0)) << "the form's black shows through";
    // Form pixel 11,15 is the box's 1,5, the middle of the three red ones.
    EXPECT_EQ(after.pixelColor(11, 15), QColor(255, 0, 0));
}

TEST_F(Paint, PictureAssignmentAndAutoSize)
{
    QImage bitmap(123, 54, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(QColor(10, 20, 30));
    const TPicture logo(bitmap, "Logo");
    auto* image = new TImage(&form);
    image->SetBounds(30, 49, 10, 10);
    // Set before the picture is assigned, so the assignment itself has to change the size from 10
    // by 10 to 123 by 54.
    image->SetAutoSize(true);
    image->SetPicture(logo);
    EXPECT_EQ(image->Width(), 123);
    EXPECT_EQ(image->Height(), 54);
    EXPECT_TRUE(image->Picture().SameAs(logo));
    // SameAs compares identity and not content; copy() makes a separate bitmap with the same
    // pixels.
    EXPECT_FALSE(image->Picture().SameAs(TPicture(bitmap.copy(), "Logo"))) << "equal pixels are not the same bitmap";

    // Drawing on the control changes its own copy, never the source picture.
    image->Canvas().Pen().Color = clWhite;
    image->Canvas().MoveTo(0, 0);
    image->Canvas().LineTo(2, 0);
    EXPECT_EQ(image->Picture().Image().pixelColor(0, 0), QColor(255, 255, 255));
    EXPECT_EQ(logo.Image().pixelColor(0, 0), QColor(10, 20, 30));
}

// The dot is 2 wide in a box of 10, so (10 - 2) / 2 = 4 pixels are left before it. It covers 104
// to 105 across and 54 to 55 down; the pixels checked at 103,53 and 106,56 lie just outside its
// corners.
TEST_F(Paint, CentredPictureAndFormPng)
{
    QImage dot(2, 2, QImage::Format_ARGB32_Premultiplied);
    dot.fill(QColor(255, 255, 0));
    auto* image = new TImage(&form);
    image->SetBounds(100, 50, 10, 10);
    image->SetCenter(true);
    image->SetPicture(TPicture(dot, "Dot"));
    QTemporaryDir dir;
    const QString path = dir.filePath("form.png");
    ASSERT_TRUE(SaveWidgetPng(form, path));
    const QImage saved(path);
    ASSERT_EQ(saved.size(), QSize(200, 120));
    EXPECT_EQ(saved.pixelColor(104, 54), QColor(255, 255, 0));
    EXPECT_EQ(saved.pixelColor(103, 53), QColor(0, 0, 0));
    EXPECT_EQ(saved.pixelColor(106, 56), QColor(0, 0, 0));
}

TEST_F(Paint, ButtonsOnABlackFormKeepTheirFaceAndTextColour)
{
    // The connect window: black form, "Connect" in black on the platform's button face.
    auto* button = new TButton(&form, "Connect");
    button->SetBounds(16, 8, 134, 25);
    TFont font;
    font.Height = -12;
    font.Color = clBlack;
    button->SetFont(font);
    auto* check = new TCheckBox(&form, "Read DSP Setting");
    check->SetBounds(24, 94, 111, 17);
    TFont white = font;
    white.Color = clWhite;
    check->SetFont(white);
    const QImage shot = GrabWidget(form);
    // The point is 4 pixels in from the left edge, away from the centred caption, so it shows the
    // face and not black text.
    EXPECT_GT(shot.pixelColor(16 + 4, 8 + 12).lightness(), 128) << "the button face is light";
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(0, 0, 0));
    EXPECT_EQ(check->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    // White is meant for the caption only. On a light indicator a white tick could hardly be seen.
    EXPECT_NE(check->palette().color(QPalette::Text), QColor(255, 255, 255)) << "the tick keeps its colour";
    // This is the bottom row of the check box, 17 high from y 94, to the right below its text.
    EXPECT_EQ(shot.pixelColor(24 + 100, 94 + 16), QColor(0, 0, 0)) << "the check box shows the form's black";
}

// The hidden form gets no file. The slash in the other title becomes an underscore, because in a
// file name it would mean a folder. The list is sorted first, so the order of writing does not
// matter.
TEST_F(Paint, ShownWindowsAreSavedUnderTheirTitles)
{
    form.Show();
    TForm hidden("AlignPanel");
    TForm odd("Device Configuration / 2");
    odd.SetClientSize(50, 40);
    odd.Show();
    QTemporaryDir dir;
    QStringList written = SaveShownWindowsPng(dir.path());
    written.sort();
    EXPECT_EQ(written, (QStringList{dir.filePath("Device Configuration _ 2.png"), dir.filePath("MainPanel.png")}));
    EXPECT_EQ(QImage(dir.filePath("MainPanel.png")).size(), QSize(200, 120));
}

} // namespace
