// A coffee table resized the way a person types a size: dragged from the living room's library
// into a room, clicked, "Proportional" chosen under Proportions, 2.2 typed into Width and Return:
// the table's height limit stops it at 1.44 × 0.79 × 0.55 m, and the three fields then show those
// sizes, the width's title line saying that it took at most 1.44 m; Edit ▸ Undo brings the sizes
// back into the fields and the note goes.
#include "RoadFixture.h"
#include "RoadFurniture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Inspector/FiePair.h"
#include "Classes/Inspector/FieExactSlider.h"
#include "Classes/Inspector/FieScaleProportional.h"
#include "Classes/Model/Furniture.h"

#include <QtWidgets/QMenu>

namespace {

FieExactSlider* sizeField(MyDocument* doc, const char* key) { return dynamic_cast<FieExactSlider*>(roadInspectorField(doc, key)); }

}  // namespace

class RoadProportionalFields : public RoadTest {};

TEST_F(RoadProportionalFields, AWidthTypedIntoAProportionalTableShowsTheSizesItTookAndSaysItWasLimited)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(roadFurnishAndSelect(d, doc, QStringLiteral("Living Room"), QStringLiteral("Models:Living/CoffeeTable.xml")))
            << "the coffee table was not placed and selected";
        ASSERT_TRUE(d.waitUntil([&] { return sizeField(doc, "virtualWidthForWidthSlider") != nullptr; })) << "no Width field";

        const QPointer<QWidget> modes = d.onMain([&]() -> QPointer<QWidget> {
            auto* row = dynamic_cast<FieGeometryField*>(roadInspectorField(doc, "rotation"));
            auto* field = row ? dynamic_cast<FieScaleProportionalField*>(row->rightField()) : nullptr;
            return field ? field->button()->controlWidget() : nullptr;
        });
        ASSERT_NE(modes, nullptr) << "no Proportions pop-up";
        ASSERT_TRUE(d.choosePopUpItem(modes, QStringLiteral("Proportional")));

        // What the fields show, as their text on the screen.
        const auto shown = [&](const char* key) {
            return d.onMain([&] {
                FieExactSlider* f = sizeField(doc, key);
                return f ? f->alertTextField()->text() : QString();
            });
        };
        const auto metres = [&](double cm) { return d.onMain([&] { return Metrics::shared()->lineStringFromValue(float(cm)); }); };
        const QRect width = d.screenRect(d.onMain([&]() -> fw::View* { return sizeField(doc, "virtualWidthForWidthSlider")->alertTextField(); }));
        d.clickAt(width.center());
        d.keyChord(QStringLiteral("Ctrl+A"));
        d.typeText(QStringLiteral("2.2"));
        d.keyChord(QStringLiteral("Return"));
        Furniture* table = d.onMain([&] { return dynamic_cast<Furniture*>(sizeField(doc, "height")->item()); });
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(d.waitUntil([&] { return table->floatForPropertyKey("height") > 54.9f; })) << "the table did not grow";
        const fw::Size size = d.onMain([&] { return table->size(); });
        EXPECT_NEAR(size.width, 144, 0.5);
        EXPECT_NEAR(size.height, 78.6, 0.5);
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadProportionalFields-limited"));
        // The fields show what the table took, in metres as typed.
        const auto cm = [&](const char* key) { return shown(key).toDouble() * 100; };
        EXPECT_NEAR(cm("virtualWidthForWidthSlider"), size.width, 0.6) << shown("virtualWidthForWidthSlider").toStdString();
        EXPECT_NEAR(cm("virtualHeightForHeightSlider"), size.height, 0.6) << shown("virtualHeightForHeightSlider").toStdString();
        EXPECT_NEAR(cm("height"), 55, 0.6) << shown("height").toStdString();
        const QString hint = d.onMain([&] { return sizeField(doc, "virtualWidthForWidthSlider")->clampHint(); });
        EXPECT_EQ(hint, QStringLiteral("At most ") + metres(size.width));
        EXPECT_TRUE(d.onMain([&] { return sizeField(doc, "virtualHeightForHeightSlider")->clampHint().isEmpty(); }));

        // Undone from the Edit menu, whose first entry names the width.
        QMenu* edit = d.openMenu(QStringLiteral("Edit"));
        ASSERT_NE(edit, nullptr);
        const QString undo = d.menuItemTitles(edit).value(0);
        EXPECT_EQ(undo, QStringLiteral("Undo Change Width"));
        d.clickAt(d.menuItemRect(edit, undo).center());
        ASSERT_TRUE(d.waitUntil([&] { return std::abs(table->floatForPropertyKey("height") - 42) < 0.01f; })) << "undo left the size";
        EXPECT_TRUE(d.waitUntil([&] { return std::abs(cm("virtualWidthForWidthSlider") - 110) < 0.6; }))
            << shown("virtualWidthForWidthSlider").toStdString();
        EXPECT_NEAR(cm("virtualHeightForHeightSlider"), 60, 0.6) << shown("virtualHeightForHeightSlider").toStdString();
        EXPECT_NEAR(cm("height"), 42, 0.6) << shown("height").toStdString();
        EXPECT_TRUE(d.onMain([&] { return sizeField(doc, "virtualWidthForWidthSlider")->clampHint().isEmpty(); }))
            << "the note stayed after the undo";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadProportionalFields-undone"));
    });
}
