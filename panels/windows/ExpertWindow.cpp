/*
 * Shows three detector envelopes, each with a time constant, a hold and a decay field, and sends
 * what is typed there to the device. Both buttons run the same reading, checking and sending, one
 * envelope after another; the second one does so inside store mode. The fields themselves hold the
 * values between clicks. A field that cannot be used ends the run with an exception.
 */
#include "panels/windows/ExpertWindow.h"

#include "panels/windows/WindowFonts.h"
#include "platform/vcl/Rtl.h"
#include "settingmodel/DeviceConfigurationSenders.h"
#include "settingmodel/DspWord.h"

namespace panels {

namespace {

// The field names and defaults follow the row order of kFieldLabels, so the three tables must be
// reordered together.
struct EnvelopeDesign {
    const char* groupName;
    const char* caption;
    QPoint place;
    const char* fieldNames[3];
    const char* defaults[3]; // time constant (dB/s), hold (ms), decay (dB/s)
};

// The position in this table is also the envelope number sent to the device, counted from 0.
constexpr EnvelopeDesign kEnvelopeDesigns[3] = {
    {"GroupBox1", "AVG Env1", {32, 24}, {"Edit1", "Edit2", "Edit3"}, {"12", "2000", "8"}},
    {"GroupBox2", "AVG Env2", {32, 160}, {"Edit4", "Edit5", "Edit6"}, {"12", "2000", "10"}},
    {"GroupBox3", "AVG Env3", {232, 112}, {"Edit7", "Edit8", "Edit9"}, {"16", "600", "16"}},
};

constexpr const char* kFieldLabels[3] = {"TC (dB/s)", "Hold (ms)", "Decay (dB/s)"};
constexpr int kFieldRowTops[3] = {24, 56, 88};

// Ends store mode when the writes are done, also when a field stopped them.
class StoreModeScope {
public:
    explicit StoreModeScope(const StoreModeSwitch& storeMode) : storeMode_(storeMode)
    {
        // Either callback may be empty and is then skipped. If begin throws, the object was never
        // completed and end is not called.
        if (storeMode_.begin)
            storeMode_.begin();
    }
    ~StoreModeScope()
    {
        // Must not throw, since an exception leaving a destructor ends the program.
        if (storeMode_.end)
            storeMode_.end();
    }
    // A copy would call end a second time.
    StoreModeScope(const StoreModeScope&) = delete;
    StoreModeScope& operator=(const StoreModeScope&) = delete;

private:
    // Only a reference, so the switch must outlive the scope; Button2Click passes the form's own
    // member.
    const StoreModeSwitch& storeMode_;
};

// The field's whole number when its word carries it; any other text or value
// gets the conversion error, and the envelope is not sent.
int EnvelopeValue(const vcl::TEdit& edit, settingmodel::EnvelopeField field)
{
    const QString text = edit.Text();
    // Throws EConvertError itself when the text is not a whole number; the check below raises the
    // same type for a number that does not fit.
    const int value = vcl::StrToInt(text);
    if (!settingmodel::FitsEnvelopeWord(field, value))
        throw vcl::EConvertError(("'" + text + "' is not a valid integer value").toStdString());
    return value;
}

} // namespace

TForm3::TForm3(settingmodel::DeviceConfigurationModel& model, StoreModeSwitch storeMode)
    : vcl::TForm(QStringLiteral("The secret Form")), model_(model), storeMode_(std::move(storeMode))
{
    SetBorderStyle(vcl::bsSingle);
    SetClientSize(470, 424);
    SetColor(vcl::clMenu);
    const vcl::TFont font = DeviceWindowFont(vcl::clWindowText);

    std::array<vcl::TGroupBox*, 3> groups{};
    std::array<vcl::TEdit*, 9> fields{};
    for (size_t n = 0; n < 3; ++n) {
        const EnvelopeDesign& design = kEnvelopeDesigns[n];
        auto* group = new vcl::TGroupBox(this, QString::fromUtf8(design.caption));
        group->SetName(QString::fromUtf8(design.groupName));
        group->SetFont(font);
        group->SetBounds(design.place.x(), design.place.y(), 177, 129);
        groups[n] = group;
        for (size_t row = 0; row < 3; ++row) {
            auto* edit = new vcl::TEdit(group, QString::fromUtf8(design.defaults[row]));
            edit->SetName(QString::fromUtf8(design.fieldNames[row]));
            edit->SetFont(font);
            edit->SetBounds(16, kFieldRowTops[row], 57, 24);
            // Numbers the fields through all groups: the hold field of the second envelope is 1 *
            // 3 + 1 = 4, which becomes Edit5.
            fields[n * 3 + row] = edit;
            auto* label = new vcl::TLabel(group, QString::fromUtf8(kFieldLabels[row]));
            label->SetFont(font);
            label->SetLeft(80);
            label->SetTop(kFieldRowTops[row] + 4);
        }
        envelopes_[n] = {fields[n * 3], fields[n * 3 + 1], fields[n * 3 + 2]};
    }
    GroupBox1 = groups[0];
    GroupBox2 = groups[1];
    GroupBox3 = groups[2];
    Edit1 = fields[0], Edit2 = fields[1], Edit3 = fields[2];
    Edit4 = fields[3], Edit5 = fields[4], Edit6 = fields[5];
    Edit7 = fields[6], Edit8 = fields[7], Edit9 = fields[8];

    Button1 = new vcl::TButton(this, QStringLiteral("Send"));
    Button1->SetName(QStringLiteral("Button1"));
    Button1->SetFont(font);
    Button1->SetBounds(72, 312, 75, 25);
    Button1->OnClick = vcl::Bind(this, &TForm3::Button1Click);
    Button2 = new vcl::TButton(this, QStringLiteral("Program"));
    Button2->SetName(QStringLiteral("Button2"));
    Button2->SetFont(font);
    Button2->SetBounds(288, 312, 75, 25);
    Button2->OnClick = vcl::Bind(this, &TForm3::Button2Click);
}

// Each envelope is sent before the next is read. With a bad hold value in "AVG Env2", the first
// envelope has already gone out, while the second and third are not sent.
void TForm3::SendEnvelopes()
{
    for (size_t n = 0; n < envelopes_.size(); ++n) {
        const EnvelopeFields& fields = envelopes_[n];
        // Converted decay first, as the command always did: a bad decay field stops
        // the group before its other fields are read.
        const int decay = EnvelopeValue(*fields.decay, settingmodel::EnvelopeField::Decay);
        const int hold = EnvelopeValue(*fields.hold, settingmodel::EnvelopeField::Hold);
        const int timeConstant = EnvelopeValue(*fields.timeConstant, settingmodel::EnvelopeField::TimeConstant);
        // Reached only when all three fields converted, so an envelope is sent with all its values
        // or not at all.
        settingmodel::SendDetectorEnvelope(model_.Description(), model_.Sink(), int(n), timeConstant, hold, decay);
    }
}

void TForm3::Button1Click(vcl::TObject*)
{
    SendEnvelopes();
}

void TForm3::Button2Click(vcl::TObject*)
{
    // Needs its name: an unnamed temporary would end store mode before the first envelope is sent.
    StoreModeScope storeMode(storeMode_);
    SendEnvelopes();
}

} // namespace panels
