/*
 * Tests the generators of unique ids and names, then the image helpers for cropping, tinting,
 * flipped drawing and icons. The generators are given a way to ask whether a candidate is in use,
 * such as a callback, a folder, a list or a set of elements, and have to return one that is free.
 * The image tests share the picture made by bands(), whose colours tell columns apart and whose
 * alpha tells the upper rows from the lower, so a shifted or mirrored result shows up in a few
 * sampled pixels.
 */
#include "Classes/Base/CIUtils.h"
#include "Classes/Base/IDUtils.h"
#include "Classes/Base/ImageExt.h"
#include "Classes/Base/ImageQuadExpandUtils.h"
#include "Classes/Base/IncrementUtils.h"
#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <gtest/gtest.h>

namespace {

TEST(IDUtilsTest, GenericIdsSkipWhatTheTableHolds)
{
    for (int i = 0; i < 50; ++i) {
        const QString id = IDUtils::generateGenericID();
        bool ok = false;
        const qint64 n = id.toLongLong(&ok);
        // A failed conversion yields 0, which would pass the range checks below, so the test has
        // to stop here.
        ASSERT_TRUE(ok) << id.toStdString();
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 2147483647);
        EXPECT_EQ(QString::number(n), id);  // no sign, no leading zeros
    }
    // The table answers "in use" for the first three ids it is asked about.
    QStringList asked;
    // The callback returns true for "in use". It refuses while the list holds one to three
    // entries, so the fourth candidate is the one handed out.
    const QString id = IDUtils::generateGenericID([&](const QString& candidate) {
        asked << candidate;
        return asked.size() <= 3;
    });
    ASSERT_EQ(asked.size(), 4);
    EXPECT_EQ(id, asked.last());
    EXPECT_FALSE(asked.mid(0, 3).contains(id));

    fw::LogCapture logs;
    // With every candidate refused the search has to give up, returning an empty string and a log
    // line instead of looping for ever.
    EXPECT_TRUE(IDUtils::generateGenericID([](const QString&) { return true; }).isEmpty());
    EXPECT_TRUE(logs.contains("+[IDUtils generateGenericID] - no free id"));
}

TEST(IDUtilsTest, ConfigIdsRememberTheirClass)
{
    // The record of which class an id was made for lives in this shared object, so it outlasts the
    // test.
    IDUtils* ids = IDUtils::shared();
    EXPECT_EQ(ids, IDUtils::shared());
    const QString config = ids->generateConfigID(IDUtils::staticClass());
    EXPECT_EQ(ids->classNameForConfigID(config), "IDUtils");
    EXPECT_TRUE(ids->classNameForConfigID(IDUtils::generateGenericID()).isNull());
    // The asking table's ids are avoided here too; the class is recorded only for what is handed out.
    QStringList taken;
    // Only the first candidate is refused; the second one is returned and recorded under "Object".
    const QString next = ids->generateConfigID(fw::Object::staticClass(), [&](const QString& c) {
        taken << c;
        return taken.size() == 1;
    });
    EXPECT_EQ(ids->classNameForConfigID(next), "Object");
    EXPECT_TRUE(ids->classNameForConfigID(taken.first()).isNull());
}

TEST(IncrementUtilsTest, FreeNamesInAFolderAndAList)
{
    QTemporaryDir dir;
    const QString f = dir.path();
    EXPECT_EQ(IncrementUtils::uniqueNameInFolder(f, "Wood", "png"), f + "/Wood.png");
    // Opening for writing creates an empty file, and the temporary QFile closes it at once. Its
    // existence is what takes the name.
    QFile(f + "/Wood.png").open(QIODevice::WriteOnly);
    EXPECT_EQ(IncrementUtils::uniqueNameInFolder(f, "Wood", "png"), f + "/Wood (1).png");
    QFile(f + "/Wood (1).png").open(QIODevice::WriteOnly);
    EXPECT_EQ(IncrementUtils::uniqueNameInFolder(f, "Wood", "png"), f + "/Wood (2).png");
    // The extension belongs to the name compared, so the existing png files do not block a jpg.
    EXPECT_EQ(IncrementUtils::uniqueNameInFolder(f, "Wood", "jpg"), f + "/Wood.jpg");

    // The wanted name is used whole: a taken "Brick (1)" gets a new suffix instead of being
    // counted up to 2. Numbering starts at 1 and fills gaps, so "Brick (1)" is chosen although
    // "Brick (2)" exists.
    const struct {
        QStringList names;
        const char *name, *unique;
    } cases[] = {{{"Brick", "Brick (1)"}, "Brick", "Brick (2)"},
                 {{"Brick (1)"}, "Brick (1)", "Brick (1) (1)"},
                 {{"Stone"}, "Brick", "Brick"},
                 {{}, "Brick", "Brick"},
                 {{"Brick", "Brick (2)"}, "Brick", "Brick (1)"}};
    for (const auto& c : cases)
        EXPECT_EQ(IncrementUtils::uniqueNameInNames(c.names, c.name), c.unique) << c.name;
}

class Named : public fw::Object {
    FW_OBJECT(Named, fw::Object)
public:
    QString name;
};

}  // namespace

