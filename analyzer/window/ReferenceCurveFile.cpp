#include "window/ReferenceCurveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace sonoview {

namespace {
constexpr int kHeaderLines = 2;
constexpr int kCurveLines = kHeaderLines + kBandCount;
// A valid file is under 200 bytes; a few KiB leave room for blanks and long comments
// in the two header lines without reading an arbitrary file to its end.
constexpr qint64 kMostBytesRead = 16 * 1024;

// "1 line", "2 lines"; `kind` goes before the noun ("1 whole line").
QString lineCount(qsizetype count, const QString& kind = QString())
{
    const QString noun = kind.isEmpty() ? QStringLiteral("line") : kind + QStringLiteral(" line");
    return QStringLiteral("%1 %2%3").arg(count).arg(noun, count == 1 ? QString() : QStringLiteral("s"));
}
}  // namespace

QByteArray encodeReferenceCurve(const TargetCurve& curve)
{
    QByteArray bytes = "ZEL Sonoview\nVersion 1.01\n";
    for (int value : curve)
        bytes += QByteArray::number(value) + '\n';
    return bytes;
}

ReferenceCurveReadResult decodeReferenceCurve(const QByteArray& read, bool onlyTheBeginning)
{
    ReferenceCurveReadResult result;
    // Looked at before a cut line is dropped: a file of zeros holds no line feed at all.
    if (read.contains('\0')) {
        result.problem = QStringLiteral("it is not a text file");
        return result;
    }
    // A line cut at the end of what was read is not taken: its number would be cut
    // short as well ("-15" read as "-1").
    const QByteArray bytes = onlyTheBeginning ? read.left(read.lastIndexOf('\n') + 1) : read;
    const QList<QByteArray> lines = bytes.split('\n');
    // split() gives one element more than there are line feeds; a last line without
    // its line feed still counts.
    int complete = int(lines.size());
    if (!lines.isEmpty() && lines.last().isEmpty())
        --complete;
    if (complete < kCurveLines) {
        result.problem = onlyTheBeginning
                             ? QStringLiteral("its first %1 KiB hold %2, a reference curve needs %3 lines")
                                   .arg(kMostBytesRead / 1024)
                                   .arg(lineCount(complete, QStringLiteral("whole")))
                                   .arg(kCurveLines)
                             : QStringLiteral("it holds %1, a reference curve needs %2 lines")
                                   .arg(lineCount(complete))
                                   .arg(kCurveLines);
        return result;
    }
    TargetCurve curve{};
    for (int band = 0; band < kBandCount; ++band) {
        QByteArray line = lines[kHeaderLines + band];
        if (line.endsWith('\r'))
            line.chop(1);
        bool ok = false;
        const int value = QString::fromLatin1(line).toInt(&ok, 10);
        if (!ok) {
            result.problem = QStringLiteral("line %1 is not a whole number").arg(kHeaderLines + band + 1);
            return result;
        }
        curve[band] = value;
    }
    result.curve = curve;
    return result;
}

ReferenceCurveReadResult readReferenceCurveFile(const QString& path)
{
    // Only a regular file is opened: opening a named pipe waits until something
    // writes to it, and a device can deliver without end.
    if (const QFileInfo info(path); info.exists() && !info.isFile()) {
        ReferenceCurveReadResult result;
        result.problem = QStringLiteral("it is not a regular file");
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReferenceCurveReadResult result;
        result.problem = QStringLiteral("it cannot be read (%1)").arg(file.errorString());
        return result;
    }
    const QByteArray bytes = file.read(kMostBytesRead);
    return decodeReferenceCurve(bytes, !file.atEnd());
}

bool writeReferenceCurveFile(const QString& path, const TargetCurve& curve)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = encodeReferenceCurve(curve);
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

}  // namespace sonoview
