/*
 * Binds the action selector controlChanged: to the virtual method of that name, so a single
 * registration and a single set-up routine serve every editor derived from this base.
 */
#include "Classes/Inspector/FieSingleControl.h"

#include "Classes/Base/ObjectExt.h"

namespace {
void setupSingleControl(fw::Class& c)
{
    c.addMethod("controlChanged:", [](fw::Object* o, const fw::Arguments&) {
        static_cast<FieSingleControlBase*>(o)->controlChanged();
        return fw::Value();
    });
}
}  // namespace

FW_DEFINE_CLASS_WITH(FieSingleControlBase, FieBase, fw::NotArchivable, setupSingleControl)

void FieSingleControlBase::mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item)
{
    ObjectExt::fiePutValue(item, value, keyPath);
}

void FieSingleControlBase::adoptControl(const fw::Ref<fw::Control>& control)
{
    // Derived editors get this reference back through a static cast in button(), so the control
    // passed in must be of the kind the editor was declared with.
    _control = control;
    control->setControlSize(fw::ControlSize::Small);
    control->setFontSize(10);
    control->setAutoresizingMask(fw::ViewWidthSizable);
    control->setTarget(this);
    control->setAction(fw::Selector("controlChanged:"));
    addSubview(control);
}
