// The band analysis: windows, absolute levels, agreement with numpy, the band walk,
// the averaging between blocks and silence.
#include "TestSignals.h"
#include "analysis/BandAnalyzer.h"
#include "analysis/BandEdges.h"
#include "analysis/WindowedFft.h"
#include "capture/AudioInfo.h"
#include "capture/CaptureDevices.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>

using namespace sonoview;
using namespace sonoview::test;

namespace {

// Checks the band analysis from its parts up to whole blocks. Window factors, window names, bin
// tables, the band walk and bin smoothing are called directly with small inputs whose results are
// known. The level tests put a block straight into an AudioInfo, run computeBandLevels and read
// bandLevel, which is indexed from 0, so index 16 is band 17. Levels carry over from block to
// block through haveHistory, so tests that need a clean start build a new AudioInfo or clear that
// flag. Only the last test goes through beginCapture and write.
QAudioFormat format48k()
{
    return preferredCaptureFormat();
}

QAudioFormat formatAt(int rate)
{
    QAudioFormat f = preferredCaptureFormat();
    f.setSampleRate(rate);
    return f;
}

// Fills the capture buffer without the trigger or the block bookkeeping, so the caller has to run
// computeBandLevels itself. A wrong sample count returns before the copy. ASSERT_EQ leaves only
// this helper: the calling test records the failure but runs on.
void loadBlock(AudioInfo& info, const std::vector<float>& samples)
{
    ASSERT_EQ(samples.size(), size_t(kBlockSize));
    std::copy(samples.begin(), samples.end(), info.captureBuffer);
}

}  // namespace

TEST(WindowFactors, FollowTheirFormulasAtTheEdgesAndTheMiddle)
{
    // The divisor is N - 1, so the window is symmetric and both ends reach cos = 1: Hann gives 0
    // there and Hamming 0.08. N is even, so the middle lies between 32767 and 32768 and both are
    // checked. The comparison is exact, which needs the factor computed in double and rounded to
    // float once.
    const int N = kBlockSize;
    const auto hann = windowFactors(WindowKind::Hann, N);
    const auto hamming = windowFactors(WindowKind::Hamming, N);
    const auto rect = windowFactors(WindowKind::Rectangular, N);
    for (int n : {0, 1, 32767, 32768, 65535}) {
        const double c = std::cos(2 * std::numbers::pi * n / (N - 1));
        EXPECT_EQ(hann[n], float(0.5 * (1 - c))) << "Hann at " << n;
        EXPECT_EQ(hamming[n], float(0.54 - 0.46 * c)) << "Hamming at " << n;
        EXPECT_EQ(rect[n], 1.0f) << "Rectangular at " << n;
    }
    EXPECT_EQ(hann[0], 0.0f);
    EXPECT_EQ(hann[65535], 0.0f);
}

