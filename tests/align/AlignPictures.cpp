// Pictures of the align panel for a person to look at: the layouts of the sample
// descriptions (and the counts no sample has), with delays, phases and mutes set so the
// readouts show. Writes PNG files into the folder named by VELTRONA_ALIGN_PICTURES (the
// align_screenshots test runs it under Xvfb); without it there is nothing to do.
#include "AlignTestFixture.h"

#include "platform/vcl/Screenshot.h"

#include <QDir>

namespace {

using namespace aligntest;

class AlignPictures : public AlignTest {};

TEST_F(AlignPictures, OfEachLayout)
{
    const QString folder = qEnvironmentVariable("VELTRONA_ALIGN_PICTURES");
    if (folder.isEmpty())
        GTEST_SKIP() << "VELTRONA_ALIGN_PICTURES names no folder";
    QDir().mkpath(folder);
    const struct {
        const char* model;
        const char* file;
        DescriptionPatch patch;
        const char* picture;
        bool aboutBox;
    } cases[] = {
        {"KV20", "", {}, "kv20-six-rows", false},
        {"ORVEL", "", {}, "orvel-alternative-ninth-delay", false},
        {"KV62", "", {}, "kv62-four-rows", false},
        {"CORVA", "", {}, "corva-eight-rows-ninth-delay", false},
        {"PELTA", "", {}, "pelta-about-box", true},
        {"KV22", "", {}, "kv22-family2", false},
        {"KV20", "A6.ZEL", {5, -1}, "five-rows", false},
        {"TARN", "D6.ZEL", {7, -1}, "alternative-seven-rows", false},
        {"ORVEL", "B6.ZEL", {6, 0}, "alternative-six-rows", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        Connect(c.model, c.file, c.patch);
        panels::TForm5& panel = Panel();
        for (int row = 0; row < panel.RowCount(); ++row) {
            Model().MutableFields().delay[std::size_t(row)] = 37 * row;
            Model().MutableFields().phase[std::size_t(row)] = row % 2;
            Model().MutableFields().mute[std::size_t(row)] = row == 1 ? 1 : 0;
        }
        Model().MutableFields().delay[8] = 449;
        Model().SetDelayMode(std::string(c.model) == "CORVA" ? 1 : 0); // one in distance mode
        panel.Show();
        app->ActivateForm(panel);
        if (c.aboutBox)
            panel.ShowAboutBox(panel.BrandLogoButton(2));
        app->ProcessMessages();
        EXPECT_TRUE(vcl::SaveWidgetPng(panel, folder + "/" + c.picture + ".png"));
    }
}

} // namespace
