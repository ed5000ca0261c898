// A frame painted in bands from a thread outside Qt's pool, with the pool no larger than the bands:
// Qt hands a large fill or conversion made outside its pool to the pool's threads and waits for
// them, so the calling thread must never do so while every pool thread waits for it (for its path,
// or for more of its drawing).
#include "GraphicsTestSupport.h"
#include "Platform/Graphics/BezierPath.h"
#include "tests/support/PixelDifference.h"

#include <QtCore/QThreadPool>
#include <QtGui/QImage>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

using namespace fw;
using gfxtest::canvas;

TEST(GraphicsContextBands, AFrameOfLargeSharedFillsEndsWithAPoolNoLargerThanItsBands)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(2);
    // A deadlock would never come back: the watch ends the process with the reason instead.
    std::mutex m;
    std::condition_variable done;
    bool finished = false;
    std::thread watch([&] {
        std::unique_lock<std::mutex> l(m);
        if (!done.wait_for(l, std::chrono::seconds(120), [&] { return finished; })) {
            std::fprintf(stderr, "a frame painted in bands did not end: its threads wait for each other\n");
            std::abort();
        }
    });
    // Translucent ovals over the whole frame: each band paints each of them, one path at a time.
    // Between them the drawing makes a large picture (as a floor's material picture is made while
    // the frame is drawn), which Qt converts on its pool: the pool's threads must not all be held
    // waiting for the drawing then.
    const auto scene = [] {
        for (int i = 0; i < 6; ++i) {
            if (i == 3) {
                QImage picture(1500, 1500, QImage::Format_RGB32);
                picture.fill(Qt::darkCyan);
                EXPECT_FALSE(picture.convertToFormat(QImage::Format_RGB888).isNull());
                EXPECT_FALSE(picture.scaled(900, 900, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).isNull());
            }
            Color::calibratedRGB(0.2 * i, 0.5, 1 - 0.15 * i, 0.4).setFill();
            BezierPath::bezierPathWithOvalInRect(Rect(10 + 7 * i, 10 + 5 * i, 1180 - 14 * i, 980 - 10 * i))->fill();
        }
    };
    const Ref<Image> whole = canvas(1200, 1000, scene);
    Ref<Image> banded;
    for (int round = 0; round < 5; ++round)
        banded = canvas(1200, 1000, [&] { GraphicsContext::drawInBands(2, scene); });
    {
        std::lock_guard<std::mutex> l(m);
        finished = true;
    }
    done.notify_all();
    watch.join();
    pool->setMaxThreadCount(threads);
    // The same pixels, but for the one level a line cut at a band's edge may be off by.
    const PixelDifference d = pixelDifference(banded->qimage(), whole->qimage());
    EXPECT_LE(d.levels, 1) << d.text();
    EXPECT_LE(d.pixels, whole->qimage().width() * whole->qimage().height() / 1000) << d.text();
}
