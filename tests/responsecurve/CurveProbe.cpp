// Reads one setting per line on stdin and prints the selected channel's response
// curve for it, for the scipy comparison in check_response_curve.py:
//   CURVE key=value ...
// with the keys (each optional; a fresh model with the defaults otherwise)
//   gen=G family=F N=n      the description's generation, family, crossover resolution
//   steps=S                 the equaliser's frequency steps (after the reset)
//   sel=c                   the selected (and only linked) channel
//   eqbypass=0|1
//   band=b,gain,q,index     one band of the selected channel (repeatable)
//   par=gain,freq,q,hz,bypass
//   hp=type,freq,slope,q,hz,bypass   lp=...   (applied through the linked setter)
// Answer: CURVE, the 1100 curve values, "|", the 30 band indices of the selected
// channel afterwards. Doubles are printed with 17 significant digits.
#include "../model/ModelTestSupport.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace settingmodel;

namespace {

std::vector<int> Numbers(const std::string& text)
{
    std::vector<int> values;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        values.push_back(std::stoi(item));
    return values;
}

void ApplyCrossover(SettingModel& m, int channel, bool highpass, const std::vector<int>& v)
{
    if (v.size() != 6)
        throw std::runtime_error("a crossover takes type,freq,slope,q,hz,bypass");
    if (highpass) {
        m.SetHighpassHz(channel, v[4]);
        m.SetCrossoverParamLinked(kHighpassTypeParam, v[0]);
        m.SetCrossoverParamLinked(kHighpassSlopeParam, v[2]);
        m.SetCrossoverParamLinked(kHighpassQParam, v[3]);
        m.SetCrossoverParamLinked(kHighpassBypassParam, v[5]);
        m.SetCrossoverParamLinked(kHighpassFrequencyParam, v[1]);
    } else {
        m.SetLowpassHz(channel, v[4]);
        m.SetCrossoverParamLinked(kLowpassTypeParam, v[0]);
        m.SetCrossoverParamLinked(kLowpassSlopeParam, v[2]);
        m.SetCrossoverParamLinked(kLowpassQParam, v[3]);
        m.SetCrossoverParamLinked(kLowpassBypassParam, v[5]);
        m.SetCrossoverParamLinked(kLowpassFrequencyParam, v[1]);
    }
}

void Curve(std::istringstream& in)
{
    std::vector<std::pair<std::string, std::string>> settings;
    std::string token;
    while (in >> token) {
        const auto eq = token.find('=');
        settings.emplace_back(token.substr(0, eq), token.substr(eq + 1));
    }
    DescriptionFields fields = modeltest::DistinctAddressFields();
    for (const auto& [key, value] : settings) {
        if (key == "gen")
            fields.deviceGeneration = std::stoi(value);
        else if (key == "family")
            fields.deviceFamily = std::stoi(value);
        else if (key == "N")
            fields.crossoverResolution = std::stoi(value);
    }
    modeltest::ModelFixture fx(fields);
    SettingModel& m = *fx.model;
    SettingFields& f = m.MutableFields();
    int channel = 0;
    for (const auto& [key, value] : settings) {
        if (key == "steps") {
            m.SetEqFrequencySteps(std::stoi(value));
        } else if (key == "sel") {
            channel = std::stoi(value);
            m.SetSelectedChannel(channel);
            m.SetLinkMask(1u << unsigned(channel));
        } else if (key == "eqbypass") {
            m.SetEqBypass(std::stoi(value));
        } else if (key == "band") {
            const std::vector<int> v = Numbers(value);
            const auto e = std::size_t(EqElement(v.at(0), channel));
            f.eqGain[e] = v.at(1);
            f.eqQ[e] = uint8_t(v.at(2));
            f.eqFrequencyIndex[e] = uint8_t(v.at(3));
        } else if (key == "par") {
            const std::vector<int> v = Numbers(value);
            const auto c = std::size_t(channel);
            f.parametric.gain[c] = v.at(0);
            f.parametric.frequency[c] = v.at(1);
            f.parametric.q[c] = v.at(2);
            f.parametric.hz[c] = v.at(3);
            f.parametric.bypass[c] = v.at(4);
        } else if (key == "hp" || key == "lp") {
            ApplyCrossover(m, channel, key == "hp", Numbers(value));
        }
    }
    m.UpdateResponseCurve();
    for (double v : m.ResponseCurve())
        std::printf(" %.17g", v);
    std::printf(" |");
    for (int b = 0; b < kEqBands; ++b)
        std::printf(" %d", m.GetEqBandFrequencyIndex(b, channel));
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
        if (op == "CURVE") {
            Curve(in);
        } else {
            std::fprintf(stderr, "unknown request: %s\n", line.c_str());
            return 2;
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
