#include "window/ReferenceCurveFile.h"

#include <QFile>
#include <QSaveFile>

namespace sonoview {

namespace {
constexpr int kHeaderLines = 2;
constexpr int kCurveLines = kHeaderLines + kBandCount;
// A valid file is under 200 bytes; a few KiB leave room for blanks and long comments
// in the two header lines without reading an arbitrary file to its end.
constexpr qint64 kMostBytesRead = 16 * 1024;
}  // namespace

QByteArray encodeReferenceCurve(const TargetCurve& curve)
{
    QByteArray bytes = "ZEL Sonoview\nVersion 1.01\n";
    for (int value : curve)
        bytes += QByteArray::number(value) + '\n';
    return bytes;
}

ReferenceCurveReadResult decodeReferenceCurve(const QByteArray& bytes, bool onlyTheBeginning)
{
    ReferenceCurveReadResult result;
    if (bytes.contains('\0')) {
        result.problem = QStringLiteral("it is not a text file");
        return result;
    }
    const QList<QByteArray> lines = bytes.split('\n');
    // split() gives one element more than there are line feeds; a last line without
    // its line feed still counts.
    int complete = int(lines.size());
    if (!lines.isEmpty() && lines.last().isEmpty())
        --complete;
    if (complete < kCurveLines) {
        result.problem = onlyTheBeginning
                             ? QStringLiteral("its first %1 KiB hold %2 whole lines, a reference curve needs %3")
                                   .arg(kMostBytesRead / 1024)
                                   .arg(complete)
                                   .arg(kCurveLines)
                             : QStringLiteral("it holds %1 lines, a reference curve needs %2")
                                   .arg(complete)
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReferenceCurveReadResult result;
        result.problem = QStringLiteral("it cannot be read (%1)").arg(file.errorString());
        return result;
    }
    QByteArray bytes = file.read(kMostBytesRead);
    const bool cut = !file.atEnd();
    // A line cut at the limit is not taken: its number would be cut short as well
    // ("-15" read as "-1").
    if (cut)
        bytes.truncate(bytes.lastIndexOf('\n') + 1);
    return decodeReferenceCurve(bytes, cut);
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
