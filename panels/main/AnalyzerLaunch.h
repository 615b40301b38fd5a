#pragma once
// The "Real-Time Analyser" command: brings the running analyzer to the front, or
// starts it from the Analyzer folder below the DSP tool's own folder.
#include <QString>

namespace panels {

// The analyzer's main-window title, by which its window is found.
inline constexpr char kAnalyzerWindowTitle[] = "ZEL RealTimeAnalyzer";

// toolFolder + "/Analyzer/Sonoview".
QString AnalyzerProgramPath(const QString& toolFolder);

// Brings a window titled as the analyzer's (of any program on the display) to the
// front; when there is none, starts the analyzer below toolFolder with no arguments,
// detached, in the DSP tool's working folder. Reports nothing, also when the program
// is missing or does not start.
void LaunchAnalyzer(const QString& toolFolder);
// The same below the folder of the DSP tool's own program file.
void LaunchAnalyzer();

} // namespace panels
