/*
 * Checks the conversion of text to integers and the splitting of file names, using tables of
 * inputs without any window.
 */
#include "platform/vcl/Rtl.h"

#include <gtest/gtest.h>

namespace {

// Leading blanks, a sign and hexadecimal with $ or 0x are accepted. The smallest int is written as
// -2147483647 - 1 because 2147483648 does not fit an int literal.
TEST(StrToInt, ConvertsWholeNumbersAsThePlatformDid)
{
    struct Case {
        QString text;
        int value;
    };
    const Case cases[] = {
        {"12", 12}, {"2000", 2000}, {"-54", -54}, {"+7", 7}, {"  16", 16}, {"$1F", 31}, {"0x10", 16},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"007", 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vcl::StrToInt(c.text), c.value) << c.text.toStdString();
}

TEST(StrToInt, AnythingElseIsAConversionErrorNamingTheText)
{
    for (const QString& text : {QString("x"), QString(""), QString("12 "), QString("1.5"), QString("2147483648"),
                                QString("-"), QString("$"), QString("12x"), QString("-2147483649")}) {
        try {
            vcl::StrToInt(text);
            // Reached only if the call returned instead of throwing.
            ADD_FAILURE() << "no error for '" << text.toStdString() << "'";
        } catch (const vcl::EConvertError& error) {
            EXPECT_EQ(std::string(error.what()), "'" + text.toStdString() + "' is not a valid integer value");
        }
    }
}

// Both separators count. The folder keeps its final slash, so folder and name joined give the
// whole path again.
TEST(FileNameParts, NameAndFolder)
{
    EXPECT_EQ(vcl::ExtractFileName("C:\\Tunedeck\\setups\\car.vqp"), "car.vqp");
    EXPECT_EQ(vcl::ExtractFileName("/home/u/car.vqp"), "car.vqp");
    EXPECT_EQ(vcl::ExtractFileName("car.vqp"), "car.vqp");
    EXPECT_EQ(vcl::ExtractFilePath("/home/u/car.vqp"), "/home/u/");
    EXPECT_EQ(vcl::ExtractFilePath("car.vqp"), "");
}

} // namespace
