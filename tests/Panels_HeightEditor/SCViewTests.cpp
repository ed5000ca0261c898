// The height editor's 3D view: its handles drawn over the building, picked and dragged.
#include "HeightViewFixture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

using heightview::HeightViewTest;

TEST_F(HeightViewTest, Explore)
{
    room(0, 0, 400, 300);
    SCGLView* view = open(ceilings().front());
    ASSERT_NE(view, nullptr);
    QImage img = frame();
    img.save("/tmp/hedit82/explore.png");
    for (const auto& m : view->marks())
        std::printf("mark %s at %f %f\n", m->className().toStdString().c_str(), m->cinfo()->editorPt().x, m->cinfo()->editorPt().y);
    for (SCTriSlider* s : view->sliders())
        std::printf("slider %s at %f %f\n", s->cinfo()->className().toStdString().c_str(), s->cinfo()->editorPt().x, s->cinfo()->editorPt().y);
}
