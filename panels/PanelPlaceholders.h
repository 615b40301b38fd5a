#pragma once
// The DSP tool's windows after the connect window, created at start-up in this
// order and kept hidden: the main panel (TForm2), the align panel (TForm5), the
// hidden sweep window (TForm6), the configuration panel (TForm7), the options
// window (TForm8), the expert window (TForm3) and the device configuration window
// (TOpto). For now each is an empty window of its final size; the panels are
// built into them later.
#include "platform/vcl/Forms.h"

namespace panels {

// A borderless black 1024 × 768 panel.
class PanelForm : public vcl::TForm {
public:
    explicit PanelForm(const QString& caption);
};

class TForm2 final : public PanelForm { // main panel (unit Mainpanel)
public:
    TForm2() : PanelForm(QStringLiteral("MainPanel")) {}
};

class TForm5 final : public PanelForm { // align panel (unit Alignpanel)
public:
    TForm5() : PanelForm(QStringLiteral("AlignPanel")) {}
};

class TForm6 final : public vcl::TForm { // hidden sweep window, never shown
public:
    TForm6();
};

class TForm7 final : public PanelForm { // configuration panel (unit Configmask)
public:
    TForm7() : PanelForm(QStringLiteral("ConfigPanel")) {}
};

class TForm8 final : public vcl::TForm { // options window (unit Options)
public:
    TForm8();
};

class TForm3 final : public vcl::TForm { // expert window (unit Secretform)
public:
    TForm3();
};

class TOpto final : public vcl::TForm { // device configuration window (unit Devieconfig2)
public:
    TOpto();
};

} // namespace panels
