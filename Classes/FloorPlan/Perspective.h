/*
 * Stands between the drawing code and the three concrete styles, so that callers hold one object
 * while the style behind it changes. Drawing and style queries are passed straight to the current
 * style, whereas flushing the wall cache reaches all three. The object has to be set up with
 * initWithDocument before any forwarded call, since the current style is null until then.
 * Listening for the preference is tied to the document's life: it starts at load and ends at close
 * or destruction.
 */
#pragma once
// The document's render-style switch: the standard, CAD and detail styles, of which the user
// preference "perspectiveIndex" picks the one the floor view draws with. Every drawing call
// goes to the current style.

#include "Classes/Base/PreferenceListeners.h"
#include "Classes/FloorPlan/StandardStyle.h"

#include <QtCore/QStringList>

// Implements the same interface as a style does, so it can be passed wherever an IPerspective is
// expected. A caller that keeps the result of current() instead stays on that style after a
// switch.
class Perspective : public fw::Object, public IPerspective, public IPreferenceListener<PerspectiveIndexPreference> {
    FW_OBJECT(Perspective, fw::Object)
public:
    // The order matters: the preference stores a position in this list, so 0 is standard, 1 is cad
    // and 2 is detail. Reordering would change what stored preferences select, and a new key also
    // needs a style and a branch in perspectiveForKey.
    static QStringList perspectiveKeys() { return {"standard", "cad", "detail"}; }

    // Leaves the styles and the current pointer null; in this state closing works, but the
    // forwarding calls do not.
    Perspective() = default;
    ~Perspective() override;
    Perspective* initWithDocument(IModelDocument* document);
    // Safe to repeat: a second call while already listening does nothing.
    void documentDidLoad();
    void documentWillClose();

    // Borrowed: the style belongs to this object and the answer changes with the preference.
    StandardPerspective* current() const { return _current; }
    StandardPerspective* perspectiveForKey(const QString& key) const;
    // Tests the type rather than the index, so a class derived from CADPerspective would count as
    // well. It answers false before setup, when there is no style.
    bool currentIsCadPerspective() const { return dynamic_cast<CADPerspective*>(_current) != nullptr; }

    // The argument just names which preference changed; the new index is read from the user
    // defaults.
    void preferenceDidChange(PerspectiveIndexPreference) override;

    // Push and pop each go to the style that is current at that moment. A pair must not straddle a
    // style switch, or the pop would reach a different style than the push.
    void pushRenderContext(AccessorDoc& a, Floor* f, FloorView* v, float opacity) override { _current->pushRenderContext(a, f, v, opacity); }
    void popRenderContext() override { _current->popRenderContext(); }
    void setPassRect(const fw::Rect& r) override { _current->setPassRect(r); }
    bool showShadows() override { return _current->showShadows(); }
    const PerspectiveRenderContext* currentRenderContext() const override { return _current->currentRenderContext(); }
    QString perspectiveIdentifier() const override { return _current->perspectiveIdentifier(); }
    QString prefix() const override { return _current->prefix(); }
    const PerspectiveSettings* settings() const override { return _current->settings(); }
    // Not forwarded like its neighbours, because the styles that are not showing must drop their
    // walls too.
    void flushWallCache() override;
    unsigned previewType() const override { return _current->previewType(); }
    float bgItemMaxOpacity() const override { return _current->bgItemMaxOpacity(); }
    fw::TextAttributes* nameAttributesCeiling() override { return _current->nameAttributesCeiling(); }
    fw::TextAttributes* areaAttributesCeiling() override { return _current->areaAttributesCeiling(); }
    fw::TextAttributes* nameAttributesCeilingGroup() override { return _current->nameAttributesCeilingGroup(); }
    fw::TextAttributes* areaAttributesCeilingGroup() override { return _current->areaAttributesCeilingGroup(); }

    // The layer calls below pass their arguments on unchanged and add no order of their own; the
    // caller decides which layer is drawn when.
    void renderBgLayerBeneathItems(fw::Rect r, fw::Object* l, bool e) override { _current->renderBgLayerBeneathItems(r, l, e); }
    void renderCeilingItemsLayer(fw::Rect r, const fw::AffineTransform& t) override { _current->renderCeilingItemsLayer(r, t); }
    void renderCeilingGroupItemsLayer(fw::Rect r, const fw::AffineTransform& t) override { _current->renderCeilingGroupItemsLayer(r, t); }
    void renderMDragCeilingItemsLayer(fw::Rect r, const fw::AffineTransform& t) override { _current->renderMDragCeilingItemsLayer(r, t); }
    void renderGapFlapsLayer(fw::Rect r) override { _current->renderGapFlapsLayer(r); }
    void renderFurnitureFlapsLayer(fw::Rect r) override { _current->renderFurnitureFlapsLayer(r); }
    void renderWNCMetricsLayer(fw::Rect r) override { _current->renderWNCMetricsLayer(r); }
    void renderWNCItemsLayer(fw::Rect r, const fw::AffineTransform& t) override { _current->renderWNCItemsLayer(r, t); }
    void renderUnselectedGapItemsLayer(fw::Rect r) override { _current->renderUnselectedGapItemsLayer(r); }
    void renderUnselectedFurnitureItemsLayer(fw::Rect r) override { _current->renderUnselectedFurnitureItemsLayer(r); }
    void renderSelectedGapItemsLayer(fw::Rect r) override { _current->renderSelectedGapItemsLayer(r); }
    void renderSelectedFurnitureItemsLayer(fw::Rect r) override { _current->renderSelectedFurnitureItemsLayer(r); }
    void renderRoomLabelsLayer(fw::Rect r) override { _current->renderRoomLabelsLayer(r); }
    void renderCameraRepShadowLayer(fw::Rect r) override { _current->renderCameraRepShadowLayer(r); }
    void renderMultiSelectionRepMetricsLayer(fw::Rect r) override { _current->renderMultiSelectionRepMetricsLayer(r); }
    void renderFurnitureMetricsLayer(fw::Rect r) override { _current->renderFurnitureMetricsLayer(r); }
    void renderWNCMetricsUnderCursorLayer(fw::Rect r) override { _current->renderWNCMetricsUnderCursorLayer(r); }
    void renderBgLayerOverItems(fw::Rect r, fw::Object* l, bool e) override { _current->renderBgLayerOverItems(r, l, e); }
    void renderSelectionLayer(fw::Rect r) override { _current->renderSelectionLayer(r); }
    void renderCameraRepLayer(fw::Rect r) override { _current->renderCameraRepLayer(r); }
    void renderHighlightLayer(fw::Rect r) override { _current->renderHighlightLayer(r); }

private:
    void _changePerspectiveIndex(qint64 index, AccessorDoc& accessor);
    // Gives one of the three members for any index once they are built, falling back to the
    // standard style.
    StandardPerspective* _styleForIndex(qint64 index) const;

    // Not owned. After setup it serves to open an accessor when a preference change arrives with
    // none current.
    IModelDocument* _document = nullptr;
    // These references keep all three styles alive for the life of the object, so a switch just
    // moves a pointer and builds nothing.
    fw::Ref<StandardPerspective> _standard, _cad, _detail;
    // Not owned: points at one of the three styles above, and is null until setup.
    StandardPerspective* _current = nullptr;
    // True while registered as a preference listener; it pairs each registration with one removal.
    bool _observing = false;
};
