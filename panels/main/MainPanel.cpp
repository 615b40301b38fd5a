/*
 * Sets up the main window's form: the constructor loads the pictures, wires the paint boxes,
 * timers and form events, and has the volume table built. The program-wide objects come later
 * through Attach, which must run before the panel is built because the build reads them. From then
 * on, activating the window refreshes the panel, unless a caller has suppressed that one
 * activation.
 */
#include "panels/main/MainPanel.h"

#include "panels/FormPictures.h"
#include "panels/pictures/PictureCatalog.h"
#include "platform/vcl/Application.h"

namespace panels {

namespace {

// A design-time picture component holding the panel's bitmap of that name; hidden until
// the builder places it or hands it to the kit.
vcl::TImage* MakePicture(TForm2& form, const char* name)
{
    vcl::TImage* image = MakeFormPicture(form, pictures::Form::Main, QString::fromLatin1(name));
    const QImage& bitmap = image->Picture().Image();
    image->SetBounds(0, 0, bitmap.width(), bitmap.height());
    return image;
}

} // namespace

// PICTURE turns the member's name into the bitmap's name, so renaming a member also changes the
// picture that is looked up. ClosePicture is spelled out because its bitmap is called "Close". Kit
// is declared after the paint boxes, so PaintBox2 is already set when Kit receives it.
TForm2::TForm2()
    : PanelForm(QStringLiteral("MainPanel")),
#define PICTURE(name) name(MakePicture(*this, #name))
      PICTURE(Panel), PICTURE(BassEQ), PICTURE(HighEQ), PICTURE(Parametrik), PICTURE(EQDisp),
      PICTURE(QFacDisplay), PICTURE(Degree), PICTURE(ChannelMask), PICTURE(KV20Logo), PICTURE(Corva),
      PICTURE(Kesh), PICTURE(Pelta), PICTURE(Copy_right), PICTURE(FineEQ), ClosePicture(MakePicture(*this, "Close")),
      PICTURE(ClosePressed), PICTURE(Line), PICTURE(LinePressed), PICTURE(Small), PICTURE(SmallPressed),
      PICTURE(Reset), PICTURE(ResetPressed), PICTURE(Save), PICTURE(SavePressed), PICTURE(Store),
      PICTURE(StorePressed), PICTURE(Name0), PICTURE(Name1), PICTURE(NamePressed), PICTURE(Channel0),
      PICTURE(Channel1), PICTURE(ChannelPressed), PICTURE(Link0), PICTURE(Link1), PICTURE(Configure),
      PICTURE(ConfigurePressed), PICTURE(Bypass0), PICTURE(Bypass1), PICTURE(BypassPressed), PICTURE(Mute0),
      PICTURE(Mute1), PICTURE(MutePressed), PICTURE(Distance0), PICTURE(Distance1), PICTURE(DistancePressed),
      PICTURE(Delay0), PICTURE(Delay1), PICTURE(DelayPressed), PICTURE(Overview0), PICTURE(OverviewPressed),
      PICTURE(SliderHorizontal), PICTURE(SliderHorizontalActive), PICTURE(SliderHorizontalOff),
      PICTURE(SliderVertical), PICTURE(SliderVerticalOff), PICTURE(SliderVerticalActive),
#undef PICTURE
      PaintBox1(new vcl::TPaintBox(this)), PaintBox2(new vcl::TPaintBox(this)),
      Kit(KitFormParts{*this, *Dummy, *DummyLabel, Timer1, Timer2, PaintBox2, false})
{
    PaintBox1->SetName(QStringLiteral("PaintBox1"));
    PaintBox2->SetName(QStringLiteral("PaintBox2"));
    PaintBox1->Hide();
    PaintBox2->Hide();
    // The hidden caption-font label and the curve take presses like any kit control.
    DummyLabel->OnClick = vcl::Bind(&Kit, &PanelWidgetKit::DummyClick);
    DummyLabel->OnMouseDown = vcl::Bind(&Kit, &PanelWidgetKit::DummyMouseDown);
    PaintBox1->OnMouseDown = vcl::Bind(&Kit, &PanelWidgetKit::DummyMouseDown);
    PaintBox1->OnMouseMove = vcl::Bind(&Kit, &PanelWidgetKit::DummyMouseMove);
    PaintBox1->OnPaint = vcl::Bind(this, &TForm2::PaintBox1Paint);

    Timer3.SetEnabled(false);
    Timer3.SetInterval(100);
    Timer3.SetOnTimer(vcl::Bind(this, &TForm2::Timer3Timer));
    Timer4.SetEnabled(false);
    Timer4.SetInterval(200);
    Timer4.SetOnTimer(vcl::Bind(this, &TForm2::Timer4Timer));
    // Unlike the other timers set up here, Timer5 is not switched off, so its handler can run
    // before the panel is attached or built.
    Timer5.SetInterval(100);
    Timer5.SetOnTimer(vcl::Bind(this, &TForm2::Timer5Timer));
    Timer6.SetEnabled(false);
    Timer6.SetInterval(500);

    OnActivate = vcl::Bind(this, &TForm2::FormActivate);
    OnKeyUp = vcl::Bind(this, &TForm2::FormKeyUp);
    FormCreate(this);
}

TForm2::~TForm2() = default;

void TForm2::Attach(settingmodel::SettingModel& model, settingmodel::DeviceConfiguration& configuration,
                    devicelink::MainPanelLink& link, settingmodel::DspSink& sink,
                    settingmodel::MemorySlots& memorySlots)
{
    // Only addresses are kept: the caller owns the five objects, and they must outlive the panel's
    // use of them.
    model_ = &model;
    configuration_ = &configuration;
    link_ = &link;
    sink_ = &sink;
    memorySlots_ = &memorySlots;
}

void TForm2::FormCreate(vcl::TObject*)
{
    // The borderless 1024 × 768 window itself is the panel form's; here only the table.
    Volume.BuildVolumeTable();
}

void TForm2::FormActivate(vcl::TObject*)
{
    // The flag is read and cleared before the test, so it covers exactly one activation, even one
    // that comes before the panel is built.
    const bool suppressed = suppressActivationRefresh_;
    suppressActivationRefresh_ = false;
    if (!suppressed && built_)
        RefreshMainPanel();
}

} // namespace panels
