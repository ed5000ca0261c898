/*
 * Gives each material test a fresh document in a temporary package and replaces the two things
 * materials reach outside for, the GL and the document services, with recorders. MaterialsFixture
 * puts both recorders into their seams when it is constructed; SetUp then points the folder
 * lookups at the library and the package and creates the document last. A test works through the
 * document's table and cache, and afterwards reads what arrived in gl, services and log. TearDown
 * lets the document go while the recorders are still in place and then resets the folders.
 */
#pragma once
// A document for the material objects: a package folder in a temporary place, the application's
// model library (or one of the test's own), a GL that counts the textures it makes and deletes,
// and document services that record what the materials asked of them.

#include "Classes/Materials/LMDependencyList.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MConfigUpdater.h"
#include "Classes/Materials/MaterialCache.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/MaterialSeams.h"
#include "Classes/Materials/PatternCache.h"

#include "Classes/Base/FilePathFolders.h"

#include "../OrvaneKit/TestFiles.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <mutex>

// Found by GoogleTest through the argument's type, so a failed comparison shows readable text. It
// is inline because several test files include this header.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(" | ").toStdString() << ']'; }

// Each request is kept in order of arrival. The lock guards made, deleted and nextID, so textures
// may be made and deleted from more than one thread.
struct CountingGL final : IMaterialGL {
    unsigned textureFromImage(const fw::Image& image, const QString& name, bool, bool grayScale, bool, int) override
    {
        std::lock_guard<std::mutex> l(lock);
        made.push_back({name, grayScale, image.pixelsWide(), image.pixelsHigh()});
        // Ids start at 10 and are not reused, so an entry in deleted points to exactly one entry
        // in made, and no id is 0.
        return nextID++;
    }
    void deleteTexture(unsigned id, const QString& label) override
    {
        std::lock_guard<std::mutex> l(lock);
        deleted.push_back({id, label});
    }
    fw::Ref<fw::Image> materialImage(MConfigMaterial* material, IMaterialDocument*, int displayMode, fw::Object*,
                                     float angleX, float angleY) override
    {
        // Stands in for the scene's picture: a square of the diffuse colour, noting what was bound.
        const MConfigMaterial::Values v = material->values();
        // The angles are noted as they arrive, so a test that sees 10 for 370 knows that the
        // caller did the wrapping.
        renders.push_back({v.textureIncompletePath, displayMode, angleX, angleY});
        fw::Ref<fw::Image> image = fw::Image::imageWithPixelSize(8, 8, fw::Size(8, 8));
        // A material without a diffuse colour gets the default RGB value, and its opacity becomes
        // the picture's alpha.
        const MConfigMaterial::RGB c = v.diffuseColor.value_or(MConfigMaterial::RGB{});
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                image->setColorAtPixel(fw::Color::calibratedRGB(c.r, c.g, c.b, v.opacity), x, y);
        return image;
    }
    struct Made {
        QString name;
        bool grayScale;
        int width, height;
    };
    struct Deleted {
        unsigned id;
        QString label;
    };
    struct Render {
        QString boundTexture;
        int displayMode;
        float angleX, angleY;
    };
    std::mutex lock;
    std::vector<Made> made;
    std::vector<Deleted> deleted;
    std::vector<Render> renders;
    unsigned nextID = 10;
};

// Each request becomes one line of text in calls, so a test can compare both what was asked and in
// which order. Asking whether the gallery is open leaves no line; it only returns galleryOpen,
// which a test sets beforehand.
struct RecordingServices final : IMaterialDocumentServices {
    bool materialGalleryIsOpen(IMaterialDocument*) override { return galleryOpen; }
    void reloadMaterialGallery(IMaterialDocument*) override { calls << "reloadGallery"; }
    void selectAndApplyMConfig(IMaterialDocument*, MConfig* c, AccessorDoc*) override { calls << "select " + c->configID(); }
    void highlightAfterDuplicate(IMaterialDocument*, MConfig* c) override { calls << "highlight " + c->configID(); }
    void setMaterialGalleryNeedsDisplay(IMaterialDocument*) override { calls << "galleryNeedsDisplay"; }
    void requestMaterialThumbnails(IMaterialDocument*, MConfig* c) override { calls << "thumbnail " + c->configID(); }
    void prepareUndoCreateMConfigId(IMaterialDocument*, const QString& id, AccessorDoc*) override
    {
        calls << "undoCreate " + id;
    }
    void prepareUndoDeleteMConfigId(IMaterialDocument*, const QString& id, AccessorDoc*) override
    {
        calls << "undoDelete " + id;
    }
    void prepareUndoChangeProperty(IMaterialDocument*, MConfig* c, const QString& key, const QString& title, int mode,
                                   AccessorDoc*) override
    {
        // The three texts go in together, so a percent sign followed by a digit inside one of them
        // is not taken for a placeholder; the mode then fills the fourth. Id 9, key
        // properties.scale, title Scale and mode 0 give "undoChange 9 properties.scale Scale 0".
        calls << QString("undoChange %1 %2 %3 %4").arg(c->configID(), key, title).arg(mode);
    }
    void reloadXMLModelledItems(IMaterialDocument*, AccessorDoc*) override { calls << "reloadModels"; }
    void setFloorViewNeedsDisplay(IMaterialDocument*) override { calls << "planNeedsDisplay"; }
    void reloadLibraryThumbnails(IMaterialDocument*) override { calls << "libraryThumbnails"; }
    void invalidateThumbnailsForMConfig(IMaterialDocument*, MConfig* c) override { calls << "forget " + c->configID(); }
    void requestSceneRedraw(IMaterialDocument*) override { calls << "sceneRedraw"; }