TEST(WindowNames, IgnoreCaseAndBlanksAndRefuseOthers)
{
    // An empty name counts as Hann, while a mere prefix such as "Han" is refused with nullopt
    // instead of falling back to a default.
    struct Case {
        const char* name;
        std::optional<WindowKind> kind;
    } cases[] = {
        {"Hann", WindowKind::Hann},       {" hAnN ", WindowKind::Hann},
        {"", WindowKind::Hann},           {"HAMMING", WindowKind::Hamming},
        {"Rectangular", WindowKind::Rectangular}, {"Blackman", std::nullopt},
        {"Han", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowKindFromName(QString::fromLatin1(c.name)), c.kind) << "'" << c.name << "'";
}

// Absolute anchors: a unit sine at 1 kHz puts (N/2)^2 * sum(w^2)/N into its band.
TEST(BandLevels, UnitSineAt1kHzHasTheAnalyticLevelForEachWindow)
{
    // (N/2)^2 alone is 20*log10(32768) = 90.309 dB. The mean squared window adds 10*log10(0.375) =
    // -4.260 for Hann and 10*log10(0.3974) = -4.008 for Hamming. Rectangular adds nothing, but 1
    // kHz falls at bin 1365.33, between two bins, and the leakage outside the band costs about
    // 0.004 dB.
    struct Case {
        const char* window;
        double band17;
    } cases[] = {{"Hann", 86.049}, {"Hamming", 86.301}, {"Rectangular", 90.305}};
    for (const Case& c : cases) {
        AudioInfo info(format48k(), nullptr);
        info.windowName = QString::fromLatin1(c.window);
        std::vector<float> s(kBlockSize);
        const auto d = sine(1000, 1.0, kBlockSize);
        std::copy(d.begin(), d.end(), s.begin());
        loadBlock(info, s);
        ASSERT_EQ(info.computeBandLevels(), 0);
        EXPECT_NEAR(info.bandLevel[16], c.band17, 0.01) << c.window;
    }
}

TEST(BandLevels, BinCentredCosineWithoutWindowPutsAllPowerInOneBin)
{
    AudioInfo info(format48k(), nullptr);
    info.windowName = QStringLiteral("Rectangular");
    std::vector<float> s(kBlockSize);
    // Exactly 1365 periods fit the block, so nothing leaks into other bins and the tolerance can
    // be ten times tighter than for the 1 kHz sine. Bin 1365 lies in band 17, which spans bins
    // 1208 to 1522.
    for (int n = 0; n < kBlockSize; ++n)
        s[n] = float(std::cos(2 * std::numbers::pi * 1365.0 * n / kBlockSize));
    loadBlock(info, s);
    ASSERT_EQ(info.computeBandLevels(), 0);
    EXPECT_NEAR(info.bandLevel[16], 20 * std::log10(kBlockSize / 2.0), 0.001);
}

// Every case of signal x window x bin smoothing against numpy's rfft of the same
// samples, for every band within 60 dB of the strongest.
struct NumpyCase {
    const char* signal;
    const char* window;
    bool binSmoothing;
    // GoogleTest finds this by argument-dependent lookup and prints the case in words instead of
    // as raw bytes.
    friend void PrintTo(const NumpyCase& c, std::ostream* os)
    {
        *os << c.signal << ' ' << c.window << (c.binSmoothing ? " smoothed" : "");
    }
};

class AgreesWithNumpy : public ::testing::TestWithParam<NumpyCase> {};

// An unknown name gives an empty signal and no error here; the test checks the sample count before
// it uses the samples.
std::vector<double> signalNamed(const std::string& name)
{
    if (name == "sine1k")
        return sine(1000, 0.5, kBlockSize);
    if (name == "sine63")
        return sine(63, 0.8, kBlockSize);
    if (name == "sine12k")
        return sine(12345, 0.3, kBlockSize);
    if (name == "white")
        return whiteNoise(0.5, kBlockSize);
    if (name == "pink")
        return pinkNoise(0.5, kBlockSize);
    return {};
}

TEST_P(AgreesWithNumpy, WithinOneHundredthOfADecibel)
{
    const NumpyCase c = GetParam();
    const std::vector<float> samples = captured(signalNamed(c.signal));
    ASSERT_EQ(samples.size(), size_t(kBlockSize));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("block.f32"));
    {
        // The inner scope closes the file before python starts; otherwise the last buffered
        // samples might not be on disk yet. The file is bare 4-byte floats without a header,
        // 262144 bytes for a block.
        std::ofstream out(path.toStdString(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * 4));
    }
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(VELTRONA_SOURCE_DIR "/tests/analyzer/band_levels_reference.py"), path,
                  QString::fromLatin1(c.window), c.binSmoothing ? QStringLiteral("1") : QStringLiteral("0")});
    // Also false when python could not be started at all, so a missing interpreter ends the test
    // here.
    ASSERT_TRUE(python.waitForFinished(60000)) << "numpy reference did not finish";
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList lines = QString::fromLatin1(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Must stop the test, since the loop below indexes one line per band.
    ASSERT_EQ(lines.size(), kBandCount);

    AudioInfo info(format48k(), nullptr);
    info.windowName = QString::fromLatin1(c.window);
    info.binSmoothing = c.binSmoothing;
    loadBlock(info, samples);
    ASSERT_EQ(info.computeBandLevels(), 0);

    double strongest = -std::numeric_limits<double>::infinity();
    for (double level : info.bandLevel)
        strongest = std::max(strongest, level);
    int compared = 0;
    for (int b = 0; b < kBandCount; ++b) {
        const double expected = lines[b].toDouble();
        // The limit comes from the analyzer's strongest band but is applied to numpy's level. A
        // reference of minus infinity is skipped; a NaN is not, because it compares false, and it
        // then fails EXPECT_NEAR.
        if (expected < strongest - 60)
            continue;
        ++compared;
        EXPECT_NEAR(info.bandLevel[b], expected, 0.01) << "band " << b + 1;
    }
    // Without this the test would pass when every band was skipped.
    EXPECT_GT(compared, 0);
}

