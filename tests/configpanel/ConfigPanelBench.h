#pragma once
// The whole DSP tool against the simulated processor, handed over and showing its
// configuration panel, with the panel's hooks recorded and helpers that click the
// panel's buttons as a user does and compare the processor's words with what the
// setting model sends for the panel's values.
#include "support/tonedesk/ProgramBench.h"

#include "settingmodel/SettingModel.h"

#include <QString>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// Captions in failure messages as text, blanks included.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace configtest {

class ConfigPanelBench : public testsupport::ProgramBench {
protected:
    ConfigPanelBench() : ProgramBench("config-panel") {}

    // Connects to a processor of this model, resets the setting as the Reset command does
    // (model, whole send, panel refresh) and shows the configuration panel.
    void Open(const std::string& model);
    // Replaces the program's hooks of the panel with recording ones (nothing recorded yet).
    void RecordHooks();

    panels::TForm7& Panel() { return program->ConfigPanel(); }
    settingmodel::SettingModel& Model() { return program->Model(); }

    // A user's click on kit button `index`: press and release at its middle, then the
    // 100 ms after which the kit performs it.
    void ClickButton(int index, Qt::MouseButton button = Qt::LeftButton);
    QString Caption(int index);

    // Everything `send` queues for the model's current values, as 0xEE bytes in the
    // processor (so that only words sent afterwards can make them right again).
    void Spoil(const std::function<void(settingmodel::SettingModel&)>& send);
    // The processor holds every word `send` queues for the model's current values.
    void ExpectProcessorHolds(const std::function<void(settingmodel::SettingModel&)>& send, const std::string& what);
    // None of the words `send` queues for the model's current values has reached the
    // processor since Spoil.
    void ExpectProcessorStillSpoiled(const std::function<void(settingmodel::SettingModel&)>& send,
                                     const std::string& what);
    // The n words of a routing selector in the processor.
    std::vector<uint32_t> SelectorWords(int channel, int slot);

    // What the recording hooks received.
    std::map<int, QString> mainPanelNames;
    std::map<int, QString> alignPanelNames;
    std::vector<std::string> calls;
    int selectedSlot = -1;
};

} // namespace configtest
