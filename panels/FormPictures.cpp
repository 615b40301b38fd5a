#include "panels/FormPictures.h"

#include "platform/vcl/Forms.h"

#include <stdexcept>

namespace panels {

FormPictures::FormPictures(vcl::TForm& form, pictures::Form which, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const QString key = QString::fromLatin1(name);
        auto* image = new vcl::TImage(&form);
        image->SetName(key);
        image->SetPicture(vcl::TPicture(pictures::Picture(which, key), key));
        image->SetBounds(0, 0, 0, 0);
        image->Hide();
        images_[key] = image;
    }
}

vcl::TImage* FormPictures::operator[](const QString& name) const
{
    const auto found = images_.find(name);
    if (found == images_.end())
        throw std::logic_error("the form has no picture component " + name.toStdString());
    return found->second;
}

} // namespace panels
