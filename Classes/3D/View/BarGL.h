#pragma once
// The 3D view bar along the edge of the main 3D view: from left to right day or night light,
// exterior walls opaque or transparent, the light-map baking progress in the middle and the
// walk/fly/focus switch on the right. Each segmented control shows and edits one integer
// property of the document and keeps the chosen value as the default for new documents. The bar
// hides controls from the right when it is too narrow (ResizeBar).

#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/View.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class AccessorDoc;
class IModelDocument;

namespace fw {
class BezierPath;
}

// ---------------------------------------------------------------------------
// The bar's layout.

struct RBConfig {
    unsigned count = 0;
    float margin = 0;
    float minSpacing = 0;
    float maxSpacing = 0;
};

// Alignment: 0 left, 1 right, 2 centre.
struct RBControl {
    float width = 0;
    int alignment = 0;
};

struct RBLayout {
    struct Item {
        fw::Rect frame;
        bool visible = false;
        unsigned alignment = 0;
    };
    std::vector<Item> items;
};

class ResizeBar {
public:
    // Null (and a log line) when the widths or alignments do not match the configured count.
    static std::unique_ptr<ResizeBar> make(const RBConfig& config, const std::vector<float>& widths,
                                           const std::vector<int>& alignments);
    // The first layout that hides the fewest controls from the end of the list and fits the
    // bounds' width, finished; none when nothing fits.
    std::optional<RBLayout> fit(const fw::Rect& bounds) const;
    // Places the visible controls from both sides with a gap of at most the maximum spacing.
    void Finalize(RBLayout& layout, const fw::Rect& bounds) const;
    // Shows, hides and moves the views (never resizes them), centred vertically.
    static void ApplyToArrayOfViews(const RBLayout& layout, const std::vector<fw::View*>& views);
    const RBConfig& config() const { return _config; }

private:
    RBConfig _config;
    std::vector<RBControl> _controls;
};

// ---------------------------------------------------------------------------
// The light-map progress: moves forward only, at most once per 100 notifications.

class BarGLProgressIndicator : public fw::View {
    FW_OBJECT(BarGLProgressIndicator, fw::View)
public:
    BarGLProgressIndicator();
    ~BarGLProgressIndicator() override;
    void awakeFromNib();
    void startAnimation();
    void stopAnimation();
    void setProgress(float progress);
    float progress() const { return _progress; }
    int progressCount() const { return _progressCount; }
    void drawRect(const fw::Rect& dirtyRect) override;
    // The per-object lock the bar controller holds while it changes the indicator.
    std::recursive_mutex& lock() { return _lock; }

private:
    void _redraw();
    fw::Ref<fw::BezierPath> _shapePath;  // made at the first drawing
    float _progress = -1;
    int _progressCount = 0;
    std::recursive_mutex _lock;
};

// ---------------------------------------------------------------------------
// The segmented controls.

class BarGLSegments : public fw::SegmentedControl {
    FW_OBJECT(BarGLSegments, fw::SegmentedControl)
public:
    // Segments of 24 points, with the icons and tooltips of the kind.
    void awakeFromNib();
    void documentDidLoad(AccessorDoc& accessor);
    void removeFromDocument();
    IModelDocument* document() const { return _document; }
    // The target's value at the key path.
    int segmentIndex();
    void setSegmentIndex(int index);
    int bglIndex() const { return _bglIndex; }
    void setBglIndex(int index);
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    // The segments show their icons through the control's own buttons: the pressed icon on the
    // selected segment, at opacity 1 in the key window and 0.8 otherwise.
    void updateIcons();
    // The icon of segment i now: pressed when selected; null (and a log line) outside the list.
    QString iconNameForSegment(int index);
    // Redraws (observations; tests count them).
    int redrawCount() const { return _redrawCount; }

