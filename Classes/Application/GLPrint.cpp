/*
 * Renders the building scene into an off-screen framebuffer, reads the pixels back and makes an
 * image of them. The public calls find or open an accessor for the document and hand it to
 * printSceneNode, which does the GL work. The cache renders through them once and keeps the result
 * until it is flushed. The first-render flag and the render count are shared by all documents of
 * the process.
 */
#include "Classes/Application/GLPrint.h"

#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Resources/FramebufferObject.h"
#include "Classes/3D/Resources/IBMBehaviour.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/PrintResolution.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"
#include "Platform/GL/GL.h"
#include "Platform/GL/GLContext.h"

#include <memory>
#include <optional>

FW_DEFINE_CLASS(GLPrintCache, fw::Object, fw::NotArchivable)

namespace {
bool g_didFirstRender = false;
int g_renderCount = 0;
constexpr int kPrintContextLockID = 20;

fw::Ref<fw::Image> printSceneNode(BuildingScene* scene, AccessorDoc& accessor, GLPrintResolution* resolution, bool flip)
{
    static const char* const function = "PrintSceneNode";
    // The first render of a run sets up what later renders reuse; its image is not kept.
    if (!g_didFirstRender) {
        // Set before the nested call, which would otherwise start a first render of its own
        // without end.
        g_didFirstRender = true;
        const fw::Ref<GLPrintResolution> first = GLPrintResolution::resForPreviewWithProportions(fw::Size(1, 1), &accessor);
        printSceneNode(scene, accessor, first.get(), false);
    }
    int sizes[2] = {0, 0};
    resolution->getSizes(sizes);
    const int w = sizes[0], h = sizes[1];
    if (w <= 0 || h <= 0)
        return {};

    // A framebuffer needs a current context to be created in. Leaving and unlocking mirror the
    // entry order and come before the failure test, so the early return below does not keep the
    // lock.
    fw::GLContext* global = fw::GLContext::lockGlobalContext();
    OpenGL::EnterContext(global, kPrintContextLockID);
    if (global)
        OpenGL::MakeCurrentContext(global);
    std::unique_ptr<FramebufferObject> target(FramebufferObject::Create(uint32_t(w), uint32_t(h), false, true, true));
    OpenGL::ExitContext(global, kPrintContextLockID);
    fw::GLContext::unlockGlobalContext();
    if (!target || !target->Begin()) {
        fw::logf("%s - %@ : %@ == NULL", function, "PrintSceneNode", "framebuffer");
        return {};
    }
    // Counted only once the target has begun, so a failed target adds nothing.
    ++g_renderCount;
    SceneNode* graph = scene->sceneNode();
    {
        auto* document = dynamic_cast<MyDocument*>(accessor.document);
        RenderContext context(0, document, &accessor, graph, "PrintSceneNode()", 1.0f);
        context.targetFramebuffer = target->GetFramebufferID();
        context.backgroundMode = GetPrintBackgroundMode();
        // Hover highlights and lens flares belong to the screen.
        context.drawFlares = false;
        context.drawHoverHighlights = false;
        // Opaque red shows wherever the scene's render leaves the target untouched.
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const float viewport[4] = {0, 0, float(w), float(h)};
        scene->renderWithViewport(viewport, context);
        if (fw::GLContext::existingGlobalContext())
            glFlush();
        else
            fw::logf("%s - %@ == NULL", "GetContext", "OpenGL::context");
        target->End(0);
    }
    // Four bytes per pixel, multiplied as size_t because int could overflow: 30000 × 20000 × 4 is
    // 2400000000, above the 32-bit int limit of 2147483647.
    auto pixels = std::make_unique<uint8_t[]>(size_t(w) * size_t(h) * 4);
    target->ReadRGBA(pixels.get(), uint32_t(w), uint32_t(h));
    // Frees the GL target before the image is built, as the pixels are now in main memory.
    target.reset();
    return IBMBehaviour::Shared()->ImageFromRGBAData(std::move(pixels), w, h, flip);
}
}  // namespace

fw::Ref<fw::Image> GLPrint::image(MyDocument* document, GLPrintResolution* resolution)
{
    // Our images are top row first: the rows read from GL (bottom first) are always turned.
    return image(document, resolution, true);
}

fw::Ref<fw::Image> GLPrint::image(MyDocument* document, GLPrintResolution* resolution, bool flipY)
{
    BuildingScene* scene = document ? document->buildingScene() : nullptr;
    if (!scene || !scene->sceneNode() || !resolution)
        return {};
    // An accessor that is current for another document does not count: this document then gets a
    // read accessor of its own.
    if (AccessorDoc* current = GetCurrentAccessorDoc(); current && current->document == document)
        return printSceneNode(scene, *current, resolution, flipY);
    AccessorDoc accessor(document, AccessorReason::AdHocRead, false);
    return printSceneNode(scene, accessor, resolution, flipY);
}

int GLPrint::renderCount() { return g_renderCount; }

void GLPrint::resetFirstRenderForTesting()
{
    // The next image is rendered twice again, so after it succeeds the count stands at 2.
    g_didFirstRender = false;
    g_renderCount = 0;
}

fw::Ref<GLPrintCache> GLPrintCache::cacheForDocument(MyDocument* document)
{
    auto c = fw::make<GLPrintCache>();
    c->_document = document;
    return c;
}

fw::Image* GLPrintCache::image(GLPrintResolution* resolution)
{
    // A failed render leaves the field null, so the next call tries again. The resolution matters
    // only to the call that renders; for a different size, flushImage has to come first. The cache
    // owns the returned image.
    if (!_image)
        _image = GLPrint::image(_document, resolution);
    return _image.get();
}
