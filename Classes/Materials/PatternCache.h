#pragma once
// The plan's texture fills: per material configuration one tile (its pattern image tinted with its
// colour) and the scale that gives the texture its real size on the plan; fills a path with the
// tile at any zoom, aligned with the view's axes and attached to the plan when it scrolls.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>

class IMaterialDocument;
class MConfig;
class Wall;
class Node;
namespace fw {
class View;
}

// What a fill needs of the view it draws in.
struct PatternView {
    float zoomFactor = 1;
    fw::Rect bounds;
    fw::Point phase;  // where tiles start, in the window's content view
    // A GraphicsView's drawOffset times its zoom, converted to the window's content view; (0, 0) for
    // other views; an empty PatternView without a view.
    static PatternView forView(fw::View* view);
};

// The inner outline of a ceiling (Ceiling::innerPointPathWithZeroOrigin), which the ceilings implement.
struct ICeilingOutline {
    virtual ~ICeilingOutline() = default;
    virtual fw::Ref<fw::BezierPath> innerPointPathWithZeroOrigin() = 0;
};

class PatternEntry : public fw::Object {
    FW_OBJECT(PatternEntry, fw::Object)
public:
    // Makes the tile; false when no tile image could be made.
    bool initWithConfig(MConfig* config);
    const QByteArray& imageTIFFData() const { return imageTIFFData_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    // The tile decoded from the TIFF data, once; a fill changes only its point size.
    fw::Ref<fw::Image> tileImage();

private:
    QByteArray imageTIFFData_;
    fw::Ref<fw::Image> decoded_;
    double scaleX_ = 0, scaleY_ = 0;
};

class PatternCache : public fw::Object {
    FW_OBJECT(PatternCache, fw::Object)
public:
    void initWithDocument(IMaterialDocument* document);
    void init();  // refused

    void tilePath(const fw::BezierPath* path, float angle, const QString& configID, const PatternView& view,
                  const fw::AffineTransform& fvTransform);
    void tileWall(Wall* wall, float opacity, const PatternView& view, const fw::AffineTransform& fvTransform);
    void tileNode(Node* node, float opacity, const PatternView& view, const fw::AffineTransform& fvTransform);
    void tileCeiling(ICeilingOutline* ceiling, float opacity, const QString& floorConfigID, const PatternView& view,
                     const fw::AffineTransform& fvTransform);
    void invalidateConfigID(const QString& configID);

    PatternEntry* entryForConfigID(const QString& configID) const;
    int entryCount() const { return int(patternEntries_.size()); }

private:
    PatternEntry* _entryFor(const QString& configID);
    void _tile(const fw::BezierPath* path, const QString& configID, const PatternView& view);

    IMaterialDocument* document_ = nullptr;
    QHash<QString, fw::Ref<PatternEntry>> patternEntries_;
};
