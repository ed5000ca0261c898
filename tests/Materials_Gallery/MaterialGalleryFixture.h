#pragma once
// A planned document in its window with the material gallery opened from the View menu.

#include "tests/Application/PlanWindowFixture.h"

#include "Classes/Inspector/FieBase.h"
#include "Classes/Inspector/VKMaterialGalleryWindow.h"
#include "Classes/Materials/Gallery/MaterialGallery.h"
#include "Classes/Materials/Gallery/MaterialGalleryController.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MConfigWriter.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/UndoManager.h"

struct MaterialGalleryTest : PlanWindowTest {
    void openGallery()
    {
        menu->showMaterialGallery();
        facade = VKPanelFacade::existingForDocument(doc.get());
        ASSERT_TRUE(facade && facade->isOpen());
        gallery = facade->materialGallery();
        controller = facade->materialGalleryController();
        ASSERT_TRUE(gallery && controller);
    }
    MaterialConfig* table() { return doc->materialConfig(); }
    // What the application does at the end of each event: the user's next action is a step of its own.
    void endOfEvent() { doc->undoManager()->endEventGroup(); }
    MaterialItem* cellNamed(const QString& name)
    {
        for (MaterialItem* item : gallery->materialItems())
            if (item->config() && item->config()->displayName() == name)
                return item;
        return nullptr;
    }
    // The archive and the material table as a save writes them.
    QByteArray documentBytes()
    {
        return doc->dataOfType(MyDocument::DocumentType) + "\n--\n" +
               MConfigWriter::XMLDataForMaterialConfig(table(), QString());
    }
    // A sofa whose material field "mconfig_id_<slot>" the gallery fills, selected.
    Furniture* sofaTakingMaterials(QString* key)
    {
        Furniture* f = sofa(fw::Point(150, 250));
        for (const QString& k : f ? f->properties()->allKeys() : QStringList())
            if (k.startsWith(QLatin1String("mconfig_id_")) && key->isEmpty())
                *key = k;
        if (f)
            f->properties()->setObject(fw::Value(*key), "mconfigEditorKey");
        select({f});
        return f;
    }

    // A wardrobe whose front has cells, made without an undo step.
    Furniture* wardrobeWithFronts()
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        return static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
            "Models:Bedroom/Wardrobe_Fronts.xml", nullptr, "Wardrobe", fw::Point(150, 250), nullptr, false, false, nullptr,
            nullptr, a));
    }
    // The floor's first wall that is not virtual.
    Wall* firstWall()
    {
        AccessorDoc read(doc.get(), AccessorReason::AdHocRead, false);
        fw::Array* walls = floor->getWalls(read);
        for (const fw::Value& v : walls ? walls->values() : std::vector<fw::Value>())
            if (auto* w = dynamic_cast<Wall*>(v.toObject()); w && !w->isVirtualWall())
                return w;
        return nullptr;
    }

    // A field editor of the class for the item's key, made as the inspector makes one.
    template <class Editor>
    static fw::Ref<Editor> fieldEditor(const char* abbreviation, const QString& key, fw::Object* item,
                                       const fw::Ref<fw::Dictionary>& uiProperties)
    {
        FieInitContext context;
        context.key = key;
        context.editorClass = FieClassDefinition::instantiateFieEditorClass(QString::fromLatin1(abbreviation));
        context.item = item;
        context.uiProperties = uiProperties;
        if (!context.editorClass.isValid())
            return {};
        auto made = FieClassDefinition::instantiateFieEditor(FieBase::getDesiredFrame(context), context);
        return fw::Ref<Editor>(dynamic_cast<Editor*>(made.get()));
    }
    static void unbind(FieBase* editor)
    {
        if (!editor)
            return;
        editor->unregisterKVO();
        editor->doUnbindControls();
    }

    VKPanelFacade* facade = nullptr;
    MaterialGallery* gallery = nullptr;
    MaterialGalleryController* controller = nullptr;
};
