// Reads one request per line on stdin and prints the answer on stdout, for the
// scipy comparison in check_filters.py:
//   LP1|HP1 f dB          -> a1 b0 b1 and the words b0 b1 a1
//   PEQ|LP2|HP2 f dB Q     -> a0 a1 a2 b0 b1 b2 and the words b0 b1 b2 a1 a2
//   AP f Q                 -> as PEQ
//   RPEQ f fc Q dB | RLP2|RHP2 f fc Q | RLP1|RHP1 f fc  -> magnitude in dB
//   ENC v | GAIN dB        -> one word
// Doubles are printed with 17 significant digits, so they read back exactly.
#include "settingmodel/DspWord.h"
#include "settingmodel/FilterMaths.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

using namespace settingmodel;

namespace {

void PrintDouble(double v)
{
    std::printf(" %.17g", v);
}

void PrintWords(const std::uint8_t* bytes, std::size_t n)
{
    std::printf(" |");
    for (std::size_t i = 0; i < n; i += 4)
        std::printf(" %02X%02X%02X%02X", bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]);
}

void PrintSecondOrder(const BiquadCoefficients& c)
{
    for (double v : {c.a0, c.a1, c.a2, c.b0, c.b1, c.b2})
        PrintDouble(v);
    std::uint8_t bytes[kBiquadBytes];
    PackBiquad(c, bytes);
    PrintWords(bytes, sizeof bytes);
}

void PrintFirstOrder(const BiquadCoefficients& c)
{
    for (double v : {c.a1, c.b0, c.b1})
        PrintDouble(v);
    std::uint8_t bytes[kFirstOrderBytes];
    PackFirstOrder(c, bytes);
    PrintWords(bytes, sizeof bytes);
}

void PrintWord(DspWord w)
{
    std::printf(" %08X", unsigned(w));
}

// Reads doubles with strtod, which also takes "inf" and "nan".
class Arguments {
public:
    explicit Arguments(std::istringstream& in) : in_(in) {}
    Arguments& operator>>(double& v)
    {
        std::string token;
        if (!(in_ >> token)) {
            ok_ = false;
            return *this;
        }
        char* end = nullptr;
        v = std::strtod(token.c_str(), &end);
        ok_ = ok_ && *end == '\0';
        return *this;
    }
    explicit operator bool() const { return ok_; }

private:
    std::istringstream& in_;
    bool ok_ = true;
};

bool Answer(const std::string& line)
{
    std::istringstream words(line);
    std::string op;
    words >> op;
    Arguments in(words);
    double a = 0, b = 0, c = 0, d = 0;
    BiquadCoefficients k;
    std::printf("%s", op.c_str());
    if (op == "LP1" && in >> a >> b) { CalcLowPass1(a, b, k); PrintFirstOrder(k); }
    else if (op == "HP1" && in >> a >> b) { CalcHighPass1(a, b, k); PrintFirstOrder(k); }
    else if (op == "PEQ" && in >> a >> b >> c) { CalcPeakingEq(a, b, c, k); PrintSecondOrder(k); }
    else if (op == "LP2" && in >> a >> b >> c) { CalcLowPass2(a, b, c, k); PrintSecondOrder(k); }
    else if (op == "HP2" && in >> a >> b >> c) { CalcHighPass2(a, b, c, k); PrintSecondOrder(k); }
    else if (op == "AP" && in >> a >> b) { CalcAllPass(a, b, k); PrintSecondOrder(k); }
    else if (op == "RPEQ" && in >> a >> b >> c >> d) PrintDouble(PeakingEqResponse(a, b, c, d));
    else if (op == "RLP2" && in >> a >> b >> c) PrintDouble(LowPass2Response(a, b, c));
    else if (op == "RHP2" && in >> a >> b >> c) PrintDouble(HighPass2Response(a, b, c));
    else if (op == "RLP1" && in >> a >> b) PrintDouble(LowPass1Response(a, b));
    else if (op == "RHP1" && in >> a >> b) PrintDouble(HighPass1Response(a, b));
    else if (op == "ENC" && in >> a) PrintWord(EncodeFraction(a));
    else if (op == "GAIN" && in >> a) PrintWord(GainWord(a));
    else return false;
    std::printf("\n");
    return true;
}

} // namespace

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty())
            continue;
        if (!Answer(line)) {
            std::fprintf(stderr, "filter_probe: cannot read \"%s\"\n", line.c_str());
            return 2;
        }
    }
    return 0;
}
