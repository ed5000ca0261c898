#pragma once
// Real GL for the scene tests: the global context current on the main thread, an offscreen
// framebuffer with depth and stencil, a running scene root, and builders for boxes under
// material nodes.

#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/ObjectRootNode.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/Seam.h"

#include <QtGui/QImage>
#include <QtOpenGL/QOpenGLFramebufferObject>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A camera transform at eye looking at target, y up.
pilTransform3D<float> LookAt(const pilVector3D<float>& eye, const pilVector3D<float>& target);

// A cube mesh (centre, size) under its own material node of the colour, under a root-flagged
// object root; the mesh's pick id as given.
ObjectRootNode* MakeBox(const pilVector3D<float>& centre, const pilVector3D<float>& size, float r, float g, float b,
                        int pickId = 0, MeshNode** meshOut = nullptr, MaterialNode** materialOut = nullptr);

class SceneGL : public ::testing::Test {
public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 180;

    void SetUp() override;
    void TearDown() override;

    // Posts the node under the scene root and waits until it is in the graph.
    void insert(ObjectNode* node);
    void settle();
    // One frame of the scene's active camera (or the given one) into the framebuffer.
    QImage render(CameraNode* camera = nullptr, int backgroundMode = -1, bool owner = true);
    // Light 0 as a directional light from the direction, written by the frame.
    void setSun(RenderContext& context) const;
    CameraNode* activeCamera() const { return dynamic_cast<CameraNode*>(scene->GetActiveCamera()); }
    // Places the active camera.
    void placeCamera(const pilVector3D<float>& eye, const pilVector3D<float>& target);

    static QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y); }

    fw::GLContext* global = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    SceneNode* scene = nullptr;
    pilVector3D<float> sunDirection{0.4f, 0.7f, 1.0f};
    // Off: the frame has no light 0 of its caller, so only the scene's own lights light it.
    bool callerLight = true;
    // When set, render() lists there the nodes its frame drew.
    std::vector<const ObjectNode*>* drawnNodes = nullptr;
    // Mesh draw calls of the last render().
    int drawCalls = 0;
};
