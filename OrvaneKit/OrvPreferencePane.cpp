#include "OrvaneKit/OrvPreferencePane.h"

#include "Platform/Graphics/Image.h"
#include "Platform/UI/Nib.h"
#include "Platform/UI/View.h"

static void setupPane(fw::Class& c)
{
    c.addProperty(
        "contentView", [](fw::Object* o) { return fw::Value(fw::Ref<fw::View>(static_cast<OrvPreferencePane*>(o)->contentView())); },
        [](fw::Object* o, const fw::Value& v) { static_cast<OrvPreferencePane*>(o)->setContentView(v.asRef<fw::View>()); });
    c.addProperty(
        "paneName", [](fw::Object* o) { return fw::Value(static_cast<OrvPreferencePane*>(o)->paneName()); },
        [](fw::Object* o, const fw::Value& v) { static_cast<OrvPreferencePane*>(o)->setPaneName(v.toString()); });
    c.addProperty(
        "nibName", [](fw::Object* o) { return fw::Value(static_cast<OrvPreferencePane*>(o)->nibName()); },
        [](fw::Object* o, const fw::Value& v) { static_cast<OrvPreferencePane*>(o)->setNibName(v.toString()); });
    c.addProperty(
        "icon", [](fw::Object* o) { return fw::Value(fw::Ref<fw::Image>(static_cast<OrvPreferencePane*>(o)->icon())); },
        [](fw::Object* o, const fw::Value& v) { static_cast<OrvPreferencePane*>(o)->setIcon(v.asRef<fw::Image>()); });
}

FW_DEFINE_CLASS_WITH(OrvPreferencePane, fw::Object, fw::NotArchivable, setupPane)

void OrvPreferencePane::loadNib()
{
    if (nibName().isEmpty())
        return;
    fw::Nib::loadNibNamed(nibName(), this);
}
