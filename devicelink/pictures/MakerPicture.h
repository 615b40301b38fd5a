#pragma once
// The maker's picture, drawn by code: the Veltrona word mark over a sound wave on a
// transparent ground. One source for the connect window, the updater and the
// panels' about plate.
#include <QImage>
#include <QPainter>
#include <QRectF>

namespace devicelink {

QImage DrawMakerPicture(int width, int height);

// The word mark alone, in brushed silver, centred in the area.
void PaintMakerWordMark(QPainter& painter, const QRectF& area);

} // namespace devicelink