INSTANTIATE_TEST_SUITE_P(
    SignalsWindowsAndSmoothing, AgreesWithNumpy,
    ::testing::Values(NumpyCase{"sine1k", "Hann", false}, NumpyCase{"sine1k", "Hamming", false},
                      NumpyCase{"sine1k", "Rectangular", false}, NumpyCase{"sine63", "Hann", true},
                      NumpyCase{"sine12k", "Hamming", true}, NumpyCase{"sine12k", "Rectangular", false},
                      NumpyCase{"white", "Hann", false}, NumpyCase{"white", "Hamming", true},
                      NumpyCase{"white", "Rectangular", true}, NumpyCase{"pink", "Hann", true},
                      NumpyCase{"pink", "Hamming", false}, NumpyCase{"pink", "Rectangular", false}),
    [](const auto& testCase) {
        // Test names may hold only letters, digits and underscores and must be unique in the
        // suite, as in "sine63_Hann_smoothed".
        return std::string(testCase.param.signal) + "_" + testCase.param.window
               + (testCase.param.binSmoothing ? "_smoothed" : "");
    });

// The walk on a spectrum with power in one bin: which band, if any, counts it.
TEST(BandWalk, CountsEachBinInTheRightBandOrNone)
{
    // The bin right after a band's last one is counted nowhere, even if the next band's range
    // already holds it. Band 8 is listed as bins 151 to 189, yet 151 and 152 still go to band 7,
    // 153 is lost and 154 is the first that band 8 gets.
    struct Case {
        int bin;
        int band;  // 1-based, 0 = counted nowhere
    } cases[] = {{36, 1},     {37, 0},     {38, 2},     {47, 0},     {48, 3},
                 {151, 7},    {152, 7},    {153, 0},    {154, 8},    {24357, 29},
                 {24358, 0},  {24359, 30}, {30446, 30}, {30447, 0},  {29, 0}};
    const BandBins bins = bandBinsForRate(48000);
    std::vector<float> power(kBlockSize, 0.0f);
    for (const Case& c : cases) {
        // The bin is cleared again after the walk, so each case sees power in a single bin. That
        // makes the sums exactly 1 or 0, and they can be compared without a tolerance.
        power[c.bin] = 1.0f;
        const BandWalkResult walk = walkBands(power.data(), bins);
        power[c.bin] = 0.0f;
        EXPECT_EQ(walk.closedBands, kBandCount);
        for (int b = 0; b < kBandCount; ++b)
            EXPECT_EQ(walk.sums[b], b + 1 == c.band ? 1.0 : 0.0) << "bin " << c.bin << " band " << b + 1;
    }
}

TEST(BandWalk, BinTableAt48kHz)
{
    // Each entry is a band's first and last bin. A bin is 48000/65536 = 0.732 Hz wide, so band 17
    // with 1208 to 1522 runs from about 885 to 1115 Hz.
    const BandBins bins = bandBinsForRate(48000);
    EXPECT_EQ(bins[0], (std::array<int, 2>{30, 36}));
    EXPECT_EQ(bins[7], (std::array<int, 2>{151, 189}));
    EXPECT_EQ(bins[16], (std::array<int, 2>{1208, 1522}));
    EXPECT_EQ(bins[29], (std::array<int, 2>{24166, 30446}));
}

