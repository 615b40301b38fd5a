// The configuration panel's rules without the window: channel letters, input and output
// role stepping on descriptions made for each case, and the routing cells' source list.
#include "panels/config/RoleNames.h"
#include "panels/config/RoleStepping.h"
#include "panels/config/RouteSourceList.h"
#include "settingmodel/DescriptionFile.h"
#include "settingmodel/OutputRoles.h"
#include "settingmodel/testing/RecordingDspSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace panels;
using settingmodel::DescriptionFields;

// One expected pair of texts for a layout and a zero-based position; an empty prefix or suffix
// means that side shows nothing.
struct Letters {
    int layout, position;
    const char* prefix;
    const char* suffix;
};

TEST(ChannelLetters, FollowTheLayout)
{
    // Layout 0 puts a bare letter in front, so position 7 gives "H". Layouts 1 and 2 put it behind
    // with a trailing space and leave lower positions blank. Layout 1 restarts its letters at
    // position 5 ("A ", then "C " at 7), while layout 2 keeps the letter of the position itself,
    // so 4 gives "E ".
    const Letters cases[] = {{0, 0, "A", ""}, {0, 7, "H", ""},   {1, 4, "", ""},   {1, 5, "", "A "},
                             {1, 7, "", "C "}, {2, 3, "", ""},   {2, 4, "", "E "}, {2, 7, "", "H "}};
    for (const Letters& c : cases) {
        EXPECT_EQ(ChannelLetterPrefix(c.layout, c.position), QString::fromLatin1(c.prefix))
            << "layout " << c.layout << " position " << c.position;
        EXPECT_EQ(ChannelLetterSuffix(c.layout, c.position), QString::fromLatin1(c.suffix))
            << "layout " << c.layout << " position " << c.position;
    }
}

TEST(RoleNames, AreTheTablesTextsAndNameAnUnknownRoleNotUsed)
{
    // The padding spaces are part of the expected text, so trimming or realigning a table entry
    // fails here.
    EXPECT_EQ(InputRoleName(21), "      Optical L    ");
    EXPECT_EQ(InputRoleName(20), "");
    EXPECT_EQ(OutputRoleName(24), "    LineOut Sub ");
    EXPECT_EQ(OutputRoleName(3), "    Front L Mid    ");
    // Indexes below and above the table both fall back to a Not_used text; the input and output
    // versions are padded differently.
    EXPECT_EQ(InputRoleName(-1), "      Not_used     ");
    EXPECT_EQ(InputRoleName(23), "      Not_used     ");
    EXPECT_EQ(OutputRoleName(27), "       Not_used    ");
}

struct InputStep {
    int32_t from;
    RoleStep step;
    int32_t to;
};

TEST(InputRoleStepping, CyclesThroughZeroTo19AndSkips20)
{
    // Roles 0 to 19 form a ring. A start outside it is not stepped by one but enters at an end:
    // Next gives 0 and Previous gives 19, so 22 goes back to 19 and not to 21.
    const InputStep cases[] = {
        {0, RoleStep::Next, 1},      {18, RoleStep::Next, 19},    {19, RoleStep::Next, 0},
        {0, RoleStep::Previous, 19}, {1, RoleStep::Previous, 0},  {10, RoleStep::Previous, 9},
        // roles no button offers (optical, damaged settings)
        {20, RoleStep::Next, 0},     {21, RoleStep::Next, 0},     {-3, RoleStep::Next, 0},
        {300, RoleStep::Previous, 19}, {22, RoleStep::Previous, 19},
    };
    for (const InputStep& c : cases)
        EXPECT_EQ(SteppedInputRole(c.from, c.step), c.to)
            << "from " << c.from << (c.step == RoleStep::Next ? " forward" : " back");
}

// A model on a description with the configuration flag whose channel 0 has the
// equaliser blocks and subwoofer capability of the case.
class SteppingModel {
public:
    // The checks here are EXPECT because the ASSERT macros return from the function, which a
    // constructor does not allow.
    SteppingModel(int family, const char* firmware, bool secondEqBlock, bool subwooferCapable)
    {
        DescriptionFields f = settingmodel::InitialDescriptionFields();
        f.configurationFlag = 1;
        f.deviceFamily = family;
        f.channelCount = 8;
        f.loopChannelCount = 8;
        f.mixerChannelCount = 8;
        for (int c = 0; c < 8; ++c) {
            // Each channel owns two neighbouring entries, 2c and 2c+1, with distinct values:
            // channel 1 gets 0x240 and 0x260 in entries 2 and 3.
            f.eqBlock[std::size_t(2 * c)] = {0x200u + uint32_t(c) * 0x40u, 0, {}};
            f.eqBlock[std::size_t(2 * c + 1)] = {0x220u + uint32_t(c) * 0x40u, 0, {}};
        }
        // Entry 1 is channel 0's second block. Clearing it gives the cases called "15 bands"; the
        // other channels keep both blocks.
        if (!secondEqBlock)
            f.eqBlock[1] = {};
        f.subwooferCapable[0] = subwooferCapable ? 1 : 0;
        const auto image = settingmodel::EncodeDescriptionFile(f);
        EXPECT_TRUE(description.LoadFromBytes(image.data(), image.size()).Loaded());
        // The model is created only once the description has been loaded from the encoded bytes.
        model = std::make_unique<settingmodel::SettingModel>(description, sink);
        model->SetFirmwareFileName(firmware);
    }

