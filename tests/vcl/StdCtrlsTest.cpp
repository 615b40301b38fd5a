// The standard controls report a change made by the program like one made by the user:
// once, and only when the value really changes.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testing/GuiTest.h"

#include <QStyle>

namespace {

using namespace vcl;
using vcl::testing::Click;

// The events list holds the sender of each notification, so its length is the number of events so
// far.
class StdCtrls : public vcl::testing::GuiTest {
protected:
    TForm form{"Device Configuration"};
    std::vector<TObject*> events;
    // Assigned after a control has been set up wherever the setup changes values, so that those
    // changes are not counted.
    TNotifyEvent Record()
    {
        return [this](TObject* sender) { events.push_back(sender); };
    }
};

TEST_F(StdCtrls, CheckBoxReportsEveryChangeOfChecked)
{
    auto* box = new TCheckBox(&form, "Deactivate Power Save Mode");
    box->OnClick = Record();
    // The steps build on one another: each starts from the state the previous one left, and
    // eventsAfter is a running total. The silent change leaves the total at 2, yet the value did
    // change, so unchecking afterwards is a real change and makes it 3.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool checkedAfter;
        size_t eventsAfter;
    };
    const Step steps[] = {
        {"program checks", [&] { box->SetChecked(true); }, true, 1},
        {"program sets the same value", [&] { box->SetChecked(true); }, true, 1},
        {"user clicks", [&] { vcl::testing::ClickButton(*box); }, false, 2},
        {"silent change", [&] { box->SetCheckedSilently(true); }, true, 2},
        {"program unchecks", [&] { box->SetChecked(false); }, false, 3},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(box->Checked(), s.checkedAfter) << s.what;
        EXPECT_EQ(events.size(), s.eventsAfter) << s.what;
    }
    EXPECT_EQ(events.front(), static_cast<TObject*>(box));
}

TEST_F(StdCtrls, RadioGroupReportsEveryChangeOfItemIndex)
{
    auto* group = new TRadioGroup(&form, "Control 1");
    group->SetBounds(8, 8, 200, 120);
    group->SetItems({"AUX Volume", "Master Volume", "Fun Control"});
    group->OnClick = Record();
    // Filling the list selects nothing; the first selection below is therefore a change.
    ASSERT_EQ(group->ItemIndex(), -1);
    struct Step {
        const char* what;
        std::function<void()> act;
        int indexAfter;
        size_t eventsAfter;
    };
    // The two ends differ: an index past the last item is ignored and leaves 2 selected, while
    // anything below -1 counts as -1, no selection.
    const Step steps[] = {
        {"program selects item 0", [&] { group->SetItemIndex(0); }, 0, 1},
        {"program selects it again", [&] { group->SetItemIndex(0); }, 0, 1},
        {"user clicks item 2", [&] { vcl::testing::ClickButton(*group->Button(2)); }, 2, 2},
        {"user clicks the chosen item", [&] { vcl::testing::ClickButton(*group->Button(2)); }, 2, 2},
        {"program goes past the end", [&] { group->SetItemIndex(7); }, 2, 2},
        {"program selects item 1", [&] { group->SetItemIndex(1); }, 1, 3},
        {"program selects none", [&] { group->SetItemIndex(-1); }, -1, 3},
        {"below -1 is none", [&] { group->SetItemIndex(-5); }, -1, 3},
        {"program selects the last", [&] { group->SetItemIndex(2); }, 2, 4},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(group->ItemIndex(), s.indexAfter) << s.what;
        EXPECT_EQ(events.size(), s.eventsAfter) << s.what;
        // The radio buttons must agree with the index. At -1 none of them may be checked.
        for (int i = 0; i < group->Count(); ++i)
            EXPECT_EQ(group->Button(i)->isChecked(), i == s.indexAfter) << s.what << ", button " << i;
    }
}