TEST(BandWalk, OddRatesStayInsideTheSpectrum)
{
    // Dividing by a rate of zero, infinity or NaN gives no usable bin number, and at 8000 Hz the
    // upper bands lie above half the rate. The table must still hold bins that a walk can index.
    for (double rate : {0.0, -1.0, 1.0, 8000.0, std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()}) {
        for (const auto& band : bandBinsForRate(rate)) {
            EXPECT_GE(band[0], 0) << rate;
            EXPECT_LE(band[1], kLastWalkedBin) << rate;
        }
    }
}

// At 44100 Hz band 30 reaches beyond bin 32767 and never closes: it keeps its level,
// the others take each block's level and there is no averaging history.
TEST(BandLevels, At44100HzBand30StaysOpenAndHistoryIsNeverSet)
{
    // Band 30 ends at bin 30446 at 48000 Hz; at 44100 Hz the same frequency is near bin 33137,
    // past the last bin of the half spectrum.
    AudioInfo info(formatAt(44100), nullptr);
    QSignalSpy updates(&info, &AudioInfo::update);
    // A marker value: finding it unchanged after two blocks shows that the open band is not
    // written.
    info.bandLevel[29] = 12.5;
    const auto first = captured(sine(1000, 0.5, kBlockSize, 44100));
    loadBlock(info, first);
    ASSERT_EQ(info.computeBandLevels(), 0);
    const double level1 = info.bandLevel[16];
    // A tenth of the amplitude is 20 dB less. An average with any positive weight would end above
    // level1 - 20.
    const auto second = captured(sine(1000, 0.05, kBlockSize, 44100));
    loadBlock(info, second);
    ASSERT_EQ(info.computeBandLevels(), 0);
    EXPECT_EQ(updates.count(), 2);
    EXPECT_FALSE(info.haveHistory);
    EXPECT_EQ(info.bandLevel[29], 12.5);
    EXPECT_NEAR(info.bandLevel[16], level1 - 20, 0.01);  // replaced, not averaged
}

TEST(BandLevels, LaterBlocksAreAveragedWithTheSmoothingWeight)
{
    const auto loud = captured(sine(1000, 0.5, kBlockSize));
    const auto soft = captured(sine(1000, 0.05, kBlockSize));
    for (int s : {0, 1, 8}) {
        AudioInfo reference(format48k(), nullptr);
        loadBlock(reference, loud);
        reference.computeBandLevels();
        const double l1 = reference.bandLevel[16];
        // Makes the second block replace the first, so l2 is the soft tone's own level and not an
        // average.
        reference.haveHistory = false;
        loadBlock(reference, soft);
        reference.computeBandLevels();
        const double l2 = reference.bandLevel[16];

        AudioInfo info(format48k(), nullptr);
        info.smoothing = s;
        loadBlock(info, loud);
        info.computeBandLevels();
        EXPECT_TRUE(info.haveHistory);
        // The first block is taken whole, whatever the weight, as there is nothing to average it
        // with.
        EXPECT_EQ(info.bandLevel[16], l1);
        loadBlock(info, soft);
        info.computeBandLevels();
        // With levels of about 80 and 60 dB, weight 0 gives 60, weight 1 gives 70 and weight 8
        // gives (640 + 60)/9 = 77.8.
        EXPECT_DOUBLE_EQ(info.bandLevel[16], (l1 * s + l2) / (s + 1)) << "smoothing " << s;
    }
}

