#pragma once
// A floor of the wall fixture, small furniture and stair templates in the test model folder,
// and furniture and stairs made through the item factory.

#include "../Walls/WallFixture.h"

#include "../Gaps/GapLibrary.h"

#include "Classes/Model/Furniture.h"
#include "Classes/Model/Stair.h"

namespace furniture_test {

inline const char* const kCupboardTemplate = R"(<model>
  <attributes>
    <attribute name="width" defaultvalue="80" min="20" max="300" editor="SliderFloat"/>
    <attribute name="depth" defaultvalue="60" min="20" max="200" editor="SliderFloat"/>
    <attribute name="height" defaultvalue="35" min="10" max="300" editor="SliderFloat"/>
  </attributes>
</model>)";

inline const char* const kStairTemplate = R"(<model>
  <attributes>
    <attribute name="width" defaultvalue="100" min="60" max="300"/>
    <attribute name="depth" defaultvalue="300" min="100" max="600"/>
    <attribute name="height" defaultvalue="250" min="100" max="400"/>
    <attribute name="floorSpan" defaultvalue="0" min="0" max="10"/>
  </attributes>
</model>)";

// The openings' template folder, with the cupboard and the stair added.
struct Library : gaps_test::Library {
    Library()
    {
        write("Cupboard.xml", kCupboardTemplate);
        write("Stair.xml", kStairTemplate);
    }
};

struct FurnitureFixture : WallFixture {
    Furniture* cupboard(fw::Point at = {100, 200}, const fw::Dictionary* properties = nullptr)
    {
        return static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
            "Models:Cupboard.xml", properties, "Cupboard", at, nullptr, false, false, nullptr, nullptr, *accessor));
    }
    Stair* stair(fw::Point at = {0, 0})
    {
        return static_cast<Stair*>(FloorItemFactory::createFurnitureWithIncompletePath(
            "Models:Stair.xml", nullptr, "Stair", at, nullptr, false, true, nullptr, nullptr, *accessor));
    }
    AccessorServices* services() { return accessor->services.get(); }

    Library library;
};

}  // namespace furniture_test
