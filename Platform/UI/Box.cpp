/*
 * Draws a titled group box behind one content view. The setters for title, type and margins store
 * their value and end in _layout, which passes title, flatness and size to the Qt group box and
 * then gives the content view the rectangle that contentRect works out.
 */
#include "Platform/UI/Box.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QGroupBox>

namespace fw {

FW_DEFINE_CLASS(Box, View, fw::NotArchivable)

void Box::initWithFrame(const Rect& frame)
{
    View::initWithFrame(frame);
    frameWidget_ = new QGroupBox(widget());
    // Keeps the frame beneath its sibling widgets, so that it does not cover the content.
    frameWidget_->lower();
    frameWidget_->show();
    setContentView(View::create(Rect()));
}

void Box::setTitle(const QString& t)
{
    title_ = t;
    _layout();
}

void Box::setTitlePosition(TitlePosition p)
{
    titlePosition_ = p;
    _layout();
}

void Box::setBoxType(BoxType t)
{
    type_ = t;
    _layout();
}

void Box::setContentViewMargins(const Size& s)
{
    margins_ = s;
    _layout();
}

void Box::setContentView(const Ref<View>& v)
{
    if (content_)
        content_->removeFromSuperview();
    content_ = v;
    if (content_) {
        content_->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
        addSubview(content_);
    }
    _layout();
}

Rect Box::contentRect() const
{
    // A visible title takes 16 off the height: a 100 by 80 box with margins of 5 leaves 90 by 54,
    // or 90 by 70 untitled.
    const double titleH = titlePosition_ == TitlePosition::NoTitle || title_.isEmpty() ? 0 : 16;
    const Size b = bounds().size;
    return Rect(margins_.width, margins_.height, std::max(0.0, b.width - 2 * margins_.width),
                std::max(0.0, b.height - 2 * margins_.height - titleH));
}

void Box::setFrame(const Rect& frame)
{
    View::setFrame(frame);
    _layout();
}

void Box::_layout()
{
    if (auto* g = qobject_cast<QGroupBox*>(frameWidget_)) {
        g->setTitle(titlePosition_ == TitlePosition::NoTitle ? QString() : title_);
        g->setFlat(type_ == BoxType::Separator);
        g->setGeometry(0, 0, widget()->width(), widget()->height());
    }
    if (content_)
        content_->setFrame(contentRect());
}

}  // namespace fw
