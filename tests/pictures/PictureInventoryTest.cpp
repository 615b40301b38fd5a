// Every picture the panels use exists at exactly its size, and drawing is
// deterministic.
#include "panels/pictures/PictureCatalog.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace {

using panels::pictures::Form;
using panels::pictures::Picture;

// One picture the catalog must hold, with the size in pixels at which the panel places it.
struct Expected {
    Form form;
    const char* name;
    int width;
    int height;
};

// Sizes belong to a form and name together: SliderHorizontal is 18 × 22 on both the main and the
// align panel, but KV20Logo is 115 × 33 on one and 155 × 45 on the other. A form and name pair may
// appear only once, because the test names are built from it. A change of a picture's size in the
// catalog has to be made here too.
const Expected kInventory[] = {
    // Main panel.
    {Form::Main, "Panel", 1024, 768}, {Form::Main, "BassEQ", 274, 181}, {Form::Main, "HighEQ", 574, 181},
    {Form::Main, "Parametrik", 150, 195}, {Form::Main, "EQDisp", 790, 203}, {Form::Main, "QFacDisplay", 328, 27},
    {Form::Main, "Degree", 116, 24}, {Form::Main, "ChannelMask", 334, 77}, {Form::Main, "KV20Logo", 115, 33},
    {Form::Main, "Corva", 146, 39}, {Form::Main, "Kesh", 146, 39}, {Form::Main, "Pelta", 146, 39},
    {Form::Main, "Copy_right", 337, 171}, {Form::Main, "FineEQ", 138, 26},
    {Form::Main, "Close", 20, 21}, {Form::Main, "ClosePressed", 20, 21}, {Form::Main, "Line", 20, 21},
    {Form::Main, "LinePressed", 20, 21}, {Form::Main, "Small", 21, 21}, {Form::Main, "SmallPressed", 21, 21},
    {Form::Main, "Reset", 64, 28}, {Form::Main, "ResetPressed", 64, 28}, {Form::Main, "Save", 64, 28},
    {Form::Main, "SavePressed", 64, 28}, {Form::Main, "Store", 69, 28}, {Form::Main, "StorePressed", 69, 28},
    {Form::Main, "Name0", 152, 28}, {Form::Main, "Name1", 152, 28}, {Form::Main, "NamePressed", 152, 28},
    {Form::Main, "Channel0", 104, 28}, {Form::Main, "Channel1", 104, 28}, {Form::Main, "ChannelPressed", 104, 28},
    {Form::Main, "Link0", 20, 14}, {Form::Main, "Link1", 20, 14},
    {Form::Main, "Configure", 131, 46}, {Form::Main, "ConfigurePressed", 131, 46},
    {Form::Main, "Bypass0", 71, 25}, {Form::Main, "Bypass1", 71, 25}, {Form::Main, "BypassPressed", 71, 25},
    {Form::Main, "Mute0", 71, 23}, {Form::Main, "Mute1", 71, 23}, {Form::Main, "MutePressed", 71, 23},
    {Form::Main, "Distance0", 98, 24}, {Form::Main, "Distance1", 98, 24}, {Form::Main, "DistancePressed", 98, 24},
    {Form::Main, "Delay0", 98, 24}, {Form::Main, "Delay1", 98, 24}, {Form::Main, "DelayPressed", 98, 24},
    {Form::Main, "Overview0", 71, 25}, {Form::Main, "OverviewPressed", 71, 25},
    {Form::Main, "SliderHorizontal", 18, 22}, {Form::Main, "SliderHorizontalActive", 18, 22},
    {Form::Main, "SliderHorizontalOff", 18, 22}, {Form::Main, "SliderVertical", 23, 16},
    {Form::Main, "SliderVerticalOff", 23, 16}, {Form::Main, "SliderVerticalActive", 25, 18},
    {Form::Main, "SlopeTrack2", 145, 22}, {Form::Main, "SlopeTrack3", 145, 22}, {Form::Main, "SlopeTrack5", 145, 22},
    {Form::Main, "SlopeTrack7", 145, 22},
    // Align panel.
    {Form::Align, "Panel", 1024, 768}, {Form::Align, "KV20Logo", 155, 45},
    {Form::Align, "Line", 20, 21}, {Form::Align, "LinePressed", 20, 21}, {Form::Align, "Small", 21, 21},
    {Form::Align, "SmallPressed", 21, 21}, {Form::Align, "Close", 20, 21}, {Form::Align, "ClosePressed", 20, 21},
    {Form::Align, "DSPMenu", 147, 28}, {Form::Align, "DSPMenuPressed", 147, 28},
    {Form::Align, "Mute0", 71, 23}, {Form::Align, "Mute1", 71, 23}, {Form::Align, "MutePressed", 71, 23},
    {Form::Align, "Distance0", 98, 24}, {Form::Align, "Distance1", 98, 24}, {Form::Align, "DistancePressed", 98, 24},
    {Form::Align, "Delay0", 98, 24}, {Form::Align, "Delay1", 98, 24}, {Form::Align, "DelayPressed", 98, 24},
    {Form::Align, "SliderHorizontal", 18, 22}, {Form::Align, "SliderHorizontalActive", 18, 22},
    {Form::Align, "SliderHorizontalOff", 18, 22},
    {Form::Align, "BlockMask0", 340, 163}, {Form::Align, "BlockMask1", 340, 163}, {Form::Align, "BlockMask2", 340, 163},
    {Form::Align, "BlockMask4", 320, 163}, {Form::Align, "ChannelF", 300, 50}, {Form::Align, "ChannelG", 300, 50},
    {Form::Align, "Corva", 152, 46}, {Form::Align, "Kesh", 152, 46}, {Form::Align, "Pelta", 152, 46},
    {Form::Align, "Copy_right", 337, 171},
    // Configuration panel.
    {Form::Config, "Panel", 1024, 768}, {Form::Config, "InputKeys", 125, 30}, {Form::Config, "OutputKeys", 125, 30},
    {Form::Config, "Del2", 177, 140}, {Form::Config, "Del1", 800, 140},
    {Form::Config, "InputSel5", 178, 60}, {Form::Config, "InputSel6", 178, 60}, {Form::Config, "InputSel7", 178, 60},
    {Form::Config, "InputSel8", 178, 60}, {Form::Config, "OutputSel5", 776, 60}, {Form::Config, "OutputSel6", 776, 60},
    {Form::Config, "OutputSel7", 776, 60}, {Form::Config, "OutputSel8", 776, 60},
    {Form::Config, "OpticalL", 177, 28}, {Form::Config, "OpticalR", 177, 28},
    {Form::Config, "Line", 20, 21}, {Form::Config, "LinePressed", 20, 21}, {Form::Config, "Small", 21, 21},
    {Form::Config, "SmallPressed", 21, 21}, {Form::Config, "Close", 20, 21}, {Form::Config, "ClosePressed", 20, 21},
    {Form::Config, "Reset", 64, 28}, {Form::Config, "ResetPressed", 64, 28}, {Form::Config, "Save", 64, 28},
    {Form::Config, "SavePressed", 64, 28}, {Form::Config, "Store", 69, 28}, {Form::Config, "StorePressed", 69, 28},
    {Form::Config, "ConfigDSP", 131, 46}, {Form::Config, "ConfigDSPPressed", 131, 46},
    {Form::Config, "NikeOff", 29, 28}, {Form::Config, "Nike", 29, 28},
    {Form::Config, "Name0", 152, 28}, {Form::Config, "Name1", 152, 28}, {Form::Config, "NamePressed", 152, 28},
    {Form::Config, "Corva", 152, 46}, {Form::Config, "Kesh", 152, 46}, {Form::Config, "Pelta", 152, 46},
    {Form::Config, "Copy_right", 337, 171},
};

