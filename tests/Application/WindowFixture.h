/*
 * Builds a document together with its window for a chosen layout, and offers helpers that list a
 * view's children and save a picture of the window.
 */
#pragma once
// Documents with their window (the layout chosen by "guiLayoutIndex_new"), and screenshots of it.

#include "DocumentFixture.h"

#include "Classes/Application/ForwardingWindow.h"
#include "Classes/Application/GUILayout.h"
#include "Classes/Application/GUIPrefs.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/SplitViews.h"
#include "Classes/Application/Switch.h"

#include <QtGui/QImage>

inline fw::Ref<MyDocument> makeWindowedDocument(int layout)
{
    // Stored before the document is created, so the choice is in place when the window is built.
    // It stays in the defaults afterwards.
    fw::UserDefaults::standardUserDefaults().setInteger(layout, "guiLayoutIndex_new");
    auto d = fw::make<MyDocument>();
    d->init();
    d->makeWindowControllers();
    d->documentDidLoad();
    return d;
}

inline QStringList subviewNames(const fw::View* view)
{
    QStringList names;
    // Direct children only; the list does not descend into them.
    for (const auto& sub : view->subviews())
        names << svName(sub.get());
    return names;
}

inline void saveShot(fw::Window* window, const char* name)
{
    const QImage shot = window->grabContents();
    // Without the variable no file is written, though the window is still drawn into an image.
    if (const QByteArray dir = qgetenv("DOMOVIA_SCREENSHOT_DIR"); !dir.isEmpty())
        shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)));
}
