#pragma once
// One offscreen Qt GUI application per fuzz process, for targets that reach images or the
// pasteboard.

#include <QtGui/QGuiApplication>
#include <cstdlib>

inline void ensureFuzzApplication()
{
    static QGuiApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}
