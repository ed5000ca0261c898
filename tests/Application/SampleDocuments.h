/*
 * Describes buildings as plain data and turns that data into documents. A plan function fills a
 * Storey through helpers that append to its lists and returns it in a Plan; buildPlanDocument then
 * provides a floor per storey, builds the walls of all floors and afterwards furnishes them.
 * Furniture set against a wall gets its final place in detail::furnish, once the created item's
 * size is known. Lengths are in centimetres, with the origin at the outline's north-west corner, x
 * to the east and y to the south. privateCopyOfSample builds nothing: it copies a package already
 * on disk.
 */
#pragma once
// The start-up sheet's six sample buildings, built in code through the plan's item factory and the
// document's library: walls and rooms, doors and windows docked in their walls, furniture, lights,
// plants and (in the town house) a stair. `DOMOVIA_WRITE_SAMPLES=<folder> test_Application
// --gtest_filter=*TheSamplesAreSmallRealPlans*` writes them into Resources/Samples again.

#include "DocumentFixture.h"
#include "Classes/Building/FloorInternals.h"

#include "Classes/Application/StartupSheet.h"
#include "Classes/Application/TmpDirAccess.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"

#include <cmath>
#include <vector>

namespace samples {

// An outer wall's line is the outline itself and its band lies wholly inside, so it takes 30 from
// a room; an inner wall takes 6 from the rooms on both sides. buildWalls recognises inner walls by
// their width, so the two values must differ.
constexpr float kOuterWall = 30, kInnerWall = 12;

// Which way an item's front looks on the plan (y grows downwards).
enum Facing { FacesSouth = 0, FacesWest = 90, FacesNorth = 180, FacesEast = 270 };
// The wall an item stands with its back against.
enum class Side { North, East, South, West };

// A room's free floor inside its walls.
struct Interior {
    double x0, y0, x1, y1;
    fw::Point centre() const { return fw::Point((x0 + x1) / 2, (y0 + y1) / 2); }
};

struct Line {
    // Start and end of a wall's node line. They must differ, since buildWalls divides by the
    // length.
    double x0, y0, x1, y1;
};

// Opening and Item are filled by position in the helpers of Storey, so the order of fields here
// and the values there must change together.
struct Opening {
    bool isDoor;
    QString model;  // below "Models:"
    fw::Point at;   // on the wall's node line
    int flipped;    // -1: as docking chose
};

struct Item {
    QString model;  // below "Models:"
    // Against a wall: the room, the wall, the distance of the item's first edge from the room's
    // north-west corner along that wall, and the gap to the wall.
    bool againstWall;
    Interior room;
    Side side;
    double along, off;
    // Standing free: the centre and the rotation.
    fw::Point centre;
    float rotation;
    double width;  // 0: the model's default
};

// One storey: a w × h outline of outer walls (their band inside the outline), inner walls centred
// on their lines, the openings and the items.
struct Storey {
    // Must be set before room() is called, which compares wall lines with them to tell outer walls
    // from inner ones.
    double w = 0, h = 0;
    std::vector<Line> inner;
    std::vector<Opening> openings;
    std::vector<Item> items;
    int rooms = 0;

