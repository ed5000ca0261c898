/*
 * Sets up a document with a window, a flat and furniture for each print test, and measures the
 * dark pixels of the pictures the tests produce. SetUp prepares the defaults and the OpenGL state
 * before the document is made, since its window and scene use both. The furnishing step then fills
 * the vectors of items that tests check for null before relying on them. TearDown drops the
 * save-panel hook and closes the document, so no test hands either on to the next.
 */
#pragma once
// A furnished flat in a document with its window, the print defaults at their factory values, and
// helpers that look at exported pictures.

#include "WindowFixture.h"
#include "Classes/Building/FloorInternals.h"

#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/Application/PConfig.h"
#include "Classes/Application/PrefGroups.h"
#include "Classes/Application/PrintContents.h"
#include "Classes/Application/PrintController.h"
#include "Classes/Application/PrintResolution.h"

#include "Platform/Core/RunLoop.h"
#include "Platform/GL/GLContext.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

// Dark pixels and their bounding box.
struct InkStats {
    int dark = 0;
    // The limits start inverted, so the first dark pixel sets all four. Without ink they stay
    // inverted, and a width taken as maxX - minX is negative.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

inline InkStats inkOf(const QImage& image, int threshold = 110)
{
    InkStats s;
    const QImage q = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x) {
            const QColor c = QColor::fromRgba(q.pixel(x, y));
            // The alpha test keeps transparent pixels out: their colour is often stored as black
            // and would otherwise count as ink.
            if (c.alpha() > 128 && c.lightness() < threshold) {
                ++s.dark;
                s.minX = std::min(s.minX, x), s.maxX = std::max(s.maxX, x);
                s.minY = std::min(s.minY, y), s.maxY = std::max(s.maxY, y);
            }
        }
    return s;
}

inline QString printArtefactPath(const QString& name)
{
    QDir dir(QCoreApplication::applicationDirPath());
    dir.mkpath("printing");
    return dir.filePath("printing/" + name);
}

class PrintFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        fw::UserDefaults::useIsolatedStore();
        EnsureAllFactorySettingsExist();
        PConfig::ensurePConfigsExistInUserDefaults();
        PrintInfo::resetForTesting();
        OpenGL::InitializeMutexes();
        OpenGL::InitializeStateCacheMutex();
        if (fw::GLContext* global = fw::GLContext::globalGLContext())
            OpenGL::MakeCurrentContext(global);
        doc = makeWindowedDocument(0);
        Floor* floor = doc->building()->selectedFloor();
        drawFlat(*doc, floor, 0, 0, 900, 600, 400);
        furnish(floor);
    }
    void TearDown() override
    {
        // The hook is static and often holds a lambda that refers to a test's locals, which are
        // gone by now.
        PrintControllerDelegate_Export::setSavePanelRunner({});
        doc->close();
        doc = nullptr;
        // Lets work queued by closing run within this test.
        fw::RunLoop::main().runFor(0.01);
    }

    void furnish(Floor* floor)
    {
        // One writing accessor spans the whole furnishing, because each factory call takes it.
        AccessorFloor accessor(floor, AccessorReason::EditCommand, true);
        for (const auto& [path, at] : std::vector<std::pair<QString, fw::Point>>{
                 {"Models:Living/Sofa_3Seat.xml", {150, 150}}, {"Models:Living/CoffeeTable.xml", {200, 330}},
                 {"Models:Bedroom/Bed_Double.xml", {650, 200}}})
            furniture.push_back(FloorItemFactory::createFurnitureWithIncompletePath(path, nullptr, "Item", at, nullptr, false,
                                                                                   false, nullptr, nullptr, accessor));
        // A door in the top wall of the left room, a window in the top wall of the right one.
        fw::Array* walls = floor->floorInternals().walls.get();
        // The openings rely on the order in which the flat's walls were made: wall 0 must contain
        // x = 200 and wall 1 x = 650.
        openings.push_back(FloorItemFactory::createDoor(fw::Point(200, 0), true, nullptr, "Door",
                                                        "Models:Doors2/Config/C_Door_Simple_1.xml", nullptr,
                                                        walls->objectAtIndex(0).toObject(), accessor));
        openings.push_back(FloorItemFactory::createWindow(fw::Point(650, 0), true, nullptr, "Window",
                                                          "Models:Windows2/Config/C_Window_Simple_1.xml", nullptr,
                                                          walls->objectAtIndex(1).toObject(), accessor));
    }

    fw::Window* mainWindow() { return doc->mainWindowController()->window(); }

    fw::Ref<MyDocument> doc;
    std::vector<fw::Object*> furniture;
    std::vector<fw::Object*> openings;
};
