/*
 * Keeps a plane over the plan as a normal and a distance d, and converts it to heights and to text
 * and back. Plan x and y pair with normal.x and normal.z, height with normal.y. Every update ends
 * in _setPlane, which stores the plane and logs NaN components; raising and tilting first check
 * that heights exist, sample them with _heightAt, test the candidate plane and rebuild from three
 * points. Until a plane is stored, readers get a default one.
 */
#include "Classes/Building/PlaneDesc.h"

#include "Platform/Core/Log.h"

#include <QtCore/QStringList>
#include <charconv>
#include <cmath>

FW_DEFINE_CLASS(PlaneDesc, fw::Object, fw::NotArchivable)

namespace {

// The leading number of a text, C locale, like the platform's float value of a string: leading
// blanks skipped, anything after the number ignored, 0 when there is none.
float floatValue(const QString& text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    // std::from_chars takes no leading plus sign, so "+2.5" would otherwise read as 0.
    if (first != last && *first == '+')
        ++first;
    float value = 0;
    const auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range)
        return (first != last && *first == '-') ? -HUGE_VALF : HUGE_VALF;
    return result.ec == std::errc() ? value : 0.0f;
}

// Truncated towards zero; 0 for what no integer can hold.
int truncatedInt(float v)
{
    // The range test comes before the cast because converting a float outside int's range is
    // undefined. 2.9 gives 2 and -2.9 gives -2.
    return std::isfinite(v) && std::fabs(v) < 2147483520.0f ? int(v) : 0;
}

}  // namespace

fw::Ref<PlaneDesc> PlaneDesc::planeDescWithHeight(float h)
{
    auto p = fw::make<PlaneDesc>();
    p->initWithHeight(h);
    return p;
}

fw::Ref<PlaneDesc> PlaneDesc::planeDescWithEncodeString(const QString& string)
{
    auto p = fw::make<PlaneDesc>();
    p->initWithEncodeString(string);
    return p;
}

void PlaneDesc::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[PlaneDesc init]", className());
}

void PlaneDesc::initWithHeight(float h) { updateWithHeight(h); }
// Stores directly, so unlike the updates it logs no NaN; null gives the default plane.
void PlaneDesc::initWithPlane(const MPlane* plane) { _plane = plane ? *plane : MPlane(); }
void PlaneDesc::initWithTemplate(const PlaneDesc* templateDesc) { updateWithTemplate(templateDesc); }
void PlaneDesc::initWithEncodeString(const QString& string) { updateWithEncodeString(string); }

const MPlane& PlaneDesc::plane() const
{
    static const MPlane empty;
    return _plane ? *_plane : empty;
}

void PlaneDesc::_setPlane(const MPlane& plane, const QString& label)
{
    _plane = plane;
    // The plane stays even when a number is not a number; the log says where it came from.
    const float values[4] = {plane.normal.x, plane.normal.y, plane.normal.z, plane.d};
    static const char* const names[4] = {"nan-value : n1", "nan-value : n2", "nan-value : n3", "nan-value : d"};
    for (int i = 0; i < 4; ++i) {
        if (std::isnan(values[i]))
            fw::logf("%s - %@ : %@", "pdValidate", QString::fromLatin1(names[i]), label);
    }
}

void PlaneDesc::updateWithHeight(float h)
{
    _setPlane(MPlane(0, 0, h, 0, 1, h, 1, 0, h), QStringLiteral("updateWithHeight"));
}

void PlaneDesc::updateWithPt1(const fw::Point& pt1, float h1, const fw::Point& pt2, float h2, const fw::Point& pt3, float h3)
{
    const QString label = fw::format("updateWithPt1:h1:pt2:h2:pt3:h3 ( %@, %@, %@ )", fw::stringFromPoint(pt1), fw::stringFromPoint(pt2),
                                     fw::stringFromPoint(pt3));
    _setPlane(MPlane(pt1.x, pt1.y, h1, pt2.x, pt2.y, h2, pt3.x, pt3.y, h3), label);
}

void PlaneDesc::updateWithTemplate(const PlaneDesc* templateDesc)
{
    _setPlane(templateDesc ? templateDesc->plane() : MPlane(), QStringLiteral("updateWithTemplate"));
}

// Only the count of four parts can fail. A part without a number reads as 0, and "inf" or "nan" is
// accepted, so callers that need finite numbers test for them afterwards.
bool PlaneDesc::_parse(const QString& string, MPlane* out)
{
    const QStringList parts = string.split(QLatin1Char(';'));
    if (parts.size() != 4)
        return false;
    out->normal.x = floatValue(parts[0]);
    out->normal.y = floatValue(parts[1]);
    out->normal.z = floatValue(parts[2]);
    out->d = floatValue(parts[3]);
    return true;
}

void PlaneDesc::updateWithEncodeString(const QString& string)
{
    // A refused text leaves the current plane in force, or the default plane on a new object.
    // Parsing into a separate plane keeps non-finite parts out of it.
    MPlane plane = _plane ? *_plane : MPlane();
    MPlane parsed;
    // The text comes from documents: a number that is not finite would spread into every
    // height, mesh and triangulation of the room, so it is refused like a malformed text.
    if (_parse(string, &parsed) && _isFinite(parsed))
        plane = parsed;
    else
        fw::logf("%s - %@ : %@", "-[PlaneDesc updateWithEncodeString:]", QStringLiteral("invalid encode string"), string);
    _setPlane(plane, QStringLiteral("updateWithEncodeString"));
}

bool PlaneDesc::_isFinite(const MPlane& p)
{
    return std::isfinite(p.normal.x) && std::isfinite(p.normal.y) && std::isfinite(p.normal.z) && std::isfinite(p.d);
}