    void wall(double x0, double y0, double x1, double y1) { inner.push_back({x0, y0, x1, y1}); }
    // The free floor of the room whose wall lines are the given rectangle.
    Interior room(double x0, double y0, double x1, double y1) const
    {
        // Moves a wall line to the face of its wall, towards the room. In the family flat room(0,
        // 0, 420, 470) gives x 30 to 414 and y 30 to 464: the full 30 at the outline, 6 at the
        // inner walls. The exact comparison works because the plans pass the same whole numbers as
        // for w and h.
        const auto inset = [&](double v, double lo, double hi, bool low) {
            const bool outer = v == lo || v == hi;
            return low ? v + (outer ? kOuterWall : kInnerWall / 2) : v - (outer ? kOuterWall : kInnerWall / 2);
        };
        return {inset(x0, 0, w, true), inset(y0, 0, h, true), inset(x1, 0, w, false), inset(y1, 0, h, false)};
    }
    // The point must lie on a wall's node line and between its ends, or furnish finds no wall for
    // it. `model` is a bare file name.
    void door(const char* model, double x, double y, int flipped = -1)
    {
        openings.push_back({true, QString("Doors2/Config/") + model, fw::Point(x, y), flipped});
    }
    void window(const char* model, double x, double y)
    {
        openings.push_back({false, QString("Windows2/Config/") + model, fw::Point(x, y), -1});
    }
    // `along` runs east on the north and south walls and south on the west and east ones, from the
    // room's corner at (x0, y0). The default `off` of 2 keeps the item's back clear of the wall's
    // face.
    void against(const char* model, const Interior& r, Side side, double along, double width = 0, double off = 2)
    {
        items.push_back({model, true, r, side, along, off, fw::Point(), 0, width});
    }
    void at(const char* model, double x, double y, float rotation = FacesSouth, double width = 0)
    {
        items.push_back({model, false, Interior{}, Side::North, 0, 0, fw::Point(x, y), rotation, width});
    }
    void ceilingLamp(const Interior& r) { at("Lights/CeilingLamp.xml", r.centre().x, r.centre().y); }
};

struct Plan {
    std::vector<Storey> storeys;
    double areaQM() const
    {
        double a = 0;
        for (const Storey& s : storeys)
            a += s.w * s.h / 10000.0;
        return a;
    }
};

// ---------------------------------------------------------------------------
// The six plans

// 82 m²: a hall from the entrance to every room; living room, kitchen with its table, a double
// bedroom, a bathroom and a child's room.
inline Plan familyFlat()
{
    Storey s;
    s.w = 1025, s.h = 800, s.rooms = 6;
    // An inner wall must end exactly on another wall's line, since buildWalls cuts the other wall
    // at such ends: the wall at x 420 is split at y 470 by the one that ends there.
    s.wall(420, 0, 420, 800);
    s.wall(580, 0, 580, 800);
    s.wall(0, 470, 420, 470);
    s.wall(580, 340, 1025, 340);
    s.wall(580, 520, 1025, 520);
    const Interior living = s.room(0, 0, 420, 470), kitchen = s.room(0, 470, 420, 800), hall = s.room(420, 0, 580, 800);
    const Interior bedroom = s.room(580, 0, 1025, 340), bath = s.room(580, 340, 1025, 520),
                   child = s.room(580, 520, 1025, 800);

    s.door("C_Door_Simple_1.xml", 500, 800);
    s.door("C_Door_Simple_1.xml", 420, 390);
    s.door("C_Door_Simple_1.xml", 420, 560);
    s.door("C_Door_Sliding_1.xml", 340, 470);
    s.door("C_Door_Simple_1.xml", 580, 260);
    s.door("C_Door_Simple_1.xml", 580, 430);
    s.door("C_Door_Simple_1.xml", 580, 600);
    s.window("C_Window_Simple_1.xml", 150, 0);
    s.window("C_Window_Simple_1.xml", 0, 250);
    // Centred on the sink unit: that starts at 30 + 122 = 152 and the next unit at 232, with 192
    // half way between.
    s.window("C_Window_Simple_1.xml", 192, 800);
    s.window("C_Window_Tilt_1.xml", 0, 620);
    s.window("C_Window_Simple_1.xml", 890, 0);
    s.window("C_Window_Tilt_1.xml", 1025, 430);
    s.window("C_Window_Tilt_1.xml", 1025, 590);
    s.window("C_Window_Simple_1.xml", 850, 800);

    s.against("Living/Sofa_3Seat.xml", living, Side::West, 90);
    s.at("Living/CoffeeTable.xml", 200, 232, FacesEast);
    s.against("Living/TVUnit.xml", living, Side::East, 122);
    s.against("Living/Armchair.xml", living, Side::South, 20);
    s.against("Lights/FloorLamp.xml", living, Side::North, 2);
    s.against("Living/Bookshelf.xml", living, Side::North, 200);
    s.against("Plants/Plant_Tall.xml", living, Side::North, 312);
    s.ceilingLamp(living);

    // The `along` values step by 60, 60, 80, 60 and 60, which is the space each unit has before
    // the next. Putting in a unit of another width means moving those after it.
    s.against("Kitchen/Fridge.xml", kitchen, Side::South, 2);
    s.against("Kitchen/Kitchen_BaseUnit.xml", kitchen, Side::South, 62);
    s.against("Kitchen/Kitchen_SinkUnit.xml", kitchen, Side::South, 122);
    s.against("Kitchen/Kitchen_DrawerUnit.xml", kitchen, Side::South, 202);
    s.against("Kitchen/Kitchen_HobUnit.xml", kitchen, Side::South, 262);
    s.against("Kitchen/Kitchen_BaseUnit.xml", kitchen, Side::South, 322);
    s.at("Dining/RoundTable.xml", 200, 600);
    // Chairs stand 85 from the centre of the round table and face it, so the western one looks
    // east. The other plans use the same distance at their round tables.
    s.at("Dining/Chair.xml", 115, 600, FacesEast);
    s.at("Dining/Chair.xml", 285, 600, FacesWest);
    s.at("Dining/Chair.xml", 200, 515, FacesSouth);
    s.ceilingLamp(kitchen);

    s.against("Plants/Plant_Pot.xml", hall, Side::North, 49);
    // ceilingLamp would put a single lamp in the middle of the long hall; two are placed by hand
    // on its centre line, x 500.
    s.at("Lights/CeilingLamp.xml", hall.centre().x, 250);
    s.at("Lights/CeilingLamp.xml", hall.centre().x, 600);

    // Counted southwards from y 30, the nightstands start at 10 and 244 and the bed at 62, which
    // leaves the bed 182 at most.
    s.against("Bedroom/Bed_Double.xml", bedroom, Side::East, 62);
    s.against("Bedroom/Nightstand.xml", bedroom, Side::East, 10);
    s.against("Bedroom/Nightstand.xml", bedroom, Side::East, 244);
    s.against("Bedroom/Wardrobe_Sliding.xml", bedroom, Side::North, 4);
    s.against("Bedroom/Dresser.xml", bedroom, Side::South, 90);
    s.ceilingLamp(bedroom);

    s.against("Bathroom/Bathtub.xml", bath, Side::South, 235);
    s.against("Bathroom/Toilet.xml", bath, Side::South, 120);
    s.against("Bathroom/Washbasin.xml", bath, Side::North, 140);
    s.ceilingLamp(bath);

    s.against("Bedroom/Bed_Single.xml", child, Side::East, 142);
    s.against("Office/Desk.xml", child, Side::North, 110);
    s.at("Office/OfficeChair.xml", 766, 640, FacesNorth);
    s.against("Bedroom/Wardrobe_2Door.xml", child, Side::South, 10);
    s.ceilingLamp(child);
    return Plan{{s}};
}

// 37 m²: one room to live, sleep and cook in, and a shower room.
inline Plan studio()
{
    Storey s;
    s.w = 740, s.h = 500, s.rooms = 2;
    s.wall(520, 0, 520, 260);
    s.wall(520, 260, 740, 260);
    // `room` is the free floor of the whole outline, although the shower room takes its north-east
    // corner. Nothing subtracts that corner, so items on the north and east sides have to be kept
    // out of it by their positions.
    const Interior room = s.room(0, 0, 740, 500), bath = s.room(520, 0, 740, 260);

    s.door("C_Door_Simple_1.xml", 740, 400);
    s.door("C_Door_Simple_1.xml", 520, 180);
    s.window("C_Window_Sliding_1.xml", 200, 500);
    s.window("C_Window_Simple_1.xml", 420, 500);
    s.window("C_Window_Simple_1.xml", 0, 200);
    s.window("C_Window_Tilt_1.xml", 620, 0);

    s.against("Bedroom/Bed_Double.xml", room, Side::North, 10);
    s.against("Bedroom/Nightstand.xml", room, Side::North, 194);
    s.against("Plants/Plant_Pot.xml", room, Side::North, 300);
    s.against("Bedroom/Wardrobe_2Door.xml", room, Side::North, 360);
    s.against("Living/Sofa_2Seat.xml", room, Side::West, 260);
    s.at("Living/CoffeeTable.xml", 200, 375, FacesEast);
    s.against("Kitchen/Kitchen_DrawerUnit.xml", room, Side::South, 338);
    s.against("Kitchen/Kitchen_SinkUnit.xml", room, Side::South, 398);
    s.against("Kitchen/Kitchen_HobUnit.xml", room, Side::South, 478);
    s.against("Kitchen/Kitchen_BaseUnit.xml", room, Side::South, 538);
    // Stands against the shower room's south wall, which is no side of `room`, so its centre is
    // given by hand.
    s.at("Kitchen/Fridge.xml", 680, 301, FacesSouth);
    s.at("Dining/RoundTable.xml", 420, 330);
    s.at("Dining/Chair.xml", 335, 330, FacesEast);
    s.at("Dining/Chair.xml", 505, 330, FacesWest);
    s.at("Lights/CeilingLamp.xml", 250, 250);
    s.at("Lights/CeilingLamp.xml", 420, 330);

    s.against("Bathroom/ShowerTray.xml", bath, Side::East, 2);
    s.against("Bathroom/Washbasin.xml", bath, Side::North, 10);
    s.against("Bathroom/Toilet.xml", bath, Side::South, 100);
    s.ceilingLamp(bath);
    return Plan{{s}};
}

// 60 m²: a living room with its kitchen and dining table, a bedroom, a hall and a bathroom.
inline Plan cityApartment()
{
    Storey s;
    s.w = 1000, s.h = 600, s.rooms = 4;
    s.wall(560, 0, 560, 600);
    s.wall(560, 340, 1000, 340);
    s.wall(780, 340, 780, 600);
    const Interior living = s.room(0, 0, 560, 600), bedroom = s.room(560, 0, 1000, 340),
                   hall = s.room(560, 340, 780, 600), bath = s.room(780, 340, 1000, 600);

    s.door("C_Door_Simple_1.xml", 670, 600);
    s.door("C_Door_Glazed_1.xml", 560, 470);
    s.door("C_Door_Simple_1.xml", 670, 340);
    s.door("C_Door_Simple_1.xml", 780, 470);
    s.window("C_Window_Simple_1.xml", 130, 0);
    s.window("C_Window_Sliding_1.xml", 0, 300);
    s.window("C_Window_Simple_1.xml", 280, 600);
    s.window("C_Window_Simple_1.xml", 760, 0);
    s.window("C_Window_Tilt_1.xml", 1000, 460);

    s.against("Kitchen/Kitchen_DrawerUnit.xml", living, Side::North, 190);
    s.against("Kitchen/Kitchen_SinkUnit.xml", living, Side::North, 250);
    s.against("Kitchen/Kitchen_HobUnit.xml", living, Side::North, 330);
    s.against("Kitchen/Kitchen_BaseUnit.xml", living, Side::North, 390);
    s.against("Kitchen/Fridge.xml", living, Side::East, 2);
    s.at("Dining/DiningTable.xml", 330, 250);
    s.at("Dining/Chair.xml", 285, 178, FacesSouth);
    s.at("Dining/Chair.xml", 375, 178, FacesSouth);
    s.at("Dining/Chair.xml", 285, 322, FacesNorth);
    s.at("Dining/Chair.xml", 375, 322, FacesNorth);
    s.against("Living/Sofa_3Seat.xml", living, Side::West, 300);
    s.at("Living/CoffeeTable.xml", 195, 442, FacesEast);
    s.at("Living/Armchair.xml", 300, 442, FacesWest);
    s.against("Lights/FloorLamp.xml", living, Side::South, 110);
    s.against("Plants/Plant_Tall.xml", living, Side::South, 360);
    s.at("Lights/CeilingLamp.xml", 330, 250);
    s.at("Lights/CeilingLamp.xml", 200, 440);

    s.against("Bedroom/Bed_Double.xml", bedroom, Side::East, 62);
    s.against("Bedroom/Nightstand.xml", bedroom, Side::East, 10);
    s.against("Bedroom/Nightstand.xml", bedroom, Side::East, 244);
    s.against("Bedroom/Wardrobe_Composite.xml", bedroom, Side::West, 2);
    s.against("Plants/Plant_Pot.xml", bedroom, Side::West, 240);
    s.ceilingLamp(bedroom);

    s.against("Plants/Plant_Pot.xml", hall, Side::North, 2);
    s.ceilingLamp(hall);

    s.against("Bathroom/Bathtub.xml", bath, Side::North, 10);
    s.against("Bathroom/Toilet.xml", bath, Side::East, 120);
    s.against("Bathroom/Washbasin.xml", bath, Side::South, 90);
    s.ceilingLamp(bath);
    return Plan{{s}};
}

// 44 m²: a living room with its kitchen and doors to the garden, a bedroom and a bathroom.
inline Plan gardenCottage()
{
    Storey s;
    s.w = 880, s.h = 500, s.rooms = 3;
    s.wall(520, 0, 520, 500);
    s.wall(520, 300, 880, 300);
    const Interior living = s.room(0, 0, 520, 500), bedroom = s.room(520, 0, 880, 300), bath = s.room(520, 300, 880, 500);

    s.door("C_Door_Simple_1.xml", 130, 0);
    s.door("C_Door_Double_1.xml", 330, 500);
    s.door("C_Door_Simple_1.xml", 520, 240);
    s.door("C_Door_Simple_1.xml", 520, 390);
    s.window("C_Window_Simple_1.xml", 285, 0);
    s.window("C_Window_Simple_1.xml", 0, 250);
    s.window("C_Window_Fixed_1.xml", 120, 500);
    s.window("C_Window_Simple_1.xml", 736, 0);
    s.window("C_Window_Simple_1.xml", 880, 150);
    s.window("C_Window_Tilt_1.xml", 880, 388);

    s.against("Kitchen/Kitchen_BaseUnit.xml", living, Side::North, 155);
    s.against("Kitchen/Kitchen_SinkUnit.xml", living, Side::North, 215);
    s.against("Kitchen/Kitchen_HobUnit.xml", living, Side::North, 295);
    s.against("Kitchen/Kitchen_DrawerUnit.xml", living, Side::North, 355);
    s.against("Kitchen/Fridge.xml", living, Side::East, 2);
    s.at("Dining/RoundTable.xml", 320, 240);
    s.at("Dining/Chair.xml", 235, 240, FacesEast);
    s.at("Dining/Chair.xml", 405, 240, FacesWest);
    s.at("Dining/Chair.xml", 320, 325, FacesNorth);
    s.against("Living/Sofa_2Seat.xml", living, Side::West, 180);
    s.at("Living/CoffeeTable.xml", 170, 295, FacesEast);
    s.against("Living/Armchair.xml", living, Side::South, 110);
    s.against("Plants/Plant_Tall.xml", living, Side::West, 366);
    s.against("Lights/FloorLamp.xml", living, Side::North, 2);
    s.against("Living/Bookshelf.xml", living, Side::West, 60);
    // furnish does not check items against each other, so a lamp may share its place with the
    // table below it, and a misplaced chair would go unnoticed there too.
    s.at("Lights/CeilingLamp.xml", 320, 240);
    s.at("Lights/CeilingLamp.xml", 170, 300);

    s.against("Bedroom/Bed_Double.xml", bedroom, Side::North, 120);
    s.against("Bedroom/Nightstand.xml", bedroom, Side::North, 66);
    s.against("Bedroom/Wardrobe_2Door.xml", bedroom, Side::West, 2);
    s.ceilingLamp(bedroom);

    s.against("Bathroom/Bathtub.xml", bath, Side::South, 150);
    s.against("Bathroom/Toilet.xml", bath, Side::North, 120);
    s.against("Bathroom/Washbasin.xml", bath, Side::North, 200);
    s.ceilingLamp(bath);
    return Plan{{s}};
}

// 39 m²: a living room with a kitchen, a bedroom and a shower room under the roof.
inline Plan atticRooms()
{
    Storey s;
    s.w = 650, s.h = 600, s.rooms = 3;
    s.wall(380, 0, 380, 600);
    s.wall(380, 360, 650, 360);
    const Interior living = s.room(0, 0, 380, 600), bedroom = s.room(380, 0, 650, 360), bath = s.room(380, 360, 650, 600);

    s.door("C_Door_Simple_1.xml", 190, 600);
    s.door("C_Door_Simple_1.xml", 380, 300);
    s.door("C_Door_Simple_1.xml", 380, 450);
    s.window("C_Window_Simple_1.xml", 132, 0);
    s.window("C_Window_Simple_1.xml", 0, 270);
    s.window("C_Window_Tilt_1.xml", 500, 0);
    s.window("C_Window_Simple_1.xml", 650, 180);
    s.window("C_Window_Tilt_1.xml", 650, 430);

    s.against("Kitchen/Fridge.xml", living, Side::North, 2);
    s.against("Kitchen/Kitchen_SinkUnit.xml", living, Side::North, 62);
    s.against("Kitchen/Kitchen_HobUnit.xml", living, Side::North, 142);
    s.against("Kitchen/Kitchen_BaseUnit.xml", living, Side::North, 202);
    s.at("Dining/RoundTable.xml", 200, 200);
    s.at("Dining/Chair.xml", 115, 200, FacesEast);
    s.at("Dining/Chair.xml", 285, 200, FacesWest);
    s.at("Dining/Chair.xml", 200, 285, FacesNorth);
    s.against("Living/Sofa_2Seat.xml", living, Side::West, 300);
    s.at("Living/CoffeeTable.xml", 185, 415, FacesEast);
    s.against("Plants/Plant_Tall.xml", living, Side::South, 220);
    s.against("Lights/FloorLamp.xml", living, Side::South, 2);
    s.against("Living/Bookshelf.xml", living, Side::West, 100);
    s.at("Lights/CeilingLamp.xml", 200, 200);
    s.at("Lights/CeilingLamp.xml", 190, 430);

    s.against("Bedroom/Nightstand.xml", bedroom, Side::North, 1);
    // The bed starts at x 386 + 53 = 439 and the room ends at 620, so it has 181 to stand in; the
    // nightstand has the 52 before it.
    s.against("Bedroom/Bed_Double.xml", bedroom, Side::North, 53);
    s.against("Bedroom/Wardrobe_2Door.xml", bedroom, Side::South, 120);
    s.ceilingLamp(bedroom);

    s.against("Bathroom/ShowerTray.xml", bath, Side::East, 112);
    s.against("Bathroom/Toilet.xml", bath, Side::North, 100);
    s.against("Bathroom/Washbasin.xml", bath, Side::North, 150);
    s.ceilingLamp(bath);
    return Plan{{s}};
}

// 106 m² on two storeys of 53: living room, kitchen, hall with the stair and a WC below; two
// bedrooms, the landing and a bathroom above.
inline Plan townHouse()
{
    Storey g;
    g.w = 815, g.h = 650, g.rooms = 4;
    g.wall(500, 0, 500, 360);
    g.wall(0, 360, 815, 360);
    g.wall(560, 360, 560, 650);
    const Interior living = g.room(0, 0, 500, 360), kitchen = g.room(500, 0, 815, 360), hall = g.room(0, 360, 560, 650),
                   wc = g.room(560, 360, 815, 650);

    g.door("C_Door_Simple_1.xml", 0, 480);
    g.door("C_Door_Glazed_1.xml", 250, 360);
    g.door("C_Door_Simple_1.xml", 500, 290);
    g.door("C_Door_Simple_1.xml", 560, 450);
    g.window("C_Window_Sliding_1.xml", 230, 0);
    g.window("C_Window_Simple_1.xml", 0, 200);
    g.window("C_Window_Simple_1.xml", 650, 0);
    g.window("C_Window_Simple_1.xml", 815, 130);
    g.window("C_Window_Tilt_1.xml", 815, 500);
    g.window("C_Window_Simple_1.xml", 100, 650);

    g.against("Living/Sofa_3Seat.xml", living, Side::West, 50);
    g.at("Living/CoffeeTable.xml", 200, 192, FacesEast);
    g.at("Living/Armchair.xml", 310, 192, FacesWest);
    g.against("Living/Bookshelf.xml", living, Side::North, 300);
    g.against("Plants/Plant_Tall.xml", living, Side::North, 390);
    g.against("Lights/FloorLamp.xml", living, Side::North, 2);
    g.ceilingLamp(living);

    g.against("Kitchen/Fridge.xml", kitchen, Side::East, 2);
    g.against("Kitchen/Kitchen_SinkUnit.xml", kitchen, Side::East, 62);
    g.against("Kitchen/Kitchen_HobUnit.xml", kitchen, Side::East, 142);
    g.against("Kitchen/Kitchen_BaseUnit.xml", kitchen, Side::East, 202);
    g.at("Dining/RoundTable.xml", 620, 170);
    g.at("Dining/Chair.xml", 535, 170, FacesEast);
    g.at("Dining/Chair.xml", 620, 85, FacesSouth);
    g.at("Dining/Chair.xml", 620, 255, FacesNorth);
    g.ceilingLamp(kitchen);

    // Placed on the ground floor alone: the document lists the same stair on the floor it reaches,
    // so the upper storey must not add one, and its walls have to keep clear of the footprint
    // around (352, 568).
    g.at("Stairs/Stair_Straight.xml", 352, 568, FacesWest);
    g.against("Plants/Plant_Pot.xml", hall, Side::North, 2);
    g.against("Bedroom/Wardrobe_2Door.xml", hall, Side::North, 330);
    g.at("Lights/CeilingLamp.xml", 150, 460);
    g.at("Lights/CeilingLamp.xml", 400, 460);

    g.against("Bathroom/Toilet.xml", wc, Side::East, 100);
    g.against("Bathroom/Washbasin.xml", wc, Side::North, 100);
    g.ceilingLamp(wc);

    Storey u;
    // The same outline as below, so the outer walls stand on each other. Of the inner walls, the
    // one between the two northern rooms moves from x 500 to 450; the others stay.
    u.w = 815, u.h = 650, u.rooms = 4;
    u.wall(450, 0, 450, 360);
    u.wall(0, 360, 815, 360);
    u.wall(560, 360, 560, 650);
    const Interior bedroom = u.room(0, 0, 450, 360), child = u.room(450, 0, 815, 360), landing = u.room(0, 360, 560, 650),
                   bath = u.room(560, 360, 815, 650);

    u.door("C_Door_Simple_1.xml", 250, 360);
    u.door("C_Door_Simple_1.xml", 505, 360);
    u.door("C_Door_Simple_1.xml", 560, 450);
    u.window("C_Window_Simple_1.xml", 380, 0);
    u.window("C_Window_Simple_1.xml", 0, 200);
    u.window("C_Window_Simple_1.xml", 620, 0);
    u.window("C_Window_Simple_1.xml", 815, 200);
    u.window("C_Window_Tilt_1.xml", 815, 470);
    u.window("C_Window_Simple_1.xml", 0, 480);

    u.against("Bedroom/Bed_Double.xml", bedroom, Side::North, 110);
    u.against("Bedroom/Nightstand.xml", bedroom, Side::North, 58);
    u.against("Bedroom/Nightstand.xml", bedroom, Side::North, 292);
    u.against("Bedroom/Wardrobe_Sliding.xml", bedroom, Side::East, 2);
    u.against("Bedroom/Dresser.xml", bedroom, Side::West, 200);
    u.ceilingLamp(bedroom);

    u.against("Bedroom/Bed_Single.xml", child, Side::East, 20);
    u.against("Office/Desk.xml", child, Side::South, 150);
    // The desk starts at x 456 + 150 = 606 with its back to the south wall, so the chair north of
    // it looks south and stands 70 along it, at 676.
    u.at("Office/OfficeChair.xml", 676, 240, FacesSouth);
    u.against("Bedroom/Wardrobe_2Door.xml", child, Side::West, 2);
    u.ceilingLamp(child);

    u.against("Living/Bookshelf.xml", landing, Side::North, 20);
    u.against("Plants/Plant_Tall.xml", landing, Side::West, 180);
    u.at("Lights/CeilingLamp.xml", 300, 440);

    u.against("Bathroom/Bathtub.xml", bath, Side::South, 40);
    u.against("Bathroom/Toilet.xml", bath, Side::East, 10);
    u.against("Bathroom/Washbasin.xml", bath, Side::North, 90);
    u.ceilingLamp(bath);
    return Plan{{g, u}};
}

inline Plan samplePlan(int index)
{
    // The cases follow the order of the start-up sheet and of the test table, which are addressed
    // by the same index. Any other index gives a Plan without storeys, which can be looped over
    // but must not be handed to buildPlanDocument.
    switch (index) {
    case 0:
        return familyFlat();
    case 1:
        return studio();
    case 2:
        return cityApartment();
    case 3:
        return gardenCottage();
    case 4:
        return atticRooms();
    case 5:
        return townHouse();
    default:
        return Plan{};
    }
}

// ---------------------------------------------------------------------------
// Building a plan into a document

namespace detail {

// The outline's four walls, then the inner walls, each cut where another wall's end meets it.
inline void buildWalls(const Storey& s, Floor* floor)
{
    AccessorFloor accessor(floor, AccessorReason::EditCommand, true);
    struct Run {
        Line line;
        float width;
    };
    // Clockwise on the plan, each wall starting where the one before ends, so the outline closes
    // on shared nodes.
    std::vector<Run> runs = {{{0, 0, s.w, 0}, kOuterWall},
                             {{s.w, 0, s.w, s.h}, kOuterWall},
                             {{s.w, s.h, 0, s.h}, kOuterWall},
                             {{0, s.h, 0, 0}, kOuterWall}};
    for (const Line& l : s.inner)
        runs.push_back({l, kInnerWall});
    // Walls are joined by sharing a Node, so a point gets one node however many walls come to it.
    // The key rounds to tenths of a unit: the end of one wall at y 470 and a cut worked out as
    // 0.5875 × 800 on another both get the key 4700, even if the products differ in the last
    // digits.
    std::map<std::pair<long, long>, Node*> nodes;
    const auto nodeAt = [&](double x, double y) {
        const auto key = std::make_pair(std::lround(x * 10), std::lround(y * 10));
        if (Node*& n = nodes[key]; !n)
            n = static_cast<Node*>(FloorItemFactory::createNode(fw::Point(x, y), nullptr, 250, false, accessor));
        return nodes[key];
    };
    for (const Run& r : runs) {
        const double dx = r.line.x1 - r.line.x0, dy = r.line.y1 - r.line.y0, len = std::hypot(dx, dy);
        std::vector<double> cuts = {0, 1};
        for (const Run& other : runs)
            for (const auto& [px, py] : {std::make_pair(other.line.x0, other.line.y0), std::make_pair(other.line.x1, other.line.y1)}) {
                // t is the other end's place along this wall as a fraction, `off` its distance
                // from the line. The north wall of the family flat, 1025 long, is met at 420 and
                // 580, so it is cut at about 0.41 and 0.57 into three pieces.
                const double t = ((px - r.line.x0) * dx + (py - r.line.y0) * dy) / (len * len);
                const double off = std::abs((px - r.line.x0) * dy - (py - r.line.y0) * dx) / len;
                // Ends that coincide with this wall's own ends are left out, as 0 and 1 are in the
                // list already; that covers the wall's own two points. Two walls that cross
                // without either ending there are not cut, so a plan has to end one of them at the
                // crossing.
                if (off < 0.01 && t > 1e-6 && t < 1 - 1e-6)
                    cuts.push_back(t);
            }
        std::sort(cuts.begin(), cuts.end());
        // Two walls ending at the same point add the same fraction twice; kept, it would ask for a
        // wall from a node to itself.
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            Node* a = nodeAt(r.line.x0 + dx * cuts[i], r.line.y0 + dy * cuts[i]);
            Node* b = nodeAt(r.line.x0 + dx * cuts[i + 1], r.line.y0 + dy * cuts[i + 1]);
            auto* wall = static_cast<Wall*>(FloorItemFactory::createWall(a, b, nullptr, false, accessor));
            if (!wall)
                continue;
            wall->setLineWidth(r.width);
            // Delta 0 puts the wall's band centrally on its line, as room() assumes with its 6 on
            // each side. Outer walls keep the delta they have after createWall.
            if (r.width == kInnerWall)
                wall->setDelta(0);
        }
    }
}

// The wall whose node line holds the point.
inline Wall* wallThrough(Floor* floor, fw::Point p)
{
    for (const fw::Value& v : *floor->floorInternals().walls) {
        auto* wall = v.as<Wall>();
        if (!wall || wall->isVirtualWall())
            continue;
        const fw::Point a = wall->originNode()->origin(), b = wall->destinationNode()->origin();
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        // t is the point's place between the wall's nodes, `off` its distance from the line. The
        // door at (420, 390) in the family flat lies at 390 / 470 = 0.83 of the piece from y 0 to
        // 470, while on the piece from 470 to 800 t is negative.
        const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
        const double off = std::abs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::sqrt(len2);
        // A point exactly on a node belongs to no wall here, so openings have to stay off the
        // junctions. Half a centimetre of tolerance absorbs rounding.
        if (off < 0.5 && t > 0 && t < 1)
            return wall;
    }
    return nullptr;
}

inline void furnish(MyDocument& doc, const Storey& s, Floor* floor)
{
    AccessorFloor accessor(floor, AccessorReason::EditCommand, true);
    for (const Opening& o : s.openings) {
        Wall* wall = wallThrough(floor, o.at);
        const QString path = "Models:" + o.model;
        fw::Object* made = o.isDoor ? FloorItemFactory::createDoor(o.at, true, path, wall, accessor)
                                    : FloorItemFactory::createWindow(o.at, true, path, wall, accessor);
        // With the default of -1 both properties stay as they are after creation; 0 or more is
        // written to both.
        if (auto* gap = dynamic_cast<Gap*>(made); gap && o.flipped >= 0) {
            gap->setValueForKeyPath(fw::Value(float(o.flipped)), "properties.flipped");
            gap->setValueForKeyPath(fw::Value(float(o.flipped)), "properties.translationFlipped");
        }
    }
    LibDataFactory* library = doc.libDataFactory();
    for (const Item& item : s.items) {
        LibData* data = library ? library->libDataForIncompletePath("Models:" + item.model) : nullptr;
        // A model the library lacks is logged and left out, while the rest is still placed. A
        // missing library ends up here too, for each item, as data is then null.
        if (!data) {
            fw::logf("%s - %@", "samples::furnish", "not in the library: " + item.model);
            continue;
        }
        auto* f = dynamic_cast<Furniture*>(
            FloorItemFactory::createFurnitureWithLibData(data, item.centre, nullptr, nullptr, accessor));
        if (!f)
            continue;
        // Before size() is read, because the place against the wall is worked out from the final
        // width.
        if (item.width > 0)
            f->setValueForKeyPath(fw::Value(float(item.width)), "properties.width");
        const fw::Size size = f->size();
        fw::Point centre = item.centre;
        float rotation = item.rotation;
        if (item.againstWall) {
            const Interior& r = item.room;
            // Width and depth of the unturned item. Against the west and east walls it is turned
            // by a quarter, so its depth counts in x and its width in y.
            const double w = size.width, d = size.height;
            switch (item.side) {
            case Side::North:
                centre = fw::Point(r.x0 + item.along + w / 2, r.y0 + item.off + d / 2), rotation = FacesSouth;
                break;
            case Side::South:
                centre = fw::Point(r.x0 + item.along + w / 2, r.y1 - item.off - d / 2), rotation = FacesNorth;
                break;
            case Side::West:
                centre = fw::Point(r.x0 + item.off + d / 2, r.y0 + item.along + w / 2), rotation = FacesEast;
                break;
            case Side::East:
                // For an item 80 wide and 60 deep, with x1 414, y0 30, `along` 122 and `off` 2,
                // the centre is 414 - 2 - 30 = 382 and 30 + 122 + 40 = 192.
                centre = fw::Point(r.x1 - item.off - d / 2, r.y0 + item.along + w / 2), rotation = FacesWest;
                break;
            }
        }
        f->setRotation(rotation);
        // The origin is the corner of the unturned box around the centre, also for a turned item,
        // so width and depth are not swapped: the centre (382, 192) of an item 80 by 60 gives
        // (342, 162).
        f->setOrigin(fw::Point(centre.x - size.width / 2, centre.y - size.height / 2));
    }
}

}  // namespace detail

