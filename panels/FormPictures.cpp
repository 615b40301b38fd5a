/*
 * Creates a form's hidden picture components and finds them again by name.
 */
#include "panels/FormPictures.h"

#include "platform/vcl/Forms.h"

#include <stdexcept>

namespace panels {

vcl::TImage* MakeFormPicture(vcl::TForm& form, pictures::Form which, const QString& name)
{
    // The form is the owner; the map in FormPictures merely keeps the pointer and deletes nothing.
    auto* image = new vcl::TImage(&form);
    image->SetName(name);
    image->SetPicture(vcl::TPicture(pictures::Picture(which, name), name));
    image->SetBounds(0, 0, 0, 0);
    image->Hide();
    return image;
}

FormPictures::FormPictures(vcl::TForm& form, pictures::Form which, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const QString key = QString::fromLatin1(name);
        // A name given twice makes two components, and the map keeps the later one.
        images_[key] = MakeFormPicture(form, which, key);
    }
}

vcl::TImage* FormPictures::operator[](const QString& name) const
{
    const auto found = images_.find(name);
    // A misspelt name fails here, with the name in the message, and not later through a null
    // pointer.
    if (found == images_.end())
        throw std::logic_error("the form has no picture component " + name.toStdString());
    return found->second;
}

} // namespace panels
