#pragma once
// Faces of the panels' picture buttons and the knobs of their sliders. A button
// has up to three faces: normal, on (the same plate with a lit indicator, never a
// brighter caption band) and pressed (pressed in, contents one pixel down-right).
#include "panels/PanelBox.h"

#include <QColor>
#include <QImage>
#include <QString>

namespace panels::pictures {

enum class Face { Normal, On, Pressed };

// A plate with an engraved label and, when indicator is valid, an LED at its left
// that is lit in the on face.
QImage DrawLabelledButton(PanelSize size, const QString& label, Face face, const QColor& indicator = QColor());

// A plate for a caption label: a dark band from the caption's place (5, 7) to
// bandRight, 15 rows high; the on face lights the frame and an LED strip under the
// band in the accent colour.
QImage DrawCaptionButton(PanelSize size, Face face, const QColor& accent, int bandRight);

enum class TitleGlyph { Minimize, Third, Close };
QImage DrawTitleButton(PanelSize size, TitleGlyph glyph, Face face);

// The link button: a chain link, green when on.
QImage DrawLinkButton(PanelSize size, bool on);

// A tick box for the volume toggles: empty when off, a green tick when on.
QImage DrawTickToggle(PanelSize size, bool on);

enum class KnobLook { Normal, Active, Off };
// The knob of the horizontal sliders: a fader cap with a centre line.
QImage DrawHorizontalKnob(KnobLook look);
// The knob of the vertical sliders. Normal and off are 23 × 16; the active knob is the
// normal knob at the same place plus a glow along its right and bottom, 25 × 18.
QImage DrawVerticalKnob(KnobLook look);

} // namespace panels::pictures
