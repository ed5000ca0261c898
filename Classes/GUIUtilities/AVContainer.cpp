#include "Classes/GUIUtilities/AVContainer.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(AVContainer, fw::Object, fw::NotArchivable)

AVContainer::~AVContainer()
{
    if (_document)
        fw::logf("%s - %@", "-[AVContainer dealloc]", "don't forget to call documentWillClose");
}

AVContainer* AVContainer::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[AVContainer init]", className());
    return this;
}

AVContainer* AVContainer::initWithOwnerView(fw::View* ownerView, MyDocument* document)
{
    if (!document)
        fw::logf("%s - %@ == NULL", "-[AVContainer initWithOwnerView:document:]", "pDocument");
    _ownerView = ownerView;
    _document = document;
    return this;
}

void AVContainer::documentWillClose()
{
    _document = nullptr;
}
