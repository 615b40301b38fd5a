// The memory slots: names, and recalling a slot, which lowers the gains only
// for a file that is a whole setting file and then loads it.
#include "SettingFileTestSupport.h"

#include "settingmodel/MemorySlots.h"

#include <gtest/gtest.h>

namespace filetest {
namespace {

// Runs a test's body in a scratch working directory (bare slot names are
// looked up there).
class InFolder {
public:
    // The previous directory is read in the initialiser list, before the body switches folders;
    // read any later, it would be the scratch folder itself and the destructor would restore
    // nothing.
    explicit InFolder(const std::filesystem::path& folder) : old_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

TEST(MemorySlots, StartEmptyAndKeepTheirNames)
{
    MemorySlots slots;
    // Runs one index past each end, so out-of-range slots must answer "No File" just as unset ones
    // do.
    for (int s = -1; s <= kMemorySlotCount; ++s)
        EXPECT_EQ(slots.GetSlotFile(s), "No File") << s;
    EXPECT_EQ(slots.GetCurrentSlot(), 0);
    EXPECT_EQ(slots.GetCurrentSlotFile(), "No File");
    slots.SetSlotFile(1, "/cars/golf.vqp");
    slots.SetSlotFile(4, "/cars/out.vqp");
    // Slots -1 and 4 lie outside the range, so these names must be dropped. Were -1 clamped to 0,
    // the name would show up in the current slot, which is still 0 and is checked last.
    slots.SetSlotFile(-1, "/cars/out.vqp");
    EXPECT_EQ(slots.GetSlotFile(1), "/cars/golf.vqp");
    EXPECT_EQ(slots.GetSlotFile(4), "No File");
    EXPECT_EQ(slots.GetCurrentSlotFile(), "No File");
}

// The gains the processor was sent, by channel, in the order of the writes.
std::vector<std::string> GainWrites(const FileFixture& fx)
{
    std::vector<std::string> names;
    const modeltest::AddressBook book = fx.Book();
    // Nothing is filtered out: a write of any other kind would also add an entry, so the size of
    // the result counts everything sent. Only the first word of a write is shown.
    for (const auto& w : fx.sink.writes)
        names.push_back(book.Name(w.chip, w.address) + " " + modeltest::HexWord(modeltest::Words(w).at(0)) +
                        (w.flags == kNeverSuperseded ? " never superseded" : ""));
    return names;
}

TEST(MemorySlots, RecallingASettingFileLowersTheGainsThenLoadsIt)
{
    TemporaryFolder dir;
    FileFixture saved("B6", "ORVL.VQ1");
    saved.model->MutableFields().gain[0] = -20;
    saved.configuration.SetAuxGain(9);
    ASSERT_TRUE(SaveSettingFile(saved.Target(), dir / "golf.vqp").saved);

    FileFixture fx("B6", "ORVL.VQ1");
    // Differs from the saved file, so the writes show whether the lowering starts from the present
    // gains or from the loaded ones.
    fx.model->MutableFields().gain[1] = 4; // what the processor has now
    MemorySlots slots;
    slots.SetSlotFile(1, (dir / "golf.vqp").string());
    const SettingFileLoadOutcome outcome = slots.LoadMemorySlot(1, fx.Target());
    ASSERT_TRUE(outcome.Loaded()) << outcome.problem;
    EXPECT_EQ(slots.GetCurrentSlot(), 1);
    EXPECT_EQ(slots.GetCurrentSlotFile(), (dir / "golf.vqp").string());
    // Every looped channel's present gain, 10 dB lower: channel 1 at −6 dB.
    const std::vector<std::string> writes = GainWrites(fx);
    ASSERT_EQ(writes.size(), std::size_t(fx.model->LoopChannelCount()));
    // The words are linear factors times 2^23, cut to whole numbers: 10^(-10/20) = 0.316228 gives
    // 00287A26, and channel 1 at 4 - 10 = -6 dB gives 0.501187, or 004026E7. Had the file been
    // loaded first, channel 0 would start from -20 dB and its word would be smaller.
    EXPECT_EQ(writes[0], "gain[0] 00287A26 never superseded");
    EXPECT_EQ(writes[1], "gain[1] 004026E7 never superseded");
    EXPECT_EQ(fx.model->GetChannelGain(0), -20) << "then the file is loaded";
    EXPECT_EQ(fx.configuration.GetAuxGain(), 9);
}

TEST(MemorySlots, AFileThatIsNoSettingFileLowersNothingAndChangesNothing)
{
    TemporaryFolder dir;
    FileFixture good("B6", "ORVL.VQ1");
    std::vector<uint8_t> whole = EncodeSetting(good.Target());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        SettingFileLoadResult result;
    };
    std::vector<uint8_t> description = whole;
    // Overwrites just the first four bytes, so the length and the rest stay valid and only the
    // magic can cause the refusal.
    PutLe32(description, 0, 0x240267);
    // The cut file still begins with the right magic and so fails on length, while an empty file
    // has no magic to match and is reported as WrongMagic, not Short.
    const Case cases[] = {
        {"a description file", description, SettingFileLoadResult::WrongMagic},
        {"cut short", std::vector<uint8_t>(whole.begin(), whole.begin() + 2000), SettingFileLoadResult::Short},
        {"empty", {}, SettingFileLoadResult::WrongMagic},
    };
    for (const Case& c : cases) {
        FileFixture fx("B6", "ORVL.VQ1");
        fx.model->MutableFields().gain[2] = -3;
        // Taken after the gain edit, or that edit would itself count as a change.
        const Snapshot before(fx);
        WriteFileBytes(dir / "bad.vqp", c.bytes);
        MemorySlots slots;
        slots.SetSlotFile(1, (dir / "bad.vqp").string());
        const SettingFileLoadOutcome outcome = slots.LoadMemorySlot(1, fx.Target());
        EXPECT_EQ(outcome.result, c.result) << c.what;
        EXPECT_FALSE(outcome.problem.empty()) << c.what;
        EXPECT_TRUE(fx.sink.writes.empty()) << c.what << ": nothing sent";
        EXPECT_TRUE(Snapshot(fx) == before) << c.what;
        EXPECT_EQ(slots.GetCurrentSlot(), 1) << c.what << ": the file exists, so the slot is current";
    }
}

TEST(MemorySlots, AMissingFileOrSlotChangesNothing)
{
    TemporaryFolder dir;
    // Declared after dir and so destroyed first: the working directory is restored before the
    // temporary folder object goes.
    InFolder in(dir.Path());
    FileFixture fx("B6", "ORVL.VQ1");
    const Snapshot before(fx);
    MemorySlots slots;
    slots.SetSlotFile(2, "gone.vqp");
    EXPECT_EQ(slots.LoadMemorySlot(2, fx.Target()).result, SettingFileLoadResult::NotFound);
    // Slot 3 was never set, so its placeholder is looked up as a bare file name; the scratch
    // directory keeps a stray file of that name elsewhere from being found.
    EXPECT_EQ(slots.LoadMemorySlot(3, fx.Target()).result, SettingFileLoadResult::NotFound) << "\"No File\"";
    EXPECT_FALSE(slots.LoadMemorySlot(4, fx.Target()).Loaded());
    EXPECT_FALSE(slots.LoadMemorySlot(-1, fx.Target()).Loaded());
    EXPECT_EQ(slots.GetCurrentSlot(), 0);
    EXPECT_TRUE(fx.sink.writes.empty());
    EXPECT_TRUE(Snapshot(fx) == before);

    // A file that happens to be called "No File" is a file like any other.
    ASSERT_TRUE(SaveSettingFile(fx.Target(), "No File").saved);
    // Slot 3 is still unset; its placeholder now matches the file just saved, so the same call
    // that failed above loads it and makes the slot current.
    EXPECT_TRUE(slots.LoadMemorySlot(3, fx.Target()).Loaded());
    EXPECT_EQ(slots.GetCurrentSlot(), 3);
}

} // namespace
} // namespace filetest