    // Members are destroyed in reverse order, so the model goes before the description and the
    // sink it was built with. Keep it declared last.
    settingmodel::DeviceDescription description;
    settingmodel::RecordingDspSink sink;
    std::unique_ptr<settingmodel::SettingModel> model;
};

struct OutputStep {
    const char* what;
    int family;
    const char* firmware;
    bool secondEqBlock, subwooferCapable;
    int32_t from;
    RoleStep step;
    // Empty means that no role fits, which differs from 0, the role Not_used.
    std::optional<int32_t> to;
};

TEST(OutputRoleStepping, KeepsToTheLayoutsRangeAndTheChannelsAbilities)
{
    const std::optional<int32_t> none;
    // With both blocks and no subwoofer the speaker range is 0 to 20, so 20 steps on to 0; a
    // subwoofer-capable channel goes on to 21 instead. With one block only 21 and 22 remain, and
    // only if the channel is capable; otherwise there is no result. A start outside the table
    // enters at an end that the channel can use, hence 99 back to 20.
    const OutputStep cases[] = {
        {"30 bands, no subwoofer: past Rear Fill to Not_used", 0, "LUMK.VQ1", true, false, 20, RoleStep::Next, 0},
        {"30 bands, subwoofer-capable: Rear Fill to Subwoofer 1", 0, "LUMK.VQ1", true, true, 20, RoleStep::Next, 21},
        {"30 bands, no subwoofer: back from Not_used to Rear Fill", 0, "LUMK.VQ1", true, false, 0,
         RoleStep::Previous, 20},
        {"30 bands: back from Subwoofer 1", 0, "LUMK.VQ1", true, true, 21, RoleStep::Previous, 20},
        {"15 bands, subwoofer-capable: 21 to 22", 0, "LUMK.VQ1", false, true, 21, RoleStep::Next, 22},
        {"15 bands, subwoofer-capable: 22 to 21", 0, "LUMK.VQ1", false, true, 22, RoleStep::Next, 21},
        {"15 bands, subwoofer-capable: back 21 to 22", 0, "LUMK.VQ1", false, true, 21, RoleStep::Previous, 22},
        {"15 bands, subwoofer-capable: back 22 to 21", 0, "LUMK.VQ1", false, true, 22, RoleStep::Previous, 21},
        {"15 bands, subwoofer-capable: a speaker role to 21", 0, "LUMK.VQ1", false, true, 5, RoleStep::Next, 21},
        {"15 bands, no subwoofer: no role fits", 0, "LUMK.VQ1", false, false, 5, RoleStep::Next, none},
        {"15 bands, no subwoofer: no role fits back", 0, "LUMK.VQ1", false, false, 5, RoleStep::Previous, none},
        {"PELTA counts as the speaker layout", 1, "PELTA.VQ1", true, false, 20, RoleStep::Next, 0},
        {"line-out layout: LineOut to LineOut Sub", 1, "ORVL.VQ1", true, true, 23, RoleStep::Next, 24},
        {"line-out layout: LineOut Sub wraps to LineOut", 1, "ORVL.VQ1", true, true, 24, RoleStep::Next, 23},
        {"line-out layout, no subwoofer: stays LineOut", 1, "ORVL.VQ1", true, false, 23, RoleStep::Next, 23},
        {"full/sub layout: back from Out Full to Out Sub", 2, "KV22.VQ1", true, true, 25, RoleStep::Previous, 26},
        {"a negative role steps in from the range's start", 0, "LUMK.VQ1", true, false, -4, RoleStep::Next, 0},
        {"a role past the table steps in from the range's end", 0, "LUMK.VQ1", true, false, 99, RoleStep::Previous,
         20},
    };
    for (const OutputStep& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model for each case keeps roles and abilities from leaking into the next one.
        SteppingModel m(c.family, c.firmware, c.secondEqBlock, c.subwooferCapable);
        m.model->SetOutputType(0, c.from);
        // The layout is taken from the model, so family and firmware name are tested together:
        // family 1 gives the speaker layout with PELTA but the line-out layout with ORVL.
        const int layout = settingmodel::OutputRoleLayout(*m.model);
        EXPECT_EQ(SteppedOutputRole(*m.model, 0, layout, c.step), c.to);
    }
}

