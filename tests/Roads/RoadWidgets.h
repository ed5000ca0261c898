#pragma once
// Finding what a road acts on among the program's widgets and views (call on the main thread,
// inside RoadDriver::onMain).

#include "Platform/UI/View.h"

#include <QtCore/QRect>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QWidget>

#include <functional>

// The screen rectangle of the first shown widget of the class that pred accepts; empty for none.
template <class W>
QRect roadShownWidgetRect(const std::function<bool(W*)>& pred)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (W* w : top->findChildren<W*>())
            if (w->isVisible() && pred(w))
                return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    return QRect();
}

// The first view of the class under root, depth first; null for none.
template <class T>
T* roadFindView(fw::View* root)
{
    if (!root)
        return nullptr;
    if (auto* t = dynamic_cast<T*>(root))
        return t;
    for (const auto& s : root->subviews())
        if (T* found = roadFindView<T>(s.get()))
            return found;
    return nullptr;
}

// The first shown pop-up (combo box) of the window that offers the item; null for none.
inline QComboBox* roadComboOffering(QWidget* window, const QString& item)
{
    if (window)
        for (QComboBox* c : window->findChildren<QComboBox*>())
            if (c->isVisible() && c->findText(item) >= 0)
                return c;
    return nullptr;
}
