// A plan saved as a package, closed, and opened again: everything the model has comes back.
#include "DocumentFixture.h"
#include "Classes/Building/FloorInternals.h"

#include "Classes/Application/MyDocumentController.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Model/DoorWindow.h"

TEST_F(DocumentTest, APlanOfTwoFloorsComesBackWhole)
{
    fw::Ref<MyDocument> doc = makePlannedDocument();
    const PlanSnapshot before = snapshot(*doc);
    const qint64 nodeCounter = doc->properties()->objectForKey("nodeUnique").toInt();
    ASSERT_GT(nodeCounter, 100);
    ASSERT_EQ(doc->building()->floors()->count(), 2);
    // Both floors' flats bound three rooms each (the virtual wall divides the right part).
    ASSERT_EQ(roomsOf(doc->building()->floors()->objectAtIndex(0).as<Floor>()).size(), 3u);
    ASSERT_EQ(roomsOf(doc->building()->floors()->objectAtIndex(1).as<Floor>()).size(), 3u);

    const QString package = path("Flat.domovia");
    QString error;
    ASSERT_TRUE(doc->saveToURL(package, &error)) << error.toStdString();
    const QString tmp = doc->tmpBundlePath();
    EXPECT_TRUE(tmp.isEmpty());
    EXPECT_EQ(doc->fileURL(), package);
    EXPECT_FALSE(doc->isDocumentEdited());
    doc->close();
    doc = nullptr;

    fw::Ref<MyDocument> read = fw::make<MyDocument>();
    read->init();
    ASSERT_TRUE(read->readFromURL(package, MyDocument::DocumentType, &error)) << error.toStdString();
    read->documentDidLoad();
    EXPECT_TRUE(read->didLoadDocumentFromFile());
    EXPECT_FALSE(read->hasTmpBundlePath());
    EXPECT_EQ(read->fileURL(), package);
    // It works in a private copy of the package until it is saved.
    EXPECT_EQ(read->currentBundlePath(), read->workingBundlePath());
    EXPECT_NE(read->currentBundlePath(), package);
    const PlanSnapshot after = snapshot(*read);
    EXPECT_EQ(after.lines, before.lines);
    // Floors, walls and nodes read back belong to the new building.
    for (const fw::Value& fv : *read->building()->floors()) {
        Floor* f = fv.as<Floor>();
        EXPECT_EQ(f->building(), read->building());
        for (const fw::Value& w : *f->floorInternals().walls)
            EXPECT_EQ(w.as<Wall>()->floor(), f);
    }
    // New uniques continue after the stored counters.
    EXPECT_EQ(read->nextNodeUnique(), QString::number(nodeCounter + 1));
}

TEST_F(DocumentTest, AGridOfSixtyBySixtyRoomsSavesAndOpensOnTheMainThread)
{
    // 11,041 items: the archive's links nest far deeper than a recursion per link fits in 8 MB.
    fw::Ref<MyDocument> doc = makeNewDocument();
    drawGrid(doc->building()->selectedFloor(), 60, 60);
    const PlanSnapshot before = snapshot(*doc);
    ASSERT_EQ(doc->building()->selectedFloor()->floorInternals().walls->count(), 7320);
    QString error;
    ASSERT_TRUE(doc->saveToURL(path("Grid.domovia"), &error)) << error.toStdString();
    doc->close();
    doc = nullptr;

    fw::Ref<MyDocument> read = fw::make<MyDocument>();
    read->init();
    ASSERT_TRUE(read->readFromURL(path("Grid.domovia"), MyDocument::DocumentType, &error)) << error.toStdString();
    read->documentDidLoad();
    EXPECT_TRUE(snapshot(*read) == before);
    read->close();
}

TEST_F(DocumentTest, SavingAgainGivesTheSameArchive)
{
    fw::Ref<MyDocument> doc = makePlannedDocument();
    QString error;
    ASSERT_TRUE(doc->saveToURL(path("A.domovia"), &error)) << error.toStdString();
    const QByteArray first = fileBytes(BundleAccess::objectsPathFromBundlePath(path("A.domovia")));
    ASSERT_FALSE(first.isEmpty());
    // In place, and from a document that read it.
    ASSERT_TRUE(doc->saveToURL(path("A.domovia"), &error)) << error.toStdString();
    EXPECT_EQ(fileBytes(BundleAccess::objectsPathFromBundlePath(path("A.domovia"))), first);

    fw::Ref<MyDocument> read = fw::make<MyDocument>();
    read->init();
    ASSERT_TRUE(read->readFromURL(path("A.domovia"), MyDocument::DocumentType, &error));
    read->documentDidLoad();
    ASSERT_TRUE(read->saveToURL(path("B.domovia"), &error)) << error.toStdString();
    EXPECT_EQ(fileBytes(BundleAccess::objectsPathFromBundlePath(path("B.domovia"))), first);
    EXPECT_EQ(fileBytes(BundleAccess::materialConfigPathFromBundlePath(path("B.domovia"))),
              fileBytes(BundleAccess::materialConfigPathFromBundlePath(path("A.domovia"))));
}

