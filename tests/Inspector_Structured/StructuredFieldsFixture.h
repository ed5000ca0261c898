#pragma once
// The inspector beside a plan with a door in its wall and a stair: the editors it shows for them.

#include "../Inspector/InspectorFixture.h"

#include "Classes/Model/DoorWindow.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/UI/UndoManager.h"

struct StructuredFieldsTest : InspectorTest {
    fw::UndoManager* undo() { return doc->undoFacadeObject()->currentUndoManager(); }
    // The end of the user's event: what it recorded becomes one undo step.
    void endEvent() { undo()->endEventGroup(); }

    // The door in the upper wall of the flat, selected, with no undo step left from its drop.
    Door* selectedDoor()
    {
        if (!dropFromLibrary("Models:Doors2/Config/C_Door_Simple_1.xml", fw::Point(250, 50)))
            return nullptr;
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        fw::Array* gaps = floor->getGaps(a);
        Door* door = gaps && gaps->count() ? gaps->objectAtIndex(0).as<Door>() : nullptr;
        if (door)
            select({door});
        undo()->removeAllActions();
        return door;
    }
    template <class T>
    T* shown(const QString& key)
    {
        return dynamic_cast<T*>(editorFor(key));
    }
    // A field of the class for the item, made as the list makes one, outside the list.
    fw::Ref<FieBase> standalone(const char* abbreviation, const QString& key, fw::Object* item,
                                std::initializer_list<std::pair<QString, fw::Value>> ui = {},
                                std::vector<fw::Ref<fw::Object>> others = {})
    {
        FieInitContext context;
        context.key = key;
        context.editorClass = FieClassDefinition::instantiateFieEditorClass(abbreviation);
        context.view = list();
        context.item = item;
        context.otherItems = std::move(others);
        auto d = fw::make<fw::Dictionary>();
        d->setObject(QString::fromLatin1(abbreviation), "editorClass");
        d->setObject(QStringLiteral("TITLE"), "editorTitle");
        for (const auto& [k, v] : ui)
            d->setObject(v, k);
        context.uiProperties = d;
        return FieClassDefinition::instantiateFieEditor(FieBase::getDesiredFrame(context), context);
    }
};
