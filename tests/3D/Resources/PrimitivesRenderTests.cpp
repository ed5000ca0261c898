/*
 * Draws ten MeshCreator shapes through MeshNodeResource and Material, then checks the pixels that
 * come back. One loop fills a fresh creator, wraps it in a resource, points the viewport at that
 * shape's cell, applies a material and renders through instance data. A single DirectRenderContext
 * serves the whole loop and counts the draws. A second loop measures every cell of the saved
 * picture, so both loops must map an index to the same cell.
 */
#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "GLTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>

#include <functional>
#include <memory>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

// The ten generators drawn from mesh resources with a material each, lit by one light, into one
// picture of two rows of five.
TEST(PrimitivesRender, TenPrimitivesInOnePicture)
{
    const int cell = 200, w = 5 * cell, h = 2 * cell;
    OffscreenGL gl(w, h);
    ASSERT_TRUE(gl.ok());
    const float e[6] = {0, 0, 0, 1, 0, 1};
    // The index of a builder also picks its colour and its cell, so another entry needs a new
    // colour row, room in the grid and new counts of ten below.
    const std::vector<std::function<void(MeshCreator&)>> builds = {
        [](MeshCreator& m) { m.AddCube({0, 0, 0}, {60, 60, 60}, nullptr, nullptr, nullptr); },
        [](MeshCreator& m) { m.AddSphere(40, 40, false, 40); },
        [](MeshCreator& m) { m.AddPlane({0, 0, 0}, {80, 80, 0}, true, {30, 30, 0}, {10, 0, 0}); },
        [](MeshCreator& m) { m.AddCylinder({0, 0, 0}, {60, 80, 60}, 32, false, 0xFFFF, 0, 0, 0, false); },
        [](MeshCreator& m) { m.AddToroid({0, 0, 0}, {80, 24, 80}, {}, {}, {}, 24, 24, 0, 300, 1, 1, {}, {}, {}, 32, 0xFFFF, false); },
        [](MeshCreator& m) { m.AddRoundCuboid({0, 0, 0}, {70, 50, 50}, 4, 12, false, 0); },
        [](MeshCreator& m) { m.AddRoundCube({0, 0, 0}, {70, 60, 40}, 8, 0, false, 15, 0xFFFF); },
        [](MeshCreator& m) { m.AddPrism({0, 0, 0}, {70, 50, 60}, false, 0xFFFF); },
        [](MeshCreator& m) { m.AddDisc({0, 0, 0}, 32, MeshCreator::TOP | MeshCreator::BOTTOM, 40, 0, 15); },
        [=](MeshCreator& m) { m.AddRoundCubeTextured({0, 0, 0}, {70, 60, 40}, 8, 0, false, 15, 0xFFFF, e, nullptr); },
    };
    const float colours[10][3] = {{0.9f, 0.3f, 0.2f}, {0.2f, 0.6f, 0.9f}, {0.9f, 0.8f, 0.2f}, {0.3f, 0.8f, 0.3f},
                                  {0.8f, 0.4f, 0.9f}, {0.9f, 0.6f, 0.3f}, {0.4f, 0.9f, 0.8f}, {0.7f, 0.7f, 0.7f},
                                  {0.9f, 0.4f, 0.6f}, {0.5f, 0.5f, 0.9f}};

    glClearColor(0.12f, 0.12f, 0.14f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    const float ambient[4] = {0.25f, 0.25f, 0.25f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);

    DirectRenderContext ctx;
    std::vector<int> litPixels;
    for (size_t i = 0; i < builds.size(); ++i) {
        MeshCreator m;
        builds[i](m);
        auto* resource = new MeshNodeResource(m, 2, 0);
        // The loop's own hold spans the life of the instance data: taken before it is created,
        // dropped after data.reset().
        resource->Acquire();
        const int col = int(i % 5), row = int(i / 5);
        // GL counts viewport rows from the bottom and QImage from the top, hence 1 - row. Shape 7
        // has col 2 and row 1, so its viewport starts at (400, 0) and its image cell at (400,
        // 200).
        glViewport(col * cell, (1 - row) * cell, cell, cell);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-55, 55, -55, 55, -200, 200);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // A fourth component of 0 makes this a direction. It is set while the modelview matrix is
        // still the identity, so the rotations below turn the shape and not the light.
        const float light[4] = {0.4f, 0.8f, 1.0f, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        glRotatef(25, 1, 0, 0);
        glRotatef(-35, 0, 1, 0);
        SmartPointer<Material> material(new Material(nullptr, colours[i][0], colours[i][1], colours[i][2]));
        material->Apply(ctx, nullptr);
        std::unique_ptr<ObjectNodeResourceInstanceData> data(resource->CreateInstanceData(nullptr));
        static_cast<MeshNodeResourceInstanceData*>(data.get())->Render(ctx);
        data.reset();
        resource->Release();
    }
    glFinish();
    EXPECT_EQ(ctx.draws, 10);
    EXPECT_TRUE(ctx.bound.empty());
    const QImage image = gl.image();
    const QString path = QDir::tempPath() + "/primitives.png";
    ASSERT_TRUE(image.save(path));
    // This corner stays clear of the cube in the first cell: its half diagonal is about 52 units,
    // while the corner lies some 76 units from the centre.
    const QRgb background = image.pixel(2, 2);
    // Every cell shows its solid: many pixels differ from the background near the cell's centre.
    for (int i = 0; i < 10; ++i) {
        const int x0 = (i % 5) * cell, y0 = (i / 5) * cell;
        int lit = 0;
        for (int y = y0 + 40; y < y0 + 160; ++y)
            for (int x = x0 + 40; x < x0 + 160; ++x) {
                const QRgb p = image.pixel(x, y);
                // The comparison applies to the whole sum, so each pixel adds 0 or 1 to the count.
                lit += std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                           std::abs(qBlue(p) - qBlue(background)) > 12;
            }
        // The window measured is 120 by 120, so about a tenth of its 14400 pixels must differ.
        EXPECT_GT(lit, 1500) << "cell " << i;
    }
}