// Reading a plan docks its doors and windows into their walls again. An opening whose wall moved
// after it was docked keeps the free origin and size it had where it was docked; the read must not
// take them from where it stands now, or a document read and saved again differs from its file.
TEST_F(DocumentTest, APlanWhoseOpeningsFollowedTheirWallSavesAgainByteForByte)
{
    fw::Ref<MyDocument> doc = makePlannedDocument();
    Floor* ground = nullptr;
    Wall* top = nullptr;
    for (const fw::Value& f : *doc->building()->floors())
        for (const fw::Value& v : *f.as<Floor>()->floorInternals().walls)
            if (Wall* w = v.as<Wall>(); w->originNodeOrigin() == fw::Point(0, 0) && w->destinationNodeOrigin() == fw::Point(400, 0))
                top = w, ground = f.as<Floor>();
    ASSERT_TRUE(top);
    std::vector<Gap*> openings;
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        openings.push_back(dynamic_cast<Gap*>(FloorItemFactory::createWindow(
            fw::Point(150, 0), false, QStringLiteral("Models:Windows2/Config/C_Window_Simple_1.xml"), top, a)));
        openings.push_back(dynamic_cast<Gap*>(FloorItemFactory::createDoor(
            fw::Point(300, 0), false, QStringLiteral("Models:Doors2/Config/C_Door_Simple_1.xml"), top, a)));
    }
    ASSERT_TRUE(openings[0] && openings[1]);
    {
        // The corner dragged down: the wall turns and its openings follow it.
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        top->originNode()->translateAbout(fw::Point(0, 40));
        top->originNode()->triggerWNCChange();
        for (Gap* g : openings)
            g->dragToWall(a.services.get());
    }
    for (Gap* g : openings)
        ASSERT_NE(g->independentOrigin(), g->origin());
    QString error;
    ASSERT_TRUE(doc->saveToURL(path("A.domovia"), &error)) << error.toStdString();
    const QByteArray saved = fileBytes(BundleAccess::objectsPathFromBundlePath(path("A.domovia")));

    fw::Ref<MyDocument> read = fw::make<MyDocument>();
    read->init();
    ASSERT_TRUE(read->readFromURL(path("A.domovia"), MyDocument::DocumentType, &error)) << error.toStdString();
    read->documentDidLoad();
    ASSERT_TRUE(read->saveToURL(path("B.domovia"), &error)) << error.toStdString();
    EXPECT_EQ(fileBytes(BundleAccess::objectsPathFromBundlePath(path("B.domovia"))), saved);
    std::map<QString, std::pair<fw::Point, fw::Size>> before, after;
    for (Gap* g : openings)
        before[g->unique()] = {g->independentOrigin(), g->independentSize()};
    for (const fw::Value& f : *read->building()->floors())
        for (const fw::Value& v : *f.as<Floor>()->floorInternals().gaps)
            if (Gap* g = v.as<Gap>())
                after[g->unique()] = {g->independentOrigin(), g->independentSize()};
    EXPECT_EQ(after, before);
}

TEST_F(DocumentTest, SaveAsLeavesTheOpenedPackageAndGoesOnInTheCopy)
{
    fw::Ref<MyDocument> doc = makePlannedDocument();
    QString error;
    ASSERT_TRUE(doc->saveToURL(path("First.domovia"), &error));
    const QByteArray firstObjects = fileBytes(BundleAccess::objectsPathFromBundlePath(path("First.domovia")));
    doc->nextNodeUnique();  // a change that reaches the archive
    ASSERT_TRUE(doc->saveToURL(path("Second.domovia"), &error));
    EXPECT_EQ(fileBytes(BundleAccess::objectsPathFromBundlePath(path("First.domovia"))), firstObjects);
    EXPECT_NE(fileBytes(BundleAccess::objectsPathFromBundlePath(path("Second.domovia"))), firstObjects);
    EXPECT_EQ(doc->fileURL(), path("Second.domovia"));
    // Nothing of the staging is left beside the packages.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"First.domovia", "Second.domovia"}));
}

