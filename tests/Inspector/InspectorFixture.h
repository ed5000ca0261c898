#pragma once
// A planned document in its window with its inspector beside the plan: what the inspector shows
// for a selection, and the user's hand on its editors.

#include "../Application/PlanWindowFixture.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Inspector/FieExactSlider.h"
#include "Classes/Inspector/InspectorController.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/UI/Window.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

struct InspectorTest : PlanWindowTest {
    InspectorController* inspector() { return doc->inspectorController(); }
    InspectorFieldsView* list() { return inspector() ? inspector()->inspectorView() : nullptr; }

    std::vector<Wall*> walls()
    {
        std::vector<Wall*> out;
        for (const fw::Value& v : *floor->floorInternals().walls)
            if (auto* w = v.as<Wall>(); w && !w->isVirtualWall())
                out.push_back(w);
        return out;
    }
    Ceiling* room()
    {
        AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
        fw::Array* ceilings = floor->getCeilings(a);
        return ceilings && ceilings->count() ? ceilings->objectAtIndex(0).as<Ceiling>() : nullptr;
    }
    // The keys the list shows, in order.
    QStringList shownKeys()
    {
        QStringList keys;
        for (const auto& e : list()->fieldEditors())
            keys << e->key();
        return keys;
    }
    FieBase* editorFor(const QString& key)
    {
        for (const auto& e : list()->fieldEditors())
            if (e->key() == key)
                return e.get();
        return nullptr;
    }
    // A drag of the slider's knob through the values, as the user's press, moves and release.
    static void dragSlider(DelegateSlider* slider, std::initializer_list<double> values)
    {
        slider->userPressed();
        for (double v : values)
            slider->userMovedTo(v, false);
        slider->userReleased();
    }
    void saveShot(const char* name)
    {
        const QByteArray dir = qgetenv("DOMOVIA_INSPECTOR_SHOTS");
        if (dir.isEmpty() || !window || !window->widget())
            return;
        QDir().mkpath(QString::fromUtf8(dir));
        window->widget()->grab().toImage().save(QString::fromUtf8(dir) + "/" + name + ".png");
    }
};
