#pragma once
// The panels' pictures, drawn by code from the panels' layout constants and looked
// up by form and name at exactly the sizes the panels use, for example
// Picture(Form::Main, "SliderVertical"). The first look-up of a form draws its pictures.
#include <QImage>
#include <QString>

#include <map>
#include <vector>

namespace panels::pictures {

enum class Form { Main, Align, Config };
inline constexpr Form kForms[] = {Form::Main, Form::Align, Form::Config};

using PictureSet = std::map<QString, QImage>;

// The form's class name, as the dump tool files its pictures: TForm2, TForm5, TForm7.
QString FormName(Form form);

// Every picture of the form, drawn afresh.
PictureSet DrawFormPictures(Form form);

// Draws every picture of every form once; later look-ups only find them.
void DrawAllPictures();

// The named picture of the form; a null image for a name the form does not have.
const QImage& Picture(Form form, const QString& name);
std::vector<QString> PictureNames(Form form);

// The main panel's slope track with a tick at every value from 0 to maximum
// (SlopeTrack2, 3, 5 and 7: the maxima the filter types give the slope slider).
QString SlopeTrackName(int maximum);

} // namespace panels::pictures
