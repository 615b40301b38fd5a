// Reads one request per line on stdin and prints the answer on stdout, for the
// scipy comparison in check_crossovers.py:
//   ROW type slope                       -> the 12 columns of the family table's row
//   DB HP|LP type slope qTenths F f...   -> the display magnitude in dB at each f
//   WORDS HP|LP type slope qTenths F     -> the words the model sends for the
//                                           crossover at F Hz: 3 biquads, then the first order
//   EQ gen family steps band index qTenths gain
//                                        -> band frequency in Hz | the band's words
// Doubles are printed with 17 significant digits, so they read back exactly.
#include "../model/ModelTestSupport.h"
#include "settingmodel/CrossoverDesign.h"
#include "settingmodel/CrossoverTables.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

using namespace settingmodel;

namespace {

void PrintWords(const std::vector<RecordedDspWrite>& writes)
{
    std::printf(" |");
    for (const auto& w : writes)
        for (std::size_t i = 0; i + 3 < w.bytes.size(); i += 4)
            std::printf(" %02X%02X%02X%02X", w.bytes[i], w.bytes[i + 1], w.bytes[i + 2], w.bytes[i + 3]);
}

CrossoverSide SideOf(const std::string& text)
{
    return text == "HP" ? CrossoverSide::Highpass : CrossoverSide::Lowpass;
}

void Row(std::istringstream& in)
{
    int type = 0, slope = 0;
    in >> type >> slope;
    for (double v : FilterTableRowFor(type, slope))
        std::printf(" %.17g", v);
}

void Db(std::istringstream& in)
{
    std::string side;
    int type = 0, slope = 0, q = 0;
    double corner = 0, f = 0;
    in >> side >> type >> slope >> q >> corner;
    const CrossoverSections sections = DesignCrossoverSections(SideOf(side), type, slope, q, corner);
    while (in >> f)
        std::printf(" %.17g", CrossoverSectionsDb(SideOf(side), sections, f));
}

void Words(std::istringstream& in)
{
    std::string side;
    int type = 0, slope = 0, q = 0, corner = 0;
    in >> side >> type >> slope >> q >> corner;
    modeltest::ModelFixture fx(modeltest::DistinctAddressFields());
    fx.sink.Clear();
    if (side == "HP")
        fx.model->SendHighpass(0, type, corner, slope, 6, q, 1, 0);
    else
        fx.model->SendLowpass(0, type, corner, slope, 6, q, 1, 0);
    PrintWords(fx.sink.writes);
}

void Eq(std::istringstream& in)
{
    int generation = 0, family = 0, steps = 0, band = 0, index = 0, q = 0, gain = 0;
    in >> generation >> family >> steps >> band >> index >> q >> gain;
    DescriptionFields fields = modeltest::DistinctAddressFields();
    fields.deviceGeneration = generation;
    fields.deviceFamily = family;
    modeltest::ModelFixture fx(fields);
    SettingModel& m = *fx.model;
    m.SetEqFrequencySteps(steps);
    m.SetLinkMask(1);
    m.SetEqBandFrequencyLinked(band, index);
    m.SetEqBandQLinked(band, q);
    const double hz = m.GetEqBandFrequencyHz(band, 0);
    // Read again, as the design does: generation 3 may have moved the index back.
    fx.sink.Clear();
    m.SetEqBandGainLinked(band, gain);
    std::printf(" %.17g", hz);
    PrintWords(fx.sink.writes);
}

} // namespace

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string op;
        in >> op;
        std::printf("%s", op.c_str());
        if (op == "ROW")
            Row(in);
        else if (op == "DB")
            Db(in);
        else if (op == "WORDS")
            Words(in);
        else if (op == "EQ")
            Eq(in);
        else {
            std::fprintf(stderr, "unknown request: %s\n", line.c_str());
            return 2;
        }
        std::printf("\n");
    }
    return 0;
}
