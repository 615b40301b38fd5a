#pragma once
// A panel's design-time picture components: one TImage per named picture of the form,
// made in the order given (so later ones lie above earlier ones, and every run-time
// widget above them all), named after the picture and hidden until a builder places it
// or lends its bitmap to a button or knob of the kit.
#include "panels/pictures/PictureCatalog.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

#include <QString>

#include <initializer_list>
#include <map>

namespace panels {

// One hidden picture component of the form, named after its picture, at 0, 0 and of no size.
vcl::TImage* MakeFormPicture(vcl::TForm& form, pictures::Form which, const QString& name);

class FormPictures {
public:
    FormPictures(vcl::TForm& form, pictures::Form which, std::initializer_list<const char*> names);

    // The component of that name; it must be one of the names given.
    vcl::TImage* operator[](const QString& name) const;

private:
    std::map<QString, vcl::TImage*> images_;
};

} // namespace panels
