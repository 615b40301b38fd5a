/*
 * Keeps each form's pictures in a cache that is filled on first use, and answers look-ups from it.
 * Picture and PictureNames go through DrawnSet, which on a miss has DrawFormPictures draw the
 * whole form and stores the result. DrawAllPictures runs the same path for every form in kForms
 * ahead of time. DrawFormPictures by itself never touches the cache.
 */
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

const PictureSet& DrawnSet(Form form)
{
    auto found = Drawn().find(form);
    if (found == Drawn().end())
        found = Drawn().emplace(form, DrawFormPictures(form)).first;
    return found->second;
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
    // The fonts are loaded before any recipe runs, because the drawing may measure and paint text.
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
        DrawnSet(form);
}

QString SlopeTrackName(int maximum)
{
    return QStringLiteral("SlopeTrack%1").arg(maximum);
}

const QImage& Picture(Form form, const QString& name)
{
    // Static, so the reference returned for an unknown name outlives the call.
    static const QImage none;
    const PictureSet& set = DrawnSet(form);
    const auto found = set.find(name);
    return found == set.end() ? none : found->second;
}

std::vector<QString> PictureNames(Form form)
{
    std::vector<QString> names;
    for (const auto& entry : DrawnSet(form))
        names.push_back(entry.first);
    return names;
}

} // namespace panels::pictures
