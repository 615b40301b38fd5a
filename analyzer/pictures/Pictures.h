#pragma once

#include <QImage>

// The analyzer's two pictures, drawn here rather than shipped as artwork: the
// window icon and the maker's logo shown in both bottom and top bars.
namespace sonoview {

QImage drawAnalyzerIcon();  // 256 x 256
QImage drawMakerLogo();     // 150 x 50

}  // namespace sonoview
