#pragma once
// A whole DSP tool (Tonedesk's program object) against the in-process processor
// simulator: the link and the window timers run on the GUI fixture's virtual clock,
// the transfer worker's own pauses in real time (so that it does not move the
// processor's clock), boxes are scripted, and the sample descriptions lie in the
// program's working folder.
#include "panels/kit/PanelWidgetKit.h"
#include "platform/d2xx/PortBackend.h"
#include "platform/vcl/testing/GuiTest.h"
#include "simulator/InProcessBackend.h"
#include "support/TemporaryFolder.h"
#include "support/simulator/ReceivedWrites.h"
#include "tonedesk/Program.h"

#include <memory>
#include <string>

namespace testsupport {

class ProgramBench : public vcl::testing::GuiTest {
protected:
    explicit ProgramBench(const std::string& folderPrefix = "tonedesk");
    ~ProgramBench() override;

    // A processor of this model ("KV20", "CORVA", ...: the simulator's identities) at
    // 19200 after power-on, attached or not, that has been stored to once (the default
    // setting as its stored image), and a fresh program showing its connect window.
    void Start(const std::string& model = "KV20", bool attached = true);
    // A fresh program against the same processor, switched off and on again in between
    // (its memories kept), as when the user starts the DSP tool another time.
    void RestartProgram();
    // "Connect" and the handshake's ticks until the hand-over (a fatal failure when
    // it does not come).
    void ConnectAndHandOver();
    // Waits in real time until the worker has emptied the ring (a failure when it
    // does not within 20 s).
    void WaitUntilTheRingIsEmpty();
    // The same, and then until the long-transfer display (a whole setting sent by Reset,
    // a slot or Store) has ended and its bar has left the connect window: a failure when
    // it does not within 20 s.
    void WaitUntilTheTransferIsOver();

    // Waits until the ring is empty, then returns the writes the processor received
    // since the last call (and forgets them).
    std::vector<ReceivedWrite> TakeReceivedWrites();

    // A user's click on button `index` of a panel's widget kit: press and release at its
    // middle, then the 100 ms after which the kit performs it.
    void ClickKitButton(QWidget& panel, panels::PanelWidgetKit& kit, int index,
                        Qt::MouseButton button = Qt::LeftButton);

    sim::ProcessorModel& Processor() { return backend->Model(); }
    // A new program in the working folder, its link on the virtual clock.
    void NewProgram();

    TemporaryFolder dir;
    win::SystemClock realTime;
    // The transfer worker's clock: real time, unless a test that runs many programs
    // gives it a quicker one before Start.
    win::Clock* workerClock = &realTime;
    std::unique_ptr<sim::InProcessBackend> backend;
    std::unique_ptr<d2xx::ScopedPortBackend> installed;
    std::unique_ptr<tonedesk::Program> program;
};

} // namespace testsupport
