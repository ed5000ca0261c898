// GL plumbing: state changes through the state cache against direct GL calls when nothing changes
// (the cache should cost one comparison), a texture upload on the main thread against the same upload
// asked for by another thread (the hand-over's price), and GL text drawn as one batch per page against
// one batch per character. Compare the ratios within one run.

#include "Classes/3D/Resources/GLDispatch.h"
#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/GLText.h"
#include "Classes/3D/Resources/GLTexture.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/GL/GL.h"
#include "Platform/GL/GLContext.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <QtGui/QGuiApplication>
#include <atomic>
#include <benchmark/benchmark.h>
#include <thread>

namespace {

// Measures three costs of the GL layer: redundant state changes, texture uploads and text drawing.
// All cases work on the context that main makes current, and this accessor dereferences that
// context's cache unchecked, which holds because main exits first if there is none. The cases are
// registered before main but run only after that set-up. The worker upload also needs the main run
// loop, which main attaches to Qt's event loop beforehand.
GLStateCache& cache()
{
    return *OpenGL::CurrentStateCache();
}

void BM_BindUnchanged_Direct(benchmark::State& state)
{
    GLuint t = 0;
    glGenTextures(1, &t);
    for (auto _ : state) {
        // The unit is selected each time because the cached call names its unit too; both loops
        // ask for the same state.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, t);
        glEnable(GL_BLEND);
    }
    glDeleteTextures(1, &t);
}
BENCHMARK(BM_BindUnchanged_Direct);

void BM_BindUnchanged_Cached(benchmark::State& state)
{
    GLuint t = 0;
    glGenTextures(1, &t);
    for (auto _ : state) {
        cache().BindTexture(0, t);
        cache().SetBlendEnabled(true);
    }
    // Undone through the cache, so its record agrees with GL before the texture goes. If it still
    // held t as bound, a later texture given the same name could be taken for already bound.
    cache().SetBlendEnabled(false);
    cache().BindTexture(0, 0);
    glDeleteTextures(1, &t);
}
BENCHMARK(BM_BindUnchanged_Cached);

fw::Ref<fw::BitmapImageRep> bitmap64()
{
    // Four bytes a pixel: 64 * 4 = 256 bytes a row, 16,384 in all.
    return fw::BitmapImageRep::imageRepWithRows(QByteArray(64 * 64 * 4, char(0x7F)), 64, 64, 32, 256,
                                                fw::ColorSpace::DeviceRGB);
}

void BM_Upload_OnMainThread(benchmark::State& state)
{
    auto bitmap = bitmap64();
    for (auto _ : state) {
        GLuint t = GLTexture::GetTextureFromBitmapImageRep(bitmap.get(), QStringLiteral("bench"), false, false, false, 0);
        GLTexture::DeleteTexture(&t, QStringLiteral("bench"));
    }
}
BENCHMARK(BM_Upload_OnMainThread);

void BM_Upload_FromWorker(benchmark::State& state)
{
    auto bitmap = bitmap64();
    for (auto _ : state) {
        std::atomic<bool> done{false};
        GLuint t = 0;
        std::thread worker([&] {
            t = GLTexture::GetTextureFromBitmapImageRep(bitmap.get(), QStringLiteral("bench"), false, false, false, 0);
            // Set before the wake-up, so that the main loop, once woken, finds its condition true.
            done = true;
            fw::RunLoop::main().wakeUp();
        });
        // The main thread has to keep serving its run loop here, since the worker's upload is
        // handed over to it. Starting and joining the thread are part of the measured time.
        fw::RunLoop::main().runFor(5, [&] { return done.load(); });
        // The join also makes the worker's plain write to t visible before it is read below.
        worker.join();
        GLTexture::DeleteTexture(&t, QStringLiteral("bench"));
    }
}
BENCHMARK(BM_Upload_FromWorker);

const QString kLabel = QStringLiteral("Living room 24.5 m2, Kitchen 12.1 m2");

void BM_Text_OneBatchPerPage(benchmark::State& state)
{
    for (auto _ : state)
        GLText::Shared()->DrawString(nullptr, kLabel, 16, 10, 10);
    // Runs after the timed loop, so the figure covers issuing the text and not the GPU finishing
    // it; waiting here keeps leftover drawing out of the next case.
    glFinish();
}
BENCHMARK(BM_Text_OneBatchPerPage);

void BM_Text_OneBatchPerCharacter(benchmark::State& state)
{
    for (auto _ : state) {
        float x = 10;
        // The 36 characters make 36 draws, plus 36 width queries that the single-batch case
        // doesn't have.
        for (QChar c : kLabel) {
            GLText::Shared()->DrawString(nullptr, QString(c), 16, x, 10);
            x += GLText::Shared()->GetStringWidth(QString(c), 16);
        }
    }
    glFinish();
}
BENCHMARK(BM_Text_OneBatchPerCharacter);

}  // namespace

int main(int argc, char** argv)
{
    // Must precede the application object, which picks its platform plugin when constructed. A
    // display or a platform already chosen is left alone.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    fw::RunLoop::attachToQtEventLoop();
    OpenGL::InitializeMutexes();
    OpenGL::InitializeStateCacheMutex();
    OpenGL::MakeCurrentContext(fw::GLContext::globalGLContext());
    if (!OpenGL::CurrentStateCache())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