static void setupNamed(fw::Class& c)
{
    // The cast relies on this method being registered for Named, so the receiver is a Named
    // object. The name can then be read through the method name "title", without knowing the C++
    // type.
    c.addMethod("title", [](fw::Object* o, const fw::Arguments&) { return fw::Value(static_cast<Named*>(o)->name); });
}
FW_DEFINE_CLASS_WITH(Named, fw::Object, fw::NotArchivable, setupNamed)

namespace {

TEST(IncrementUtilsTest, FreeNameAmongElements)
{
    std::vector<fw::Ref<fw::Object>> elements;
    for (const char* n : {"Oak", "Oak (1)", "Pine"}) {
        auto e = fw::make<Named>();
        e->name = n;
        elements.push_back(e);
    }
    auto fresh = fw::make<Named>();
    fresh->name = "Oak";
    // The wanted name comes from the new element itself, which is not in the list. "Oak" and "Oak
    // (1)" are taken there, so 2 is the first free number.
    EXPECT_EQ(IncrementUtils::uniqueNameInElements(elements, fresh.get(), "title"), "Oak (2)");
}

// 40 x 20 pixels: four bands of 10 columns (red, green, blue, white), the bottom 10 rows half transparent.
fw::Ref<fw::Image> bands()
{
    auto image = fw::Image::imageWithSize(fw::Size(40, 20));
    const fw::Color colors[] = {fw::Color::deviceRGB(1, 0, 0), fw::Color::deviceRGB(0, 1, 0),
                                fw::Color::deviceRGB(0, 0, 1), fw::Color::deviceRGB(1, 1, 1)};
    // Row 0 is the top row for setColorAtPixel, and x / 10 picks the band, so columns 30 to 39 are
    // white.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            image->setColorAtPixel(colors[x / 10].colorWithAlphaComponent(y < 10 ? 1.0 : 0.5), x, y);
    return image;
}

void expectColor(const fw::Color& c, double r, double g, double b, double a, const char* where)
{
    // The tolerance is about five steps of 1/255, enough to absorb rounding in eight-bit channels,
    // such as an alpha of 0.5.
    EXPECT_NEAR(c.red, r, 0.02) << where;
    EXPECT_NEAR(c.green, g, 0.02) << where;
    EXPECT_NEAR(c.blue, b, 0.02) << where;
    EXPECT_NEAR(c.alpha, a, 0.02) << where;
}

TEST(ImageUtilsTest, CroppingStretchesThePartLeft)
{
    auto image = bands();
    auto same = ImageExt::croppedImageByLeft(image, 0, 0, 0, 0, false);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->size(), image->size());
    EXPECT_EQ(same->qimage(), image->qimage());

    // A quarter off the left and the right leaves columns 10 to 29, stretched back to 40. Column
    // 17 of the result thus comes from about column 18, still green, and column 22 from column 21,
    // already blue.
    auto middle = ImageExt::croppedImageByLeft(image, 0.25f, 0.25f, 0, 0, false);
    ASSERT_EQ(middle->size(), fw::Size(40, 20));
    expectColor(middle->colorAtPixel(2, 2), 0, 1, 0, 1, "left quarter of the result: green");
    expectColor(middle->colorAtPixel(17, 2), 0, 1, 0, 1, "green runs to the middle");
    expectColor(middle->colorAtPixel(22, 2), 0, 0, 1, 1, "then blue");
    expectColor(middle->colorAtPixel(38, 15), 0, 0, 1, 0.5, "blue, half transparent");

    // Top is measured from the image's bottom edge: cutting "top" half keeps the upper (opaque) rows.
    auto upper = ImageExt::croppedImageByLeft(image, 0, 0, 0.5f, 0, false);
    expectColor(upper->colorAtPixel(5, 2), 1, 0, 0, 1, "upper half, top");
    expectColor(upper->colorAtPixel(5, 17), 1, 0, 0, 1, "upper half, stretched down");
    auto flipped = ImageExt::croppedImageByLeft(image, 0, 0, 0, 0, true);
    expectColor(flipped->colorAtPixel(5, 2), 1, 0, 0, 0.5, "mirrored: the transparent rows on top");
    expectColor(flipped->colorAtPixel(5, 17), 1, 0, 0, 1, "mirrored: the opaque rows below");

    // Half from each side leaves no width at all; the call still returns an image instead of null.
    auto nothing = ImageExt::croppedImageByLeft(image, 0.5f, 0.5f, 0, 0, false);
    EXPECT_TRUE(nothing->hasAlpha());  // a clear image, nothing drawn
    EXPECT_EQ(nothing->colorAtPixel(5, 5).alpha, 0);

    // Pixels read in the image's own coordinates: y from the bottom.
    expectColor(ImageExt::inBitmapRepGetColorAtX(image, 35, 0), 1, 1, 1, 0.5, "bottom row");
    expectColor(ImageExt::inBitmapRepGetColorAtX(image, 35, 19), 1, 1, 1, 1, "top row");
    // Column 40 is one past the last, and reading there gives a clear colour.
    EXPECT_EQ(ImageExt::inBitmapRepGetColorAtX(image, 40, 0).alpha, 0);
}

