#pragma once
// The expert window (TForm3): the three level-detector envelopes ("AVG Env1" to "AVG
// Env3"), each a time constant, a hold time and a decay rate typed as whole numbers.
// "Send" queues them to the DSP; "Program" queues them in store mode, so they go to the
// processor's EEPROM. The values live only in the fields: they keep what was typed for
// the rest of the run and are part of no setting.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "settingmodel/DeviceConfigurationModel.h"

#include <array>
#include <functional>

namespace panels {

// The device link's store mode, around the writes of "Program".
struct StoreModeSwitch {
    std::function<void()> begin;
    std::function<void()> end;
};

class TForm3 final : public vcl::TForm {
public:
    TForm3(settingmodel::DeviceConfigurationModel& model, StoreModeSwitch storeMode);

    vcl::TGroupBox* GroupBox1; // "AVG Env1"
    vcl::TGroupBox* GroupBox2; // "AVG Env2"
    vcl::TGroupBox* GroupBox3; // "AVG Env3"
    // Time constant, hold and decay of envelope 0 (Edit1 to Edit3), 1 (Edit4 to Edit6)
    // and 2 (Edit7 to Edit9).
    vcl::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9;
    vcl::TButton* Button1; // "Send"
    vcl::TButton* Button2; // "Program"

    // A field that holds no whole number stops the command there with the conversion
    // error (shown by the application); the envelopes before it are queued already.
    void Button1Click(vcl::TObject* sender);
    void Button2Click(vcl::TObject* sender);

private:
    struct EnvelopeFields {
        vcl::TEdit* timeConstant;
        vcl::TEdit* hold;
        vcl::TEdit* decay;
    };
    void SendEnvelopes();

    settingmodel::DeviceConfigurationModel& model_;
    StoreModeSwitch storeMode_;
    std::array<EnvelopeFields, 3> envelopes_{};
};

} // namespace panels
