#pragma once
// A document with the shipped model library, its material table as the templates see it and a
// GL context: library models are built, pictured and measured for real.

#include "LibraryTestTable.h"
#include "MaterialsFixture.h"

#include "../3D/Scene/SceneGLSupport.h"

#include "Classes/Materials/LibData.h"
#include "Classes/Materials/LibraryThumbnailCache.h"

#include "Platform/Core/RunLoop.h"

class CacheRefDocument : public TestMaterialDocument {
public:
    using TestMaterialDocument::TestMaterialDocument;
    QString thumbnailCacheReference() override { return cacheRef; }
    QString cacheRef;
};

class LibraryDocument : public SceneGL {
protected:
    void SetUp() override
    {
        SceneGL::SetUp();
        models = fw::Bundle::mainBundle().resourcePath() + "/Models";
        FilePathFolders::setModelPath([this] { return models; });
        FilePathFolders::setTexturePath([this] { return models + "/Textures"; });
        FilePathFolders::setCurrentBundlePath([](fw::Object* d) {
            auto* doc = dynamic_cast<TestMaterialDocument*>(d);
            return doc ? doc->currentBundlePath() : QString();
        });
        document = fw::make<CacheRefDocument>(temp.path() + "/Plan.domovia");
        document->cacheRef = "1734450000.123";
        materials = std::make_unique<LibraryTestTable>(document->materialConfig());
        scope = std::make_unique<fw::Seam<IMaterialTable>::Scope>(materials.get());
        document->materials->documentDidLoad(false);
        fw::resetLogOnce();
    }
    void TearDown() override
    {
        CacheFacade::waitForWrites();
        fw::RunLoop::main().runDue();
        scope.reset();
        document = nullptr;
        FilePathFolders::reset();
        SceneGL::TearDown();
    }
    LibData* model(const QString& path) { return document->libDataFactory()->libDataForIncompletePath(path); }
    static int opaquePixels(fw::Image* image)
    {
        int n = 0;
        for (int y = 0; y < image->pixelsHigh(); y += 2)
            for (int x = 0; x < image->pixelsWide(); x += 2)
                n += image->colorAtPixel(x, y).alpha > 0.5;
        return n;
    }

    QTemporaryDir temp;
    QString models;
    CountingGL gl;
    RecordingServices services;
    fw::Seam<IMaterialGL>::Scope glScope{&gl};
    fw::Seam<IMaterialDocumentServices>::Scope servicesScope{&services};
    fw::Ref<CacheRefDocument> document;
    std::unique_ptr<LibraryTestTable> materials;
    std::unique_ptr<fw::Seam<IMaterialTable>::Scope> scope;
    fw::LogCapture log;
};

