#include "Classes/Base/ToolbarConfig.h"

#include "Classes/Base/FontUtils.h"
#include "Platform/Graphics/Shadow.h"

#include <cmath>

namespace {
fw::TextAttributes shadowed(float size)
{
    fw::TextAttributes attributes = fw::TextAttributes::withFont(FontUtils::controlFontOfSize(size));
    attributes.shadow = fw::Shadow::shadowWithOffset(fw::Size(0, -1), 0, fw::Color::deviceWhite(1.0, 0.4));
    return attributes;
}
}  // namespace

ToolbarConfig::ToolbarConfig() : _normal(shadowed(10)), _small(shadowed(8)), _large(shadowed(12))
{
    _small.expansion = -0.3;
}

ToolbarConfig& ToolbarConfig::shared()
{
    static ToolbarConfig config;
    return config;
}

fw::TextAttributes& ToolbarConfig::textAttributes() { return shared()._normal; }
fw::TextAttributes& ToolbarConfig::textAttributes_small() { return shared()._small; }
fw::TextAttributes& ToolbarConfig::textAttributes_large() { return shared()._large; }

void ToolbarConfig::renderString_atCenterX(const QString& string, double x)
{
    const fw::TextAttributes& attributes = textAttributes();
    const double width = fw::StringDrawing::widthWithAttributes(string, attributes);
    fw::StringDrawing::drawAtPoint(string, fw::Point(std::floor(x - width / 2), 0), attributes);
}
