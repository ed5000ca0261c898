#pragma once
// The plane of a room's floor or ceiling surface (possibly sloped), with its text form
// "n.x;n.y;n.z;d" in which room characteristics keep it.

#include "Classes/Building/MPlane.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>
#include <optional>
#include <vector>

class PlaneDesc : public fw::Object {
    FW_OBJECT(PlaneDesc, fw::Object)
public:
    static fw::Ref<PlaneDesc> planeDescWithHeight(float h);
    static fw::Ref<PlaneDesc> planeDescWithEncodeString(const QString& string);

    void init();  // not meant to be used
    void initWithHeight(float h);
    void initWithPlane(const MPlane* plane);
    void initWithTemplate(const PlaneDesc* templateDesc);
    void initWithEncodeString(const QString& string);

    void updateWithHeight(float h);
    void updateWithPt1(const fw::Point& pt1, float h1, const fw::Point& pt2, float h2, const fw::Point& pt3, float h3);
    void updateWithTemplate(const PlaneDesc* templateDesc);
    void updateWithEncodeString(const QString& string);
    void moveAboutDelta(float delta, const std::vector<fw::Point>& innerPoints);
    void moveHeightAboutDelta(float delta);
    void debugFlipY();

    QString encodeString() const;
    // The empty plane while none was ever set.
    const MPlane& plane() const;

    // Kept for the sloped-ceiling tools; the room code does not use them.
    void setPt(const fw::Point& pt, float toHeight);
    void moveAboutDelta(float delta);
    QString encodeStringRoundedToInts() const;
    bool isValidCeilingPlane() const;
    static bool encodeString(const QString& string1, const QString& isEqualToEncodeString);

private:
    // Height over a plan point, in double precision; not finite for a vertical plane.
    double _heightAt(double x, double y) const;
    void _setPlane(const MPlane& plane, const QString& label);
    static bool _parse(const QString& string, MPlane* out);
    static bool _isFinite(const MPlane& plane);
    // Whether heights can be taken from the plane; logs for the operation when not.
    bool _hasHeights(const char* operation) const;
    bool _movedPlaneIsFinite(const MPlane& moved, const char* operation) const;

    std::optional<MPlane> _plane;
};