class PictureInventory : public ::testing::TestWithParam<Expected> {};

// The null check comes first and ends the test, so a picture that is absent is reported as such
// and not as one of size 0 × 0. The size must then match in both directions; a picture that is
// larger than its place fails as well as one that is smaller.
TEST_P(PictureInventory, ExistsAtExactlyItsSize)
{
    const Expected& e = GetParam();
    const QImage& picture = Picture(e.form, QString::fromLatin1(e.name));
    ASSERT_FALSE(picture.isNull()) << panels::pictures::FormName(e.form).toStdString() << " has no picture " << e.name;
    EXPECT_EQ(picture.size(), QSize(e.width, e.height))
        << panels::pictures::FormName(e.form).toStdString() << "." << e.name << " is " << picture.width() << "×"
        << picture.height() << ", the panel places it at " << e.width << "×" << e.height;
}

// The form's name comes first in the test name, which keeps pictures such as Close, present on all
// three forms, apart.
INSTANTIATE_TEST_SUITE_P(AllForms, PictureInventory, ::testing::ValuesIn(kInventory),
                         [](const ::testing::TestParamInfo<Expected>& param) {
                             return panels::pictures::FormName(param.param.form).toStdString() + "_" + param.param.name;
                         });

class PictureDrawing : public ::testing::TestWithParam<Form> {};

// Calls DrawFormPictures twice for the same form and compares the two sets of pictures byte for
// byte. Anything that varies between the calls, such as a random seed or memory that was never
// filled, shows up as a difference.
TEST_P(PictureDrawing, DrawingTwiceGivesTheSameBytes)
{
    const auto first = panels::pictures::DrawFormPictures(GetParam());
    const auto second = panels::pictures::DrawFormPictures(GetParam());
    // With equal counts, finding every name of the first set in the second proves that both hold
    // the same names. The second set is not walked on its own, so without this check a picture
    // found only there would go unnoticed.
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, image] : first) {
        // at() throws when the name is absent, which GoogleTest reports as a failure of this test.
        const QImage& again = second.at(name);
        // std::equal below takes no end for its second range and reads as many bytes there as the
        // first image has. Equal byte counts must therefore be certain before it runs, which is
        // why this is an ASSERT.
        ASSERT_EQ(image.sizeInBytes(), again.sizeInBytes()) << name.toStdString();
        // The comparison covers whole scan lines, including padding bytes if the format has them.
        // EXPECT lets the loop go on, so one run names every picture that differs.
        EXPECT_TRUE(std::equal(image.constBits(), image.constBits() + image.sizeInBytes(), again.constBits()))
            << name.toStdString() << " differs between two drawings (unseeded noise or uninitialised pixels?)";
    }
}

// One test per form, so a failure already tells whose drawing varies; a new form has to be added
// to this list to be covered.
INSTANTIATE_TEST_SUITE_P(AllForms, PictureDrawing, ::testing::Values(Form::Main, Form::Align, Form::Config),
                         [](const ::testing::TestParamInfo<Form>& param) {
                             return panels::pictures::FormName(param.param).toStdString();
                         });

} // namespace

// The pictures need a GUI application for their fonts; no display is needed, also
// when the tests are only listed.
int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while the application object is constructed, so the variable
    // must be set before that. A value already in the environment is kept, which lets a caller run
    // the tests on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Constructed before GoogleTest reads the arguments: Qt takes its own options out of argc and
    // argv and leaves the rest. The object lives until main returns, so fonts stay available to
    // every test.
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
