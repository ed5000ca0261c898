/*
 * Makes test boxes from a layer or from an archive; both ways lay down the standard properties
 * first and write the box's own values over them, so that order must stay.
 */
#include "ModelFixtures.h"

#include "Classes/Model/SBClip_Fie.h"
#include "Classes/Model/SBClip_Handle.h"

FW_DEFINE_CLASS(TestBox, SelectableBox, fw::Archivable)
FW_DEFINE_CLASS(TestLayer, GraphicsLayer, fw::NotArchivable)
FW_DEFINE_CLASS(TestView, GraphicsView, fw::NotArchivable)

fw::Ref<TestBox> TestBox::boxIn(GraphicsLayer* layer, fw::Point origin, fw::Size size)
{
    auto box = fw::make<TestBox>();
    box->initWithGraphicsLayer(layer);
    box->addStandardProperties();
    box->properties()->setObject(origin, "origin");
    box->properties()->setObject(size, "size");
    // The plan height of the size is stored as depth, so a 100 by 50 box is 100 wide, 50 deep and
    // 80 high.
    box->properties()->setObject(80.0f, "height");
    box->setFloatPropertyForKey("width", float(size.width), 10, 500);
    box->setFloatPropertyForKey("depth", float(size.height), 10, 400);
    if (auto* l = dynamic_cast<TestLayer*>(layer))
        l->items.push_back(box);
    return box;
}

SBRatio TestBox::doGetDesiredRatio(int baseAxis)
{
    SBRatio r;
    r.width = ratio.width;
    r.height = ratio.height;
    r.depth = ratio.depth;
    r.flags = proportionalAxes;
    // Axis 0 picks the handle strategy; a nonzero axis is passed on as the one to scale by.
    if (baseAxis == 0)
        r.clip = std::make_unique<SBClip_Handle>();
    else
        r.clip = std::make_unique<SBClip_Fie>(baseAxis);
    return r;
}

bool TestBox::initWithCoder(fw::KeyedUnarchiver& coder)
{
    if (!SelectableBox::initWithCoder(coder))
        return false;
    addStandardProperties();
    properties()->setObject(80.0f, "height");
    setPropertiesFromDecoder(coder);
    return true;
}