    // What a kind of segments answers; the base logs.
    virtual fw::Object* _target();
    virtual QString _keyPath();
    virtual int _segmentCount();
    virtual QStringList _iconNames();
    virtual QStringList _iconNamesPressed();
    virtual QStringList _tooltips();

protected:
    void _buildSubsegments();
    fw::Object* _documentTarget(const char* operation);
    void _mustOverride(const char* operation);

private:
    void _redraw();
    IModelDocument* _document = nullptr;  // not retained
    fw::Object* _observedTarget = nullptr;
    QString _observedKeyPath;
    int _bglIndex = 0;
    int _redrawCount = 0;
};

class NavSegments : public BarGLSegments {
    FW_OBJECT(NavSegments, BarGLSegments)
public:
    fw::Object* _target() override { return _documentTarget("-[NavSegments _target]"); }
    QString _keyPath() override { return QStringLiteral("properties.navMode"); }
    int _segmentCount() override { return 3; }
    QStringList _iconNames() override { return {"GLPWalk", "GLPFly", "GLPFocus"}; }
    QStringList _iconNamesPressed() override { return {"GLPWalk_Pressed", "GLPFly_Pressed", "GLPFocus_Pressed"}; }
    QStringList _tooltips() override { return {"STR_WALK", "STR_FLY", "STR_FOCUS"}; }
};

class SunlightSegments : public BarGLSegments {
    FW_OBJECT(SunlightSegments, BarGLSegments)
public:
    fw::Object* _target() override { return _documentTarget("-[SunlightSegments _target]"); }
    QString _keyPath() override { return QStringLiteral("properties.sunlightIntensityMode"); }
    int _segmentCount() override { return 2; }
    QStringList _iconNames() override { return {"DLSun", "DLMoon"}; }
    QStringList _iconNamesPressed() override { return {"DLSun_Pressed", "DLMoon_Pressed"}; }
    QStringList _tooltips() override { return {"STR_DAYLIGHT_INTENSITY_DAY", "STR_DAYLIGHT_INTENSITY_NIGHT"}; }
};

class ForcedOpacitySegments : public BarGLSegments {
    FW_OBJECT(ForcedOpacitySegments, BarGLSegments)
public:
    fw::Object* _target() override { return _documentTarget("-[ForcedOpacitySegments _target]"); }
    QString _keyPath() override { return QStringLiteral("properties.extWallForcedOpacity"); }
    int _segmentCount() override { return 2; }
    QStringList _iconNames() override { return {"WExtOpaque", "WExtTransparent"}; }
    QStringList _iconNamesPressed() override { return {"WExtOpaque_Pressed", "WExtTransparent_Pressed"}; }
    QStringList _tooltips() override { return {"STR_EXT_WALLS_OPAQUE", "STR_EXT_WALLS_TRANSPARENT"}; }
};

// ---------------------------------------------------------------------------
// The bar's own view: draws the bar and lays its controls out.

class BarGLBackground : public fw::View {
    FW_OBJECT(BarGLBackground, fw::View)
public:
    // The configuration: four controls, margin 4, spacing 4 to 32.
    static RBConfig barConfig();
    void setOutlets(fw::View* sunlightSegments, fw::View* forcedOpacitySegments, fw::View* progressIndicator,
                    fw::View* navSegments);
    void documentDidLoad();
    void resizeSubviewsWithOldSize(const fw::Size& oldSize) override;
    void drawRect(const fw::Rect& dirtyRect) override;
    void mouseDown(fw::Event*) override {}
    void mouseUp(fw::Event*) override {}
    ResizeBar* resizeBar() const { return _resizeBar.get(); }

private:
    std::vector<fw::View*> _controlsInLayoutOrder() const;
    void _layout();
    fw::View* _sunlightSegments = nullptr;  // outlets, not retained (subviews)
    fw::View* _forcedOpacitySegments = nullptr;
    fw::View* _progressIndicator = nullptr;
    fw::View* _navSegments = nullptr;
    std::unique_ptr<ResizeBar> _resizeBar;
};