TEST(OutputButtons, ShowChannelsFromTheLayoutsFirst)
{
    // A button's channel is its index plus the first channel of the layout: 0, 5 and 4 for these
    // three.
    EXPECT_EQ(OutputButtonChannel(settingmodel::kSpeakerRoleLayout, 2), 2);
    EXPECT_EQ(OutputButtonChannel(settingmodel::kLineOutRoleLayout, 0), 5);
    EXPECT_EQ(OutputButtonChannel(settingmodel::kFullSubRoleLayout, 0), 4);
}

// Four analog inputs and one optical input, as on CORVA.
class SourceListModel : public SteppingModel {
public:
    SourceListModel() : SteppingModel(0, "CORVA.VQ1", true, false)
    {
        // Starts from the fields already loaded, so the base class's settings survive and only the
        // input counts change before the reload.
        DescriptionFields f = description.Fields();
        f.inputCount = 4;
        f.opticalInputCount = 1;
        const auto image = settingmodel::EncodeDescriptionFile(f);
        EXPECT_TRUE(description.LoadFromBytes(image.data(), image.size()).Loaded());
        // Four different non-zero roles let the test tell which input each entry came from.
        const int32_t roles[] = {1, 5, 9, 12};
        for (int k = 0; k < 4; ++k)
            model->SetInputRole(k, roles[k]);
    }
};

TEST(RouteSourceList, HoldsTheInputsWithARoleThenTheOpticalPair)
{
    SourceListModel m;
    RouteSourceList list = BuildRouteSourceList(*m.model);
    // Position 0 stands for no source, and inputs are numbered from 1. The single optical input
    // fills two entries, sources 5 and 6 with roles 21 and 22. The -1 pair marks an unused place.
    const RouteSource expected[] = {{0, 0}, {1, 1}, {2, 5}, {3, 9}, {4, 12}, {5, 21}, {6, 22}, {-1, -1}};
    for (int p = 0; p < 8; ++p) {
        EXPECT_EQ(list.entries[std::size_t(p)].source, expected[p].source) << "position " << p;
        EXPECT_EQ(list.entries[std::size_t(p)].role, expected[p].role) << "position " << p;
    }
    // The count leaves out position 0, so it is also the last used position.
    EXPECT_EQ(list.count, 6);

    // Index 2 is input 3. Its entry is blanked in place rather than removed, so later inputs keep
    // their positions.
    m.model->SetInputRole(2, 0);
    list = BuildRouteSourceList(*m.model);
    EXPECT_EQ(list.entries[3].source, 0) << "an input without a role is no source";
    EXPECT_EQ(list.RoleShownFor(3), 0);
}

// Both ends of a step are list positions, not source numbers; the start may also be the marker for
// a source that is not listed.
struct RouteStep {
    const char* what;
    int from;
    bool next;
    int to;
};

TEST(RouteSourceList, StepsPastInputsWithoutARoleAndWrapsThroughNoSource)
{
    SourceListModel m;
    m.model->SetInputRole(2, 0); // input 3 has no role: position 3 is skipped
    const RouteSourceList list = BuildRouteSourceList(*m.model);
    // The ring is 0, 1, 2, 4, 5, 6. From 2 forward, position 3 holds source 0 and is passed over,
    // giving 4. Position 0 holds source 0 as well but remains a stop.
    const RouteStep cases[] = {
        {"input 4 forward to optical left", 4, true, 5},
        {"optical right forward to no source", 6, true, 0},
        {"no source back to the last entry", 0, false, 6},
        {"input 1 back to no source", 1, false, 0},
        {"input 2 forward past the input without a role", 2, true, 4},
        {"input 4 back past the input without a role", 4, false, 2},
        {"a source in no entry forward: no source", RouteSourceList::kNotInList, true, 0},
        {"a source in no entry back: the last entry", RouteSourceList::kNotInList, false, 6},
    };
    for (const RouteStep& c : cases)
        EXPECT_EQ(c.next ? NextRoutePosition(list, c.from) : PreviousRoutePosition(list, c.from), c.to) << c.what;
    // The lookup goes from source to position. Entries 0 and 3 both hold source 0 here, and
    // position 0 must be the one found.
    EXPECT_EQ(CurrentRoutePosition(list, 0), 0);
    EXPECT_EQ(CurrentRoutePosition(list, 5), 5);
    EXPECT_EQ(CurrentRoutePosition(list, 9), RouteSourceList::kNotInList);
}

} // namespace