// Looking towards the room's opposite (north-west) corner.
inline constexpr float kSampleCameraHeading = 315;

inline fw::Ref<MyDocument> buildPlanDocument(const Plan& plan)
{
    fw::Ref<MyDocument> doc = makeNewDocument();
    // The new document brings one floor, used for the first storey; a floor is created for each
    // further one, so floors[i] belongs to storeys[i].
    std::vector<Floor*> floors = {doc->building()->selectedFloor()};
    for (size_t i = 1; i < plan.storeys.size(); ++i) {
        AccessorDoc accessor(doc.get(), AccessorReason::EditCommand, true);
        floors.push_back(doc->building()->createFloorAndDontSetupUndo(accessor, nullptr, nullptr, QString(), false, true));
    }
    // All walls first, then all furniture: openings need their wall, and a stair on the lower
    // storey is created when the upper floor and its walls already exist.
    for (size_t i = 0; i < plan.storeys.size(); ++i)
        detail::buildWalls(plan.storeys[i], floors[i]);
    for (size_t i = 0; i < plan.storeys.size(); ++i)
        detail::furnish(*doc, plan.storeys[i], floors[i]);
    doc->building()->selectFloor(floors.front());
    // The 3D view opens standing in the far corner of the first furnished room at eye height, looking across it.
    if (auto* camera = dynamic_cast<CameraRep*>(doc->building()->buildingRefs().cameraRep.get())) {
        const Storey& s = plan.storeys.front();
        // The whole outline serves when no item stands against a wall, as in the tests' plan made
        // with at() alone.
        Interior first{0, 0, s.w, s.h};
        for (const Item& item : s.items)
            if (item.againstWall) {
                first = item.room;
                break;
            }
        AccessorDoc accessor(doc.get(), AccessorReason::EditCommand, true);
        // 40 in from the south-east corner of that room: the family flat's living room ends at
        // (414, 464), so the camera stands at (374, 424).
        camera->setCenter(fw::Point(first.x1 - 40, first.y1 - 40));
        camera->setRotation(kSampleCameraHeading);
        camera->setRotationX(0);
        camera->setHeight(170);
    }
    doc->updateChangeCount(0);
    return doc;
}

inline fw::Ref<MyDocument> buildSampleDocument(int index) { return buildPlanDocument(samplePlan(index)); }

// A shipped sample copied to `destination` as the start window copies it, so that opening it never
// writes into the shipped package; git keeps no empty folders, so the package's are made again.
inline QString privateCopyOfSample(int index, const QString& destination)
{
    if (!TmpDirAccess::copyTree(StartupSheetController::samplePath(index), destination))
        return QString();
    TmpDirAccess::createBundleStructureAt(destination);
    return destination;
}

}  // namespace samples