// Silence: minus infinity in every band, no undefined conversion anywhere, and a
// weight the user typed as negative or huge neither divides by zero nor overflows.
TEST(BandLevels, SilenceAndOddSmoothingWeightsGiveDefinedLevels)
{
    // Taken literally, the averaging formula fails at these weights: 0 multiplies minus infinity
    // by zero, which is NaN, -1 divides by zero, and the largest int overflows when 1 is added in
    // int.
    struct Case {
        int smoothing;
    } cases[] = {{8}, {0}, {-1}, {-1000}, {std::numeric_limits<int>::max()}};
    const std::vector<float> zeros(kBlockSize, 0.0f);
    const auto tone = captured(sine(1000, 0.5, kBlockSize));
    for (const Case& c : cases) {
        AudioInfo info(format48k(), nullptr);
        info.smoothing = c.smoothing;
        loadBlock(info, zeros);
        ASSERT_EQ(info.computeBandLevels(), 0);
        for (double level : info.bandLevel)
            EXPECT_TRUE(std::isinf(level) && level < 0) << "smoothing " << c.smoothing;
        loadBlock(info, tone);
        ASSERT_EQ(info.computeBandLevels(), 0);
        for (double level : info.bandLevel)
            EXPECT_FALSE(std::isnan(level)) << "smoothing " << c.smoothing;
        // 80.03 is the unit sine's Hann level of 86.05 less 6.02 dB for half the amplitude. With a
        // positive weight, minus infinity times the weight outlasts any finite level added to it.
        if (c.smoothing <= 0)  // no weight: the tone replaces the silence
            EXPECT_NEAR(info.bandLevel[16], 80.03, 0.01) << "smoothing " << c.smoothing;
        else  // the silent history stays until START clears it
            EXPECT_TRUE(std::isinf(info.bandLevel[16])) << "smoothing " << c.smoothing;
    }
}

TEST(BinSmoothing, IsARecursionOverAlreadySmoothedBins)
{
    // Each bin becomes the mean of its already smoothed left neighbour, itself and its unsmoothed
    // right neighbour: p[1] = 3/3 = 1, then p[2] = (1 + 0 + 0)/3. A plain three-point mean would
    // give p[2] = 1 and p[3] = 0.
    std::vector<float> p(kBlockSize, 0.0f);
    p[1] = 3.0f;
    p[32767] = 5.0f;
    smoothBinPowers(p.data());
    EXPECT_FLOAT_EQ(p[1], 1.0f);
    EXPECT_FLOAT_EQ(p[2], 1.0f / 3);
    EXPECT_FLOAT_EQ(p[3], 1.0f / 9);
    EXPECT_EQ(p[0], 0.0f);
    EXPECT_EQ(p[32767], 5.0f);  // the last bins are not smoothed
    EXPECT_FLOAT_EQ(p[32766], 5.0f / 3);  // but their neighbour sees them
}

// An unknown window name refuses the block: no update, nothing changed, the block
// stays ready until a valid name is set.
TEST(BandLevels, UnknownWindowRefusesTheBlockUntilAValidNameIsSet)
{
    AudioInfo info(format48k(), nullptr);
    QSignalSpy updates(&info, &AudioInfo::update);
    info.beginCapture();
    info.windowName = QStringLiteral("Blackman");
    // One value more than a block, because only the value after the last one closes it and starts
    // the analysis.
    const auto tone = sine(1000, 0.5, kBlockSize + 1);
    info.write(int16Bytes(tone));
    EXPECT_EQ(updates.count(), 0);
    EXPECT_TRUE(info.blockReady);
    EXPECT_FALSE(info.recording);
    EXPECT_EQ(info.bandLevel[16], 0.0);
    // While a refused block waits, new values count for the peak but must not overwrite the stored
    // samples.
    info.write(int16Bytes({100, 200}));
    EXPECT_EQ(updates.count(), 0);
    EXPECT_NEAR(info.lastPeak, 200 / 32767.0, 1e-7);  // the peak is still tracked

    info.windowName = QStringLiteral(" hann ");
    // Any further chunk retries the waiting block, here a single zero. The level of 80.03 is that
    // of the stored tone, so the chunks written in between did not disturb it.
    info.write(int16Bytes({0}));
    EXPECT_EQ(updates.count(), 1);
    EXPECT_NEAR(info.bandLevel[16], 80.03, 0.01);
    EXPECT_TRUE(info.recording);
    EXPECT_FALSE(info.blockReady);
}