TEST_F(DocumentTest, SavingANewDocumentOverAPackageReplacesItAndTheTemporaryOneGoesWithTheDocument)
{
    const QString package = path("Old.domovia");
    ASSERT_TRUE(TmpDirAccess::createBundleStructureAt(package));
    QFile stray(BundleAccess::contentPathFromBundlePath(package) + "/Stray");
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();

    fw::Ref<MyDocument> doc = makePlannedDocument();
    const QString tmp = doc->tmpBundlePath();
    ASSERT_TRUE(QFileInfo(tmp).isDir());
    QString error;
    ASSERT_TRUE(doc->saveToURL(package, &error)) << error.toStdString();
    EXPECT_FALSE(doc->hasTmpBundlePath());
    EXPECT_FALSE(QFileInfo::exists(BundleAccess::contentPathFromBundlePath(package) + "/Stray"));
    EXPECT_TRUE(QFileInfo(BundleAccess::objectsPathFromBundlePath(package)).isFile());
    // The saved document goes on in its private copy, which leaves with it.
    EXPECT_EQ(doc->workingBundlePath(), tmp);
    doc->close();
    EXPECT_FALSE(QFileInfo::exists(tmp));
}

TEST_F(DocumentTest, AFailedSaveKeepsTheTemporaryPackageAndTheOldLocation)
{
    fw::Ref<MyDocument> doc = makePlannedDocument();
    const QString tmp = doc->tmpBundlePath();
    // The destination's folder is a plain file: nothing can be made there.
    const QString blocked = path("blocked");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QString error;
    EXPECT_FALSE(doc->saveToURL(blocked + "/Plan.domovia", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(doc->tmpBundlePath(), tmp);
    EXPECT_TRUE(QFileInfo(tmp).isDir());
    EXPECT_TRUE(doc->fileURL().isEmpty());
    EXPECT_TRUE(doc->isDocumentEdited());

    // An opened document whose save fails stays where it was.
    ASSERT_TRUE(doc->saveToURL(path("Plan.domovia"), &error));
    EXPECT_FALSE(doc->saveToURL(blocked + "/Other.domovia", &error));
    EXPECT_EQ(doc->fileURL(), path("Plan.domovia"));
    EXPECT_TRUE(QFileInfo(BundleAccess::objectsPathFromBundlePath(path("Plan.domovia"))).isFile());
}

TEST_F(DocumentTest, SavingWhenThePackageVanishedSavesNothing)
{
    fw::Ref<MyDocument> doc = makePlannedDocument();
    QString error;
    ASSERT_TRUE(doc->saveToURL(path("Gone.domovia"), &error));
    // The package gone, the document still holds everything in its private copy.
    ASSERT_TRUE(QDir(path("Gone.domovia")).removeRecursively());
    EXPECT_TRUE(doc->saveToURL(path("Gone.domovia"), &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(BundleAccess::objectsPathFromBundlePath(path("Gone.domovia"))).isFile());
    // Its private copy gone, nothing is saved.
    ASSERT_TRUE(QDir(path("Gone.domovia")).removeRecursively());
    ASSERT_TRUE(QDir(doc->workingBundlePath()).removeRecursively());
    EXPECT_FALSE(doc->saveToURL(path("Gone.domovia"), &error));
    EXPECT_FALSE(QFileInfo::exists(path("Gone.domovia")));
    EXPECT_TRUE(quiet.contains("file was deleted!"));
}

TEST_F(DocumentTest, ANewDocumentClosedUnsavedLosesItsTemporaryPackage)
{
    fw::Ref<MyDocument> doc = makeNewDocument();
    const QString tmp = doc->tmpBundlePath();
    ASSERT_TRUE(QFileInfo(tmp).isDir());
    doc->close();
    doc->close();  // a second close does nothing more
    EXPECT_FALSE(QFileInfo::exists(tmp));
    EXPECT_TRUE(doc->isClosed());
}

TEST_F(DocumentTest, TheControllerOpensPackagesOnlyOnceAndRefusesOtherFiles)
{
    fw::Ref<MyDocument> doc = makePlannedDocument();
    QString error;
    ASSERT_TRUE(doc->saveToURL(path("Plan.domovia"), &error));
    ASSERT_TRUE(QDir().rename(path("Plan.domovia"), path("PLAN.DOMOVIA")));
    QFile text(path("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello");
    text.close();

    MyDocumentController controller;
    EXPECT_TRUE(controller.applicationOpenFile(path("PLAN.DOMOVIA")));
    EXPECT_FALSE(controller.applicationOpenFile(path("notes.txt")));
    EXPECT_TRUE(controller.applicationOpenFile(path("PLAN.DOMOVIA")));
    EXPECT_EQ(controller.documents().size(), 1u);
    EXPECT_EQ(controller.documentFolder(), folder.path());
    EXPECT_EQ(MyDocumentController::packagePathWithExtension(path("x")), path("x.domovia"));
}

TEST_F(DocumentTest, AStairComesBackListedOnEveryFloorItReaches)
{
    // A stair is listed on its own floor and on the floor its flight reaches; reading takes it on
    // both as the one stair, and refuses a stair whose own floor does not list it.
    const struct {
        const char* name;
        bool dropFromOwnFloor;
    } cases[] = {{"as the program saves it", false}, {"its own floor lost it", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fw::Ref<MyDocument> doc = makePlannedDocument();
        Floor* ground = doc->building()->floors()->objectAtIndex(0).as<Floor>();
        Floor* upper = doc->building()->floors()->objectAtIndex(1).as<Floor>();
        fw::Object* stair = nullptr;
        {
            AccessorFloor accessor(ground, AccessorReason::EditCommand, true);
            stair = FloorItemFactory::createFurnitureWithIncompletePath("Models:Stairs/Stair_Straight.xml", nullptr, "Stair",
                                                                        fw::Point(650, 450), nullptr, false, true,
                                                                        nullptr, nullptr, accessor);
        }
        ASSERT_TRUE(stair);
        ASSERT_NE(upper->floorInternals().furnitures->indexOfObjectIdenticalTo(fw::Value(stair)), fw::Array::NotFound);
        if (c.dropFromOwnFloor) {
            ground->floorInternals().furnitures->removeObjectIdenticalTo(fw::Value(stair));
            ground->floorRefs().items->removeObjectIdenticalTo(fw::Value(stair));
        }
        const QString package = path(QString("Stair%1.domovia").arg(c.dropFromOwnFloor));
        QString error;
        ASSERT_TRUE(doc->saveToURL(package, &error)) << error.toStdString();
        doc->close();

        fw::Ref<MyDocument> read = fw::make<MyDocument>();
        read->init();
        const bool ok = read->readFromURL(package, MyDocument::DocumentType, &error);
        if (c.dropFromOwnFloor) {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(error.contains("a stair names a floor that does not list it")) << error.toStdString();
            read->close();
            continue;
        }
        ASSERT_TRUE(ok) << error.toStdString();
        read->documentDidLoad();
        Floor* readGround = read->building()->floors()->objectAtIndex(0).as<Floor>();
        Floor* readUpper = read->building()->floors()->objectAtIndex(1).as<Floor>();
        ASSERT_EQ(readGround->floorInternals().furnitures->count(), 1);
        const fw::Value readStair = readGround->floorInternals().furnitures->firstObject();
        EXPECT_EQ(readStair.as<Selectable>()->floor(), readGround);
        EXPECT_NE(readUpper->floorInternals().furnitures->indexOfObjectIdenticalTo(readStair), fw::Array::NotFound);
        read->close();
    }
}

// Room surfaces are not archived: their names (and materials and slopes) come back through the document's
// characteristic cache, found again for the same rooms.
TEST_F(DocumentTest, RoomNamesComeBackWithTheirRooms)
{
    fw::Ref<MyDocument> doc = makePlannedDocument();
    ASSERT_NE(doc->characteristicCache(), nullptr);
    Floor* floor = doc->building()->floors()->objectAtIndex(0).as<Floor>();
    std::map<std::string, std::string> named;  // room (its nodes) -> name given
    int n = 0;
    for (const fw::Value& v : *floor->floorRefs().ceilingGroups) {
        auto* group = v.as<CeilingGroup>();
        ASSERT_NE(group, nullptr);
        const QString name = QStringLiteral("Named room %1").arg(++n);
        group->setValueForKeyPath(name, "properties.name");
        named[group->unique().toStdString()] = name.toStdString();
    }
    ASSERT_EQ(n, 2);  // the virtual wall divides one room into two ceilings, not groups
    const QString package = path("Named.domovia");
    QString error;
    ASSERT_TRUE(doc->saveToURL(package, &error)) << error.toStdString();
    doc->close();
    doc = nullptr;

    fw::Ref<MyDocument> read = fw::make<MyDocument>();
    read->init();
    ASSERT_TRUE(read->readFromURL(package, MyDocument::DocumentType, &error)) << error.toStdString();
    read->documentDidLoad();
    Floor* again = read->building()->floors()->objectAtIndex(0).as<Floor>();
    std::map<std::string, std::string> found;
    for (const fw::Value& v : *again->floorRefs().ceilingGroups) {
        auto* group = v.as<CeilingGroup>();
        found[group->unique().toStdString()] = group->name().toStdString();
    }
    EXPECT_EQ(found, named);
    read->close();
}
