#pragma once
// The few run-time library routines the windows use, with the platform's behaviour.
#include <QString>

#include <stdexcept>
#include <string>
#include <string_view>

namespace vcl {

// The conversion error of StrToInt; what() is the platform's text, e.g.
// "'x' is not a valid integer value". The application shows it like any exception.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A whole number in 32 bits: leading blanks, an optional sign, decimal digits or hex
// after "$" or "0x"; anything else (trailing text, an empty field, out of range) throws
// EConvertError.
int StrToInt(const QString& text);

// The programs keep their texts and file names as std::string in UTF-8, as the file
// dialogs give them and the file system takes them; these two are the one conversion
// between such a text and what a window shows.
QString QStringOf(std::string_view text);
std::string StdStringOf(const QString& text);

// The name part of a path (after the last '\\', '/' or ':').
QString ExtractFileName(const QString& path);
// The folder part with its closing separator.
QString ExtractFilePath(const QString& path);

} // namespace vcl
