#pragma once

// Qt's audio engine reaches the PulseAudio server once per process and then stays with
// it: after the server of one test is gone, the next test's window would meet an
// engine that still holds the old server's list and connects to the new one only a
// few seconds later. A test program whose tests each start a server of their own
// therefore runs each test in a process of its own, as Sonoview starts afresh.

namespace sonoview::test {

// The main() of such a test program. Run for more than one test (all of them, or a
// filter that selects several), it runs itself again once for each selected test,
// --gtest_repeat times over, and fails when a run fails; run for one test, as ctest
// does, it runs that test itself. `status` turns the tests' result into the
// program's exit status (e.g. leaveProcess).
int runEachTestInItsOwnProcess(int argc, char** argv, int (*status)(int result) = nullptr);

}  // namespace sonoview::test
