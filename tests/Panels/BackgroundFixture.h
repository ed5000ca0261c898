#pragma once
// A document with a building of floors, its background of plan images, a package folder in a
// temporary directory and an undo facade: the background model as the document holds it.

#include "tests/Building/BuildingFixture.h"

#include "Classes/Panels/Background/BgContainer.h"
#include "Classes/Panels/Background/BgContainerCopy.h"
#include "Classes/Panels/Background/BgItem.h"
#include "Classes/Panels/Background/BgItemCPDesc.h"
#include "Classes/Panels/Background/BgLayer.h"
#include "Classes/Transactions/AccessorBG.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/UndoManager.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

class BgDocument : public TestDocument {
public:
    IBgContainer* bgContainer() override { return container.get(); }
    QString nextBgItemUnique() override { return fw::format("%i", ++bgItemUnique); }
    QString bgLayersPath() override { return layersPath; }
    fw::UndoManager* undoManager() override { return undo.get(); }

    fw::Ref<BgContainer> container;
    int bgItemUnique = 0;
    QString layersPath;
    fw::Ref<fw::UndoManager> undo;
};

struct BackgroundFixture : ::testing::Test {
    void SetUp() override
    {
        fw::UserDefaults::useIsolatedStore();
        ASSERT_TRUE(package.isValid());
        doc.layersPath = QDir(package.path()).filePath("Contents/BgLayers");
        doc.undo = fw::UndoManager::undoManager();
        facade = fw::make<UndoFacade>();
        facade->initWithUndoManager(doc.undo.get());
        doc.undoFacade_ = facade.get();
        AccessorDoc accessor(&doc, AccessorReason::DocumentInit, true);
        building = Building::buildingWithAccessor(accessor);
        doc.container = BgContainer::containerWithDocument(&doc);
    }
    void TearDown() override
    {
        doc.undo->removeAllActions();
        doc.container = nullptr;
        doc.building_ = nullptr;
    }

    Floor* addFloor(bool select = false)
    {
        AccessorDoc accessor(&doc, AccessorReason::EditCommand, true);
        return building->createFloorAndDontSetupUndo(accessor, nullptr, nullptr, QString(), false, select);
    }
    Floor* floorAt(int i) { return building->floors()->objectAtIndex(i).as<Floor>(); }
    BgLayer* currentLayer() { return doc.container->currentLayer(); }
    fw::Array& storedItems() { return *currentLayer()->storedBgItems(); }
    BgItem* storedItem(int i) { return storedItems().objectAtIndex(i).as<BgItem>(); }

    // A description of an image at the origin with the given size and look.
    static fw::Ref<BgItemCPDesc> desc(const QString& unique, fw::Point origin, fw::Size size, float rotation = 0,
                                      float opacity = 0.5f, int filter = 0, float cropLeft = 0,
                                      const QString& path = "BgLayers:1/1/image")
    {
        auto d = fw::make<BgItemCPDesc>();
        d->initWithUnique(unique, path, "plan", origin, size, rotation, opacity, filter, cropLeft, 0, 0, 0, 3);
        return d;
    }
    // Images made in the current layer through the factory, as the editor adds them.
    std::vector<BgItem*> addItems(std::initializer_list<fw::Ref<BgItemCPDesc>> descs, bool identicalID = true)
    {
        std::vector<BgItem*> out;
        AccessorBG a(static_cast<IBgContainer*>(doc.container.get()), AccessorReason::EditCommand, true);
        for (const auto& d : descs)
            out.push_back(BgItemFactory::addBgItem(d.get(), identicalID, a));
        return out;
    }
    // An image file written into the package under the item path it is known by.
    QString writePackageImage(const QString& floorUnique, const QString& importUnique, const QImage& image)
    {
        const QString folder = QDir(doc.layersPath).filePath(floorUnique + "/" + importUnique);
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath("image");
        image.save(file, "PNG");
        return QStringLiteral("BgLayers:%1/%2/image").arg(floorUnique, importUnique);
    }

    QTemporaryDir package;
    BgDocument doc;
    fw::Ref<Building> building;
    fw::Ref<UndoFacade> facade;
};
