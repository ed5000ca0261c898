#pragma once
// A small library of door and window templates written into a temporary folder that serves as
// the model path for the run (shared by the opening tests and the opening benchmark).

#include "Classes/Base/FilePathFolders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

namespace gaps_test {

// A door: six attributes and more, a swing leaf between the frames, daylight declared.
inline const char* const kDoorTemplate = R"(<model>
  <editor><isPartOfRoomStructure/><daylight value="Yes"/></editor>
  <attributes>
    <attribute name="width" defaultvalue="90" min="60" max="200" editor="SliderFloat"/>
    <attribute name="depth" defaultvalue="24" min="1" max="100" editor="SliderFloat"/>
    <attribute name="height" defaultvalue="210" min="100" max="300" editor="SliderFloat"/>
    <attribute name="door_style" defaultvalue="3" min="0" max="5" editor="EnumN" enumgroup="door_styles"/>
    <attribute name="flap_maxangle" defaultvalue="90" min="0" max="180" editor="SliderFloat"/>
    <attribute name="door_double" defaultvalue="0" min="0" max="1" editor="Enum01"/>
    <attribute name="frame_thickness" defaultvalue="5" min="1" max="20"/>
    <attribute name="bad.name" defaultvalue="1" min="0" max="2"/>
  </attributes>
  <data>
    <flap pos="frame_thickness;0;0" size="width-2*frame_thickness;height;depth" direction="1" maxangle="flap_maxangle"/>
  </data>
</model>)";

// A window: sill, base-height offset and a sliding pair of sashes.
inline const char* const kWindowTemplate = R"(<model>
  <editor><isPartOfRoomStructure/><daylight value="yes"/></editor>
  <attributes>
    <attribute name="width" defaultvalue="120" min="40" max="300" editor="SliderFloat"/>
    <attribute name="depth" defaultvalue="20" min="1" max="100" editor="SliderFloat"/>
    <attribute name="height" defaultvalue="120" min="20" max="250" editor="SliderFloat"/>
    <attribute name="window_style" defaultvalue="1" min="0" max="4" editor="EnumN"/>
    <attribute name="offset_unten" defaultvalue="90" min="0" max="200" editor="SliderFloat"/>
    <attribute name="$baseheightoffset" defaultvalue="0" min="0" max="100"/>
  </attributes>
  <data>
    <flap pos="0;0;0" size="width/2;height;depth/2" direction="101" maxangle="90"/>
    <flap pos="width/2;0;depth/2" size="width/2;height;depth/2" direction="102" maxangle="90"/>
  </data>
</model>)";

// A door whose leaf (80 wide between 5-wide frames, hinged at the right frame) swings out of the
// wall's first face, or out of the other face when the door is flipped.
inline const char* const kSwingDoorTemplate = R"xml(<model>
  <editor><isPartOfRoomStructure/><daylight value="yes"/></editor>
  <attributes>
    <attribute name="width" defaultvalue="90" min="60" max="200"/>
    <attribute name="depth" defaultvalue="20" min="1" max="100"/>
    <attribute name="height" defaultvalue="210" min="100" max="300"/>
    <attribute name="door_style" defaultvalue="3" min="0" max="5"/>
    <attribute name="flap_maxangle" defaultvalue="90" min="0" max="180"/>
    <attribute name="frame_thickness" defaultvalue="5" min="1" max="20"/>
  </attributes>
  <data>
    <flap pos="frame_thickness;0;flipped*(width-2*frame_thickness+depth)-(width-2*frame_thickness)"
          size="2*(width-2*frame_thickness);height;width-2*frame_thickness" direction="1+2*flipped" maxangle="flap_maxangle"/>
  </data>
</model>)xml";

// A door template that declares no daylight.
inline const char* const kPassageTemplate = R"(<model>
  <editor><isPartOfRoomStructure/></editor>
  <attributes>
    <attribute name="width" defaultvalue="80" min="60" max="200"/>
    <attribute name="depth" defaultvalue="24" min="1" max="100"/>
    <attribute name="height" defaultvalue="200" min="100" max="300"/>
    <attribute name="door_style" defaultvalue="0" min="0" max="5"/>
  </attributes>
</model>)";

struct Library {
    Library()
    {
        const QString path = dir().path() + "/";
        FilePathFolders::setModelPath([path] { return path; });
        write("TestDoor.xml", kDoorTemplate);
        write("TestWindow.xml", kWindowTemplate);
        write("Doors/OldDoor.xml", kDoorTemplate);  // a door of the old library's folder
        write("TestPassage.xml", kPassageTemplate);
        write("TestSwingDoor.xml", kSwingDoorTemplate);
    }
    ~Library() { FilePathFolders::reset(); }
    static QTemporaryDir& dir()
    {
        static QTemporaryDir d;  // one folder for the run: the template cache keeps trees by path
        return d;
    }
    static void write(const QString& name, const char* xml)
    {
        QFile f(dir().path() + "/" + name);
        if (f.exists())
            return;
        QDir().mkpath(QFileInfo(f).path());
        f.open(QIODevice::WriteOnly);
        f.write(xml);
    }
};

}  // namespace gaps_test
