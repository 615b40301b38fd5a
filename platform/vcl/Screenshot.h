#pragma once
// Pictures of windows for review and for tests: what a widget shows, composed with its
// children (QWidget::grab), saved as PNG.
#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

namespace vcl {

// What the widget shows now, at one pixel per logical pixel.
QImage GrabWidget(QWidget& widget);
// Saves the widget's picture as PNG; false when the file cannot be written.
bool SaveWidgetPng(QWidget& widget, const QString& path);
// Saves every shown window of the program into the folder as "<title>.png" (characters
// that cannot be in a file name become '_'); returns the paths written.
QStringList SaveShownWindowsPng(const QString& folder);

} // namespace vcl