TEST(ImageUtilsTest, TintingMakesGreyThenMovesTheWhitePoint)
{
    auto image = bands();
    const fw::Color sepia = fw::Color::calibratedRGB(1.0, 0.8, 0.6);
    auto tinted = CIUtils::imageWithImage(image, &sepia, true, false, false);
    ASSERT_TRUE(tinted);
    EXPECT_NE(tinted, image);
    EXPECT_EQ(tinted->size(), image->size());
    // White stays the tint colour; a grey level g becomes g times the colour.
    expectColor(tinted->colorAtPixel(35, 2), 1.0, 0.8, 0.6, 1, "white");
    const fw::Color fromGreen = tinted->colorAtPixel(15, 2);
    // Dividing by red cancels the grey level, so the tint is checked without fixing how green is
    // weighted when it turns grey.
    EXPECT_NEAR(fromGreen.green / fromGreen.red, 0.8, 0.03);
    EXPECT_NEAR(fromGreen.blue / fromGreen.red, 0.6, 0.03);
    EXPECT_GT(fromGreen.red, tinted->colorAtPixel(25, 2).red);  // green is lighter than blue
    EXPECT_NEAR(tinted->colorAtPixel(15, 15).alpha, 0.5, 0.02);  // alpha kept
    auto efficient = CIUtils::imageWithImage(image, &sepia, true, false, true);
    // The last flag must not change the result, down to the single pixel.
    EXPECT_EQ(efficient->qimage(), tinted->qimage());

    fw::LogCapture logs;
    const fw::Color white = fw::Color::whiteColor();
    // A white tint has nothing to change, so the same object comes back. A caller who means to
    // alter the result has to ask for a copy with the second flag, as below.
    EXPECT_EQ(CIUtils::imageWithImage(image, &white, true, false, false), image);
    EXPECT_TRUE(logs.contains("ciImage == NULL ( at alloc result image )"));
    auto copy = CIUtils::imageWithImage(image, &white, true, true, false);
    EXPECT_NE(copy, image);
    EXPECT_EQ(copy->qimage(), image->qimage());
    EXPECT_EQ(CIUtils::imageWithImage(image, &sepia, false, false, false), image);
    // A null image gives a null result, and the log spells out the arguments of the call.
    EXPECT_FALSE(CIUtils::imageWithImage(nullptr, &sepia, true, false, false));
    EXPECT_TRUE(logs.contains("pImage == NULL"));
    EXPECT_TRUE(logs.contains("result == NULL ( pImage==NULL; pColor!=NULL; pTint==YES; pForceCopy==NO )"));
}

TEST(ImageUtilsTest, FlippedDrawingShowsImagesUpright)
{
    auto image = bands();  // opaque rows on top
    for (bool atPoint : {true, false}) {
        auto canvas = fw::Image::imageWithSize(fw::Size(60, 40));
        canvas->setFlipped(true);  // like a plan view: y down
        canvas->lockFocus();
        // The rectangle has the picture's own size of 40 x 20, so both ways must cover the same
        // pixels and one set of checks serves them.
        if (atPoint)
            ImageExt::myDrawFlippedAtPt(image, fw::Point(10, 10), 1.0f, fw::Rect(0, 0, 60, 40));
        else
            ImageExt::myDrawFlippedInRect(image, fw::Rect(10, 10, 40, 20), 1.0f, fw::Rect(0, 0, 60, 40));
        // Drawing goes to the canvas between lockFocus and unlockFocus, and the pixels are read
        // after that.
        canvas->unlockFocus();
        // Rows from the top: the picture starts at y 10, its opaque rows first.
        EXPECT_EQ(canvas->colorAtPixel(15, 8).alpha, 0) << atPoint;
        // The picture starts at (10, 10), so this is its column 5, row 2, in the opaque red. Row
        // 27 below is its row 17, in the half transparent part.
        expectColor(canvas->colorAtPixel(15, 12), 1, 0, 0, 1, atPoint ? "at point, top" : "in rect, top");
        expectColor(canvas->colorAtPixel(15, 27), 1, 0, 0, 0.5, atPoint ? "at point, bottom" : "in rect, bottom");
    }
}

TEST(ImageUtilsTest, IconsKeepTheProportions)
{
    auto image = bands();  // 2:1
    auto icon = ImageQuadExpandUtils::iconForTemplate(image, fw::Size(16, 16));
    ASSERT_EQ(icon->size(), fw::Size(16, 16));
    // The scale is 16 / 40 = 0.4, which makes the picture 16 x 8 and leaves 4 clear rows above and
    // below it.
    EXPECT_EQ(icon->colorAtPixel(8, 1).alpha, 0);  // above the centred 16 x 8 picture
    EXPECT_EQ(icon->colorAtPixel(8, 14).alpha, 0);
    // Each band is now 4 columns wide, and the picture's opaque half covers rows 4 to 7.
    expectColor(icon->colorAtPixel(1, 5), 1, 0, 0, 1, "red band on the left");
}

}  // namespace
