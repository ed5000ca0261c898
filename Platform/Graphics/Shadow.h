#pragma once
// A drop shadow: offset and blur in base units (y up), and its colour.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Geometry.h"

namespace fw {

class Shadow : public Object {
    FW_OBJECT(Shadow, Object)
public:
    static Ref<Shadow> shadow();
    static Ref<Shadow> shadowWithOffset(const Size& offset, double blurRadius, const Color& color);

    Size shadowOffset() const { return offset_; }
    void setShadowOffset(const Size& s) { offset_ = s; }
    double shadowBlurRadius() const { return blur_; }
    void setShadowBlurRadius(double r) { blur_ = r < 0 ? 0 : r; }
    Color shadowColor() const { return color_; }
    void setShadowColor(const Color& c) { color_ = c; }

    // Makes this the shadow of the current graphics context.
    void set() const;
    // Removes any shadow from the current graphics context.
    static void clear();

    Ref<Shadow> copy() const;
    QString description() const override;

private:
    Size offset_;
    double blur_ = 0;
    Color color_ = Color::calibratedWhite(0, 1.0 / 3.0);
};

}  // namespace fw
