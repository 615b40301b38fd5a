/*
 * Sets up the bare window the panels are built on, with its fixed size and place and two hidden
 * helpers: an empty image and a label that holds the shared font.
 */
#include "panels/PanelForm.h"

#include "panels/LabelFaces.h"

namespace panels {

PanelForm::PanelForm(const QString& caption)
    : vcl::TForm(caption), Dummy(new vcl::TImage(this)), DummyLabel(new vcl::TLabel(this))
{
    SetBorderStyle(vcl::bsNone);
    SetClientSize(1024, 768);
    SetColor(vcl::clBlack);
    move(0, 0);

    Dummy->SetName(QStringLiteral("Dummy"));
    Dummy->SetBounds(0, 0, 0, 0);
    Dummy->Hide();
    DummyLabel->SetName(QStringLiteral("DummyLabel"));
    vcl::TFont labelFont;
    // The condensed cut, so that the captions fit their buttons.
    labelFont.Name = QString::fromLatin1(kRunTimeLabelFace);
    // White, to be readable on the black window.
    labelFont.Color = vcl::clWhite;
    DummyLabel->SetFont(labelFont);
    DummyLabel->Hide();
}

} // namespace panels
