/*
 * Parses integers, splits paths and converts between QString and UTF-8 text, without shared state.
 * StrToInt reads from left to right and reports every failure through one lambda that throws, so
 * the code after a fail() call isn't reached.
 */
#include "platform/vcl/Rtl.h"

#include <limits>

namespace vcl {

int StrToInt(const QString& text)
{
    const auto fail = [&] { throw EConvertError(("'" + text + "' is not a valid integer value").toStdString()); };
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    // The prefix comes after the sign, so "-$1F" is read as -31.
    int base = 10;
    if (i < text.size() && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == QLatin1Char('0') &&
               (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // An empty text, or a sign or prefix with nothing after it, ends here.
    if (i >= text.size())
        fail();
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = QChar(text[i]).isDigit() ? text[i].digitValue()
                          : base == 16 && QStringLiteral("abcdefABCDEF").contains(text[i])
                              ? text[i].toLower().unicode() - 'a' + 10
                              : -1;
        if (digit < 0 || digit >= base)
            fail();
        value = value * base + digit;
        // Checking after each digit keeps the 64-bit value from overflowing on long input. The
        // extra 1 lets 2147483648 through for "-2147483648"; without a minus sign the range check
        // below rejects it.
        if (value > int64_t(std::numeric_limits<int>::max()) + 1)
            fail();
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        fail();
    return int(value);
}

namespace {

// Gives -1 when there is no separator, so the callers' + 1 yields 0: the whole path is then the
// name and the folder is empty.
qsizetype LastSeparator(const QString& path)
{
    return std::max({path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')),
                     path.lastIndexOf(QLatin1Char(':'))});
}

} // namespace

QString ExtractFileName(const QString& path)
{
    return path.mid(LastSeparator(path) + 1);
}

QString ExtractFilePath(const QString& path)
{
    return path.left(LastSeparator(path) + 1);
}

QString QStringOf(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string StdStringOf(const QString& text)
{
    return text.toStdString();
}

} // namespace vcl
