/*
 * Maps UInt8 and Int16 to their full-scale values, other formats to 0.
 */
#include "capture/SampleConversion.h"

namespace sonoview {

quint16 maxAmplitudeFor(const QAudioFormat& format)
{
    switch (format.sampleFormat()) {
    case QAudioFormat::UInt8: return 255;
    case QAudioFormat::Int16: return 32767;
    default: return 0;
    }
}

}  // namespace sonoview