bool PlaneDesc::_movedPlaneIsFinite(const MPlane& moved, const char* operation) const
{
    // Far from the plan's heights the float arithmetic overflows; such a move keeps the plane.
    if (_isFinite(moved))
        return true;
    fw::logf("%s - %@ : %@", operation, QStringLiteral("moved plane would not be finite"), encodeString());
    return false;
}

// Heights are found by dividing by normal.y, so a vertical plane, where it is 0, has none.
bool PlaneDesc::_hasHeights(const char* operation) const
{
    const MPlane& p = plane();
    if (_isFinite(p) && p.normal.y != 0)
        return true;
    // Tilting or raising a plane without heights would only replace it by one of not-a-numbers.
    fw::logf("%s - %@ : %@", operation, QStringLiteral("plane has no heights"), encodeString());
    return false;
}

// Solves normal.x * x + normal.y * height + normal.z * y = d for the height. With normal (1, 2, 0)
// and d 500, x = 100 gives (100 - 500) / -2 = 200. Negating the normal and d together changes no
// height.
double PlaneDesc::_heightAt(double x, double y) const
{
    const MPlane& p = plane();
    return (double(p.normal.x) * x + double(p.normal.z) * y - double(p.d)) / -double(p.normal.y);
}

// Raises the heights at three plan points by the same delta and lays a new plane through them, so
// the slope stays. All three are read before the update replaces the plane they come from.
void PlaneDesc::moveAboutDelta(float delta, const std::vector<fw::Point>& innerPoints)
{
    (void)innerPoints;  // a plane is raised the same everywhere
    if (!_hasHeights("-[PlaneDesc moveAboutDelta:innerPoints:]"))
        return;
    const float h1 = float(_heightAt(0, 0)) + delta;
    const float h2 = float(_heightAt(1, 0)) + delta;
    const float h3 = float(_heightAt(0, 1)) + delta;
    if (!_movedPlaneIsFinite(MPlane(0, 0, h1, 1, 0, h2, 0, 1, h3), "-[PlaneDesc moveAboutDelta:innerPoints:]"))
        return;
    updateWithPt1(fw::Point(0, 0), h1, fw::Point(1, 0), h2, fw::Point(0, 1), h3);
}

// The empty list selects the overload that moves the plane; the one taking only delta just logs.
void PlaneDesc::moveHeightAboutDelta(float delta) { moveAboutDelta(delta, {}); }

// Keeps the height at the plan origin, d / normal.y, and reverses the slopes; a level plane keeps
// its height.
void PlaneDesc::debugFlipY()
{
    MPlane p = plane();
    p.normal.y = -p.normal.y;
    p.d = -p.d;
    _plane = p;
}

QString PlaneDesc::encodeString() const
{
    const MPlane& p = plane();
    return fw::format("%f;%f;%f;%f", p.normal.x, p.normal.y, p.normal.z, p.d);
}

// Tilts the plane about the line through two helper points, 10 along x and 10 along y from pt,
// whose heights stay. A level plane at 250 with pt (0, 0) set to 260 still has 250 at (10, 0) and
// falls to 240 at (20, 0).
void PlaneDesc::setPt(const fw::Point& pt, float toHeight)
{
    if (!_hasHeights("-[PlaneDesc setPt:toHeight:]"))
        return;
    const fw::Point a(pt.x + 10, pt.y), b(pt.x, pt.y + 10);
    const float ha = float(_heightAt(a.x, a.y)), hb = float(_heightAt(b.x, b.y));
    if (!_movedPlaneIsFinite(MPlane(a.x, a.y, ha, b.x, b.y, hb, pt.x, pt.y, toHeight), "-[PlaneDesc setPt:toHeight:]"))
        return;
    updateWithPt1(a, ha, b, hb, pt, toHeight);
}

void PlaneDesc::moveAboutDelta(float delta)
{
    (void)delta;
    fw::logf("%s - unimplemented! ('%@')", "-[PlaneDesc moveAboutDelta:]", className());
}

// Drops fractions instead of rounding to the nearest: 249.9 is written as 249, and a normal
// component of 0.7 as 0.
QString PlaneDesc::encodeStringRoundedToInts() const
{
    const MPlane& p = plane();
    return fw::format("%i;%i;%i;%i", truncatedInt(p.normal.x), truncatedInt(p.normal.y), truncatedInt(p.normal.z), truncatedInt(p.d));
}

// With a positive normal.y this means a height above 0 at the plan origin; a NaN d gives false.
bool PlaneDesc::isValidCeilingPlane() const { return plane().d > 0; }

// Compares parsed numbers, not characters, so "1.0;0;0;5" equals "1;0;0;5". The match is exact and
// per component: "0;1;0;250" and "0;2;0;500" differ although both describe height 250.
bool PlaneDesc::encodeString(const QString& string1, const QString& isEqualToEncodeString)
{
    static constexpr const char* name = "+[PlaneDesc encodeString:isEqualToEncodeString:]";
    MPlane a, b;
    if (!_parse(string1, &a)) {
        fw::logf("%s - %@ : %@", name, QStringLiteral("invalid encode string 1"), string1);
        a = MPlane();
        a.d = 0;
    }
    if (!_parse(isEqualToEncodeString, &b)) {
        fw::logf("%s - %@ : %@", name, QStringLiteral("invalid encode string 2"), isEqualToEncodeString);
        b = MPlane();
        b.d = 0;
    }
    return a.normal.x == b.normal.x && a.normal.y == b.normal.y && a.normal.z == b.normal.z && a.d == b.d;
}
