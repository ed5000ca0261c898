#pragma once
// A document with a building of floors, a material table and an undo facade, for the undo
// commands: every edit runs as one event under its own accessor, as the application runs it.

#include "../Building/BuildingFixture.h"
#include "../Materials/MaterialsFixture.h"

#include "Classes/Materials/MConfigWriter.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/UndoManager.h"

class UndoDocument : public TestDocument {
public:
    fw::Object* materialConfig() override { return table; }
    fw::UndoManager* undoManager() override { return documentUndo; }
    fw::Object* table = nullptr;
    fw::UndoManager* documentUndo = nullptr;
};

struct UndoWorld : MaterialsFixture {
    void SetUp() override
    {
        MaterialsFixture::SetUp();
        fw::UserDefaults::useIsolatedStore();
        facade->initWithUndoManager(documentUndo.get());
        doc.undoFacade_ = facade.get();
        doc.documentUndo = documentUndo.get();
        doc.table = table();
        AccessorDoc accessor(&doc, AccessorReason::DocumentInit, true);
        building = Building::buildingWithAccessor(accessor);
    }
    void TearDown() override
    {
        documentUndo->removeAllActions();
        doc.building_ = nullptr;
        building = nullptr;
        MaterialsFixture::TearDown();
    }

    // One user action: its own accessor, then the end of its event.
    template <class Edit>
    void act(Edit edit)
    {
        {
            AccessorDoc accessor(&doc, AccessorReason::EditCommand, true);
            edit(accessor);
        }
        facade->currentUndoManager()->endEventGroup();
    }
    void undo() { facade->currentUndoManager()->undo(); }
    void redo() { facade->currentUndoManager()->redo(); }

    Floor* addFloorWithoutUndo()
    {
        AccessorDoc accessor(&doc, AccessorReason::EditCommand, true);
        return building->createFloorAndDontSetupUndo(accessor, nullptr, nullptr, QString(), false, false);
    }
    Floor* floorAt(int i) { return building->floors()->objectAtIndex(i).as<Floor>(); }
    QStringList floorUniques() const
    {
        QStringList out;
        for (const fw::Value& v : *building->floors())
            out << v.as<Floor>()->sourceFloorUnique();
        return out;
    }
    // A property change through the objects' own undo descriptions, then the write.
    void changeProperty(IUndoChangeable* object, fw::Object* target, const QString& key, const fw::Value& value,
                        int mode)
    {
        act([&](AccessorDoc& a) {
            facade->prepareUndoChangeProperties(object->undoPropertiesDescsForKey(key, a.services.get()), true, key,
                                                mode, 0, a.services.get());
            target->setValueForKeyPath(value, "properties." + key);
        });
    }
    // The document as it would be saved: the building's archive and the material table's file.
    QByteArray archive()
    {
        QString error;
        QByteArray bytes =
            fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(static_cast<fw::Object*>(building.get())), &error);
        EXPECT_FALSE(bytes.isEmpty()) << error.toStdString();
        bytes += MConfigWriter::XMLDataForMaterialConfig(table(), QString());
        return bytes;
    }

    UndoDocument doc;
    fw::Ref<Building> building;
    fw::Ref<fw::UndoManager> documentUndo = fw::make<fw::UndoManager>();
    fw::Ref<UndoFacade> facade = fw::make<UndoFacade>();
};
