#pragma once
// Reads the developer switch file "DevConfig.xml" of the resources: "flag" elements with a
// name and a value ("yes" in any case is on) at any depth, not inside another flag.

#include "Platform/Core/Object.h"

#include <QtCore/QHash>
#include <QtCore/QString>

namespace fw {
class XMLElement;
}

class DevConfigReader : public fw::Object {
    FW_OBJECT(DevConfigReader, fw::Object)
public:
    // Reads PathFactory's devConfigPath.
    void init();
    // Reads the file at the path (tests, tools).
    void initWithPath(const QString& completePath);
    // The stored switch; off, with a log line, for a name the file did not set.
    bool flagForKey(const QString& name) const;

    // The start-up routine: reads the file and sets the eight switches of DevSwitches from it
    // (a flag the file lacks turns its switch off), logging the ones that differ from a release.
    static void setup();
    static void setupWithPath(const QString& completePath);

private:
    void _processTag(const fw::XMLElement* node, int depth);
    QHash<QString, bool> _flags;
};
