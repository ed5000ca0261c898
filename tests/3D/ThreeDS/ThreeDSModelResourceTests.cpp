// A model template's 3DS file reaches the reader through the model cache: the resource loads the
// file's tree on its first holder.

#include "tests/3D/ThreeDS/ThreeDSFixture.h"

#include "Classes/3D/Resources/ModelResource.h"
#include "Platform/Core/Log.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace threeds_test;

namespace {

// Writes small 3DS files to a temporary folder, fetches each one's resource from the shared cache
// and holds it once, to check what the load leaves behind. Each case gives the node and triangle
// counts expected from its bytes, and a triangle count of 0 marks the file whose load must fail.
TEST(ThreeDSModelResource, CacheLoadsTheFileThroughTheReader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        QByteArray bytes;
        int materialNodes;
        size_t triangles;
    };
    // A cube has six faces of two triangles, hence 12 with or without a material. The upper-case
    // ending of the first name must be recognised too. The third file stops at byte 60, before its
    // mesh is complete.
    const Case cases[] = {
        {"cube.3DS", file({material("Oak"), cubeObject("C", {group("Oak", allCubeFaces())})}), 1, 12},
        {"plain.3ds", file({cubeObject("C", {})}), 0, 12},
        {"broken.3ds", file({cubeObject("C", {})}).left(60), 0, 0},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        fw::LogCapture log;
        auto* model = dynamic_cast<ModelResource_3DS*>(
            ModelResourceCache::Shared().GetModelResource(FilePath::userChosenPath(path), true, nullptr,
                                                          nullptr, 0));
        ASSERT_TRUE(model) << c.name;
        // Nothing is asked of the data before this call, because taking hold of the resource is
        // what reads the file. The Release at the end of the loop pairs with it.
        model->Acquire();
        EXPECT_FALSE(log.contains(QStringLiteral("not connected"))) << c.name;
        if (c.triangles == 0) {
            // A failed load still leaves a usable resource object; only its data is null, and the
            // reason goes to the log.
            EXPECT_FALSE(model->GetData()) << c.name;
            EXPECT_TRUE(log.contains(QStringLiteral("ends inside chunk"))) << c.name;
        } else {
            ASSERT_TRUE(model->GetData()) << c.name;
            pilMutableArray<MaterialNodeResource*> nodes;
            model->CollectMaterialNodes(nodes);
            EXPECT_EQ(nodes.GetCount(), c.materialNodes) << c.name;
            EXPECT_EQ(triangleCount(model->GetData()), c.triangles) << c.name;
        }
        model->Release();
    }
}

}  // namespace
