#include "panels/pictures/PictureCatalog.h"

#include "panels/pictures/FormRecipes.h"
#include "platform/vcl/FontFiles.h"

namespace panels::pictures {
namespace {

std::map<Form, PictureSet>& Drawn()
{
    static std::map<Form, PictureSet> drawn;
    return drawn;
}

} // namespace

QString FormName(Form form)
{
    switch (form) {
    case Form::Main: return QStringLiteral("TForm2");
    case Form::Align: return QStringLiteral("TForm5");
    case Form::Config: return QStringLiteral("TForm7");
    }
    return {};
}

PictureSet DrawFormPictures(Form form)
{
    vcl::LoadFontFiles();
    switch (form) {
    case Form::Main: return DrawMainPictures();
    case Form::Align: return DrawAlignPictures();
    case Form::Config: return DrawConfigPictures();
    }
    return {};
}

void DrawAllPictures()
{
    for (Form form : kForms)
        if (!Drawn().contains(form))
            Drawn().emplace(form, DrawFormPictures(form));
}

const QImage& Picture(Form form, const QString& name)
{
    static const QImage none;
    DrawAllPictures();
    const PictureSet& set = Drawn().at(form);
    const auto found = set.find(name);
    return found == set.end() ? none : found->second;
}

std::vector<QString> PictureNames(Form form)
{
    DrawAllPictures();
    std::vector<QString> names;
    for (const auto& entry : Drawn().at(form))
        names.push_back(entry.first);
    return names;
}

} // namespace panels::pictures