TEST_F(StdCtrls, ScrollBarReportsEveryChangeOfPositionAndKeepsItInRange)
{
    auto* bar = new TScrollBar(&form);
    // The range comes before the position, since a position is held within the range valid at that
    // moment.
    bar->SetMin(30);
    bar->SetMax(300);
    bar->SetPosition(90);
    bar->OnChange = Record();
    struct Step {
        const char* what;
        std::function<void()> act;
        int positionAfter;
        size_t eventsAfter;
    };
    // The total rises only when the held position differs from the old one, so 900 after 500 adds
    // nothing. SetMax(35) is below the Min of 40 and still takes the position to 35. SetParams
    // takes position, Min and Max together and gives one event.
    const Step steps[] = {
        {"same position", [&] { bar->SetPosition(90); }, 90, 0},
        {"program moves it", [&] { bar->SetPosition(120); }, 120, 1},
        {"beyond Max is Max", [&] { bar->SetPosition(500); }, 300, 2},
        {"beyond Max again changes nothing", [&] { bar->SetPosition(900); }, 300, 2},
        {"below Min is Min", [&] { bar->SetPosition(0); }, 30, 3},
        {"user steps it", [&] { bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, 31, 4},
        {"a Min above the position moves it", [&] { bar->SetMin(40); }, 40, 5},
        {"a Max below the position moves it", [&] { bar->SetMax(35); }, 35, 6},
        {"SetParams at once", [&] { bar->SetParams(6, 0, 12); }, 6, 7},
        {"SetParams without a change", [&] { bar->SetParams(6, 0, 30); }, 6, 7},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(bar->Position(), s.positionAfter) << s.what;
        EXPECT_EQ(events.size(), s.eventsAfter) << s.what;
    }
}

TEST_F(StdCtrls, EditReportsTextChangesOfProgramAndUser)
{
    auto* edit = new TEdit(&form, "90");
    edit->OnChange = Record();
    edit->SetText("90");
    EXPECT_TRUE(events.empty());
    edit->SetText("-54");
    EXPECT_EQ(events.size(), 1u);
    // The typed character goes in at the end of the text set by the program, giving "-541", and
    // counts as one more change.
    vcl::testing::KeyPress(*edit, Qt::Key_1, "1");
    EXPECT_EQ(edit->Text(), "-541");
    EXPECT_EQ(events.size(), 2u);
    edit->SetReadOnly(true);
    EXPECT_TRUE(edit->ReadOnly());
}

TEST_F(StdCtrls, ComboBoxReportsOnlyTheUsersChoice)
{
    auto* combo = new TComboBox(&form, TComboBox::csDropDown);
    combo->SetItems({"KV20 DSP Demo", "ORVEL Demo", "TARN Demo"});
    combo->SetText("             Select Demo            ");
    combo->OnChange = Record();
    EXPECT_EQ(combo->Text(), "             Select Demo            ");
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_TRUE(events.empty()) << "a program change of a combo box fires nothing";
    // Emitting the signal reports a choice but does not move the selection, so the next line sets
    // index 2 separately, and that gives no event.
    emit combo->activated(2); // what the list does when the user picks an item
    EXPECT_EQ(events.size(), 1u);
    combo->setCurrentIndex(2);
    vcl::testing::KeyPress(*combo->lineEdit(), Qt::Key_X, "x");
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(combo->ItemIndex(), -1) << "typed text that is no item";

    // The list style has no edit field, yet it still shows a text that is not among its items,
    // with index -1. A text that matches an item selects it.
    auto* list = new TComboBox(&form, TComboBox::csDropDownList);
    list->SetItems({"KV20 DSP Demo", "ORVEL Demo"});
    list->SetText("             Select Demo            ");
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(list->Text(), "             Select Demo            ");
    list->SetText("ORVEL Demo");
    EXPECT_EQ(list->ItemIndex(), 1);
}

TEST_F(StdCtrls, ButtonClickAndProgressBarRange)
{
    auto* button = new TButton(&form, "Connect");
    button->OnClick = Record();
    vcl::testing::ClickButton(*button);
    // A click made by the program fires OnClick just as the user's does.
    button->Click();
    EXPECT_EQ(events.size(), 2u);
    button->SetEnabled(false);
    vcl::testing::ClickButton(*button);
    EXPECT_EQ(events.size(), 2u) << "a disabled button takes no clicks";

    auto* bar = new TProgressBar(&form);
    bar->SetMax(14336);
    // Positions are held between 0 and the maximum: 20000 becomes 14336 and -3 becomes 0.
    bar->SetPosition(14300);
    EXPECT_EQ(bar->Position(), 14300);
    bar->SetPosition(20000);
    EXPECT_EQ(bar->Position(), 14336);
    bar->SetPosition(-3);
    EXPECT_EQ(bar->Position(), 0);
}

} // namespace
