/*
 * Declares a view that holds a reference to its content view and keeps a Qt frame widget behind
 * it, both sized by one private layout step.
 */
#pragma once
// Boxes: a titled frame around a content view.

#include "Platform/UI/View.h"

namespace fw {

enum class BoxType { Primary = 0, Separator = 2, Custom = 4 };
// Layout treats only NoTitle apart; AboveTop and AtTop come out alike.
enum class TitlePosition { NoTitle = 0, AboveTop = 1, AtTop = 2 };

class Box : public View {
    FW_OBJECT(Box, View)
public:
    Box() = default;
    void initWithFrame(const Rect& frame) override;

    QString title() const { return title_; }
    void setTitle(const QString& t);
    TitlePosition titlePosition() const { return titlePosition_; }
    void setTitlePosition(TitlePosition p);
    BoxType boxType() const { return type_; }
    void setBoxType(BoxType t);
    Size contentViewMargins() const { return margins_; }
    void setContentViewMargins(const Size& s);
    View* contentView() const { return content_.get(); }
    void setContentView(const Ref<View>& v);
    // The content view's frame for the box's bounds.
    Rect contentRect() const;
    void setFrame(const Rect& frame) override;

private:
    void _layout();
    QString title_;
    TitlePosition titlePosition_ = TitlePosition::AtTop;
    BoxType type_ = BoxType::Primary;
    // The width comes off both left and right, the height off both top and bottom.
    Size margins_{5, 5};
    Ref<View> content_;
    // Null until initWithFrame; a child of the box's own widget, which deletes it.
    QWidget* frameWidget_ = nullptr;
};

}  // namespace fw