    bool galleryOpen = false;
    QStringList calls;
};

// Holds the table and cache through its base class and answers the questions materials ask of a
// document from plain public fields, which a test sets directly.
class TestMaterialDocument : public fw::Object, public MaterialDocumentHolder {
public:
    explicit TestMaterialDocument(const QString& bundle) : bundle_(bundle) {}

    QString currentBundlePath() override { return bundle_; }
    // Returns itself, so the folder lookups receive an object that bundleOf can cast back.
    fw::Object* pathDocument() override { return this; }
    QStringList configIDsUsedByDefaults() override { return defaults; }
    // An id without an entry counts as used 0 times.
    int configIDUseCountInItems(const QString& id) override { return itemUses.value(id); }
    QString matSelectedCategory() override { return selectedCategory; }
    // Counts down before it returns, so the first ref is -300001 and none comes twice from the
    // same document.
    QString nextMConfigImporterRefUnique() override { return QString::number(--importerRef); }

    void setBundlePath(const QString& b) { bundle_ = b; }

    QStringList defaults;
    QHash<QString, int> itemUses;
    QString selectedCategory = "Walls";
    int importerRef = -300000;

private:
    QString bundle_;
};

struct MaterialsFixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        useLibrary(fw::Bundle::mainBundle().resourcePath() + "/Models");
        FilePathFolders::setCurrentBundlePath([](fw::Object* d) { return bundleOf(d); });
        FilePathFolders::setImportModelsPath([](fw::Object* d) { return bundleOf(d) + "/Contents/ImportModels"; });
        FilePathFolders::setImportTexturesPath([](fw::Object* d) { return bundleOf(d) + "/Contents/ImportTextures"; });
        bundle = temp.path() + "/Plan.domovia";
        // Creates the folder but no table file, so a test's first sync finds nothing of the
        // document's own.
        QDir().mkpath(bundle + "/Contents");
        // Made only now, when the library and the package folders it may ask for can be found.
        document = fw::make<TestMaterialDocument>(bundle);
        fw::resetLogOnce();
    }
    void TearDown() override
    {
        // Released here and not by the destructor, so whatever the document gives back on its way
        // out still reaches the recorders and finds its folders.
        document = nullptr;
        FilePathFolders::reset();
    }
    static QString bundleOf(fw::Object* d)
    {
        auto* doc = dynamic_cast<TestMaterialDocument*>(d);
        // Null and objects of other types fail the cast and give an empty path.
        return doc ? doc->currentBundlePath() : QString();
    }
    void useLibrary(const QString& modelPath)
    {
        library = modelPath;
        // The lookups read the library member at the time of the call, so a test may switch
        // libraries halfway. They hold a pointer to the fixture, which is why TearDown has to
        // reset them before it is gone.
        FilePathFolders::setModelPath([this] { return library; });
        FilePathFolders::setTexturePath([this] { return library + "/Textures"; });
    }
    static void writeFile(const QString& path, const QByteArray& bytes) { writeTestFile(path, bytes); }
    static QByteArray readFile(const QString& path) { return readTestFile(path); }
    MaterialConfig* table() { return document->materialConfig(); }
    MaterialCache* cache() { return document->materialCache(); }
    // A configuration in the document's table with the given texture (no ref).
    MConfig* addConfig(const QString& name, const QString& texture, const QString& ref = QString(),
                       const QString& category = "Walls")
    {
        auto c = fw::make<MConfig>();
        c->initWithConfigID(QString(), ref, name, false, texture, 1, 1, 1, false, 1, 0, fw::Point(0, 0), 0, 0, 1, 0,
                            {category}, 0, document.get());
        // The table keeps the configuration once the local reference ends; the plain pointer
        // returned is good for as long as the table holds it.
        return table()->addConfig(c);
    }

    QTemporaryDir temp;
    QString library, bundle;
    fw::Ref<TestMaterialDocument> document;
    CountingGL gl;
    RecordingServices services;
    // The scopes come after gl and services, so they are destroyed first and no seam is left
    // pointing at a recorder that is gone.
    fw::Seam<IMaterialGL>::Scope glScope{&gl};
    fw::Seam<IMaterialDocumentServices>::Scope servicesScope{&services};
    fw::LogCapture log;
};
