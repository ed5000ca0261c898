#pragma once
// The driver's own connection to the display the program runs on: XTest input, the keyboard map,
// and window titles and stacking as X has them. A file of its own because Xlib's names (Window,
// None, Bool, Status …) clash with the program's; RoadDriver.h is what roads use.

#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

class RoadX11 {
public:
    RoadX11();
    ~RoadX11();
    RoadX11(const RoadX11&) = delete;
    RoadX11& operator=(const RoadX11&) = delete;

    // Connects to the display Qt uses and makes the marker the input syncs on (main thread).
    bool open(QString* why);
    void close();

    void motion(QPoint p);
    void button(unsigned button, bool down);
    // The key that types the keysym; false when no key of the keyboard map does.
    bool key(unsigned long keysym, bool down);
    bool hasKey(unsigned long keysym) const;
    // Whether the keysym is on its key's shifted level ("+" on "=").
    bool needsShift(unsigned long keysym) const;
    // Puts the keysym on a key nobody uses; answers the key (0 when none is free). Give it back
    // with returnKey; the program reads the changed map before the next marker.
    unsigned lendKey(unsigned long keysym);
    void returnKey(unsigned keycode);
    void keycode(unsigned keycode, bool down);
    QPoint pointer() const;

    // Sends the next marker after everything sent so far and answers its number. When Qt reads it,
    // it has read every event that input caused: the server delivers a client's events in order.
    quint32 sendMarker();
    bool markerSeen(quint32 serial) const;
    // Waits on the road's thread until Qt read the marker (or the time ran out).
    bool waitForMarker(quint32 serial, int milliseconds) const;

    QString windowTitle(quintptr windowId) const;
    // The titles of the mapped top-levels that have one, top first (menus and tool tips left out).
    QStringList stackedTitles() const;

    static unsigned long keysymForQtKey(int key);
    static unsigned long keysymForCharacter(char32_t c);
    static unsigned long keysymForModifier(int qtModifier);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};
