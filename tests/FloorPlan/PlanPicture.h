#pragma once
// A picture of a plan rectangle at a zoom: a white image, flipped as the floor view is, with the
// plan's coordinates set up before draw runs.

#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Image.h"

#include <QtGui/QImage>

#include <cmath>

template <class Draw>
QImage drawPlanPicture(const fw::Rect& plan, float zoom, Draw draw)
{
    const fw::Size px(std::ceil(plan.size.width * zoom), std::ceil(plan.size.height * zoom));
    fw::Ref<fw::Image> image = fw::Image::imageWithSize(px);
    image->setFlipped(true);
    image->lockFocus();
    fw::Color::whiteColor().setFill();
    fw::BezierPath::fillRect(fw::Rect(fw::Point(), px));
    fw::AffineTransform t = fw::AffineTransform::translation(-plan.origin.x, -plan.origin.y);
    t.appendTransform(fw::AffineTransform::scaling(zoom, zoom));
    t.concat();
    draw();
    image->unlockFocus();
    return image->qimage().convertToFormat(QImage::Format_RGB32);
}
