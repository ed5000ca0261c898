#pragma once
// The editable heights of the height editor ("connect infos"): one object per handle, bound to
// one editing stub, one level and one key ("height" for the ceiling side, "offsetToFloor" for the
// floor side). A handle knows where it stands on the plan, its height there, its range and how a
// new height is written back into its stub's copies; the model changes only when the editor
// applies. Undo steps inside the panel find a handle again by its unique.

#include "Classes/Transactions/UndoSCCommands.h"

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>
#include <optional>
#include <vector>

class AccessorDoc;
class ConnectInfo;
class EditingCeilingStub;
class EditingFreeWallStub;
class Node;
class PlaneDesc;
class PlaneDescAnimation;
class SCEditingStub;
class SCEditorController;
class SCLevel;

// Told when a handle's shown value may have changed (the field strip's items).
class ICInfoObserver {
public:
    virtual ~ICInfoObserver() = default;
    virtual void cinfoValueDidChange(ConnectInfo* cinfo) = 0;
};

// What a field's button does.
enum class SCListButton { None, Unify, Delete };

class ConnectInfo : public fw::Object, public ISCHeightHandle {
    FW_OBJECT(ConnectInfo, fw::Object)
public:
    static const QString HeightKey;         // "height"
    static const QString OffsetToFloorKey;  // "offsetToFloor"
    // "height" <-> "offsetToFloor"; anything else logs and answers a null string.
    static QString counterPartKey(const QString& key);
    static QString counterPartKeyPath(const QString& keyPath);

    void initWithKey(const QString& key, SCLevel* level, SCEditorController* controller);

    const QString& key() const { return _key; }
    const QString& keyPath() const { return _keyPath; }
    SCLevel* level() const { return _level; }
    SCEditorController* controller() const { return _scEditorController; }
    virtual SCEditingStub* scEditingStub() const;
    // The plan nodes the handle stands for.
    virtual std::vector<Node*> representedNodes(AccessorDoc& accessor);

    // Where the height is read, in plan centimetres; the height of the own and the other key there,
    // relative to the level's base.
    virtual fw::Point origin(AccessorDoc& accessor);
    virtual float heightOfCounterPart(AccessorDoc& accessor);
    float ciBaseHeight() const;

    // The range the handle's height may take (answered, not enforced).
    float minHeightForCurrentKey(AccessorDoc& accessor);
    float maxHeightForCurrentKey(AccessorDoc& accessor);

    // Writes the height at once (the model copy, then every shown value that follows it).
    void setHeight(float value, AccessorDoc& accessor);
    // A typed value: one undo step inside the panel and the height set (nothing when unchanged).
    void animateHeightTo(float value, AccessorDoc& accessor);
    // A typed value: the same undo step, the height gliding there on the editor's animator.
    void glideHeightTo(float value, AccessorDoc& accessor);
    void moveHeightAboutDelta(float delta, AccessorDoc& accessor);
    // The dependent handles glide to this one's height (the whole-wall unify button).
    void animateDependantCInfosToHeight(AccessorDoc& accessor);

    virtual SCListButton scListItemButton() const { return SCListButton::None; }
    virtual void doClickSCListItemButton(AccessorDoc& accessor) {}
    virtual void getTriSliderRGB(float rgb[3]) const;
    // The handles whose shown value follows this one.
    virtual std::vector<ConnectInfo*> dependentCInfos() { return {}; }

    // Where the handle shows in the 3D view (view points) and its depth there, set each time the
    // overlay is prepared for drawing.
    void setEditorVector(float x, float y, float depth) { _editorVector[0] = x, _editorVector[1] = y, _editorVector[2] = depth; }
    fw::Point editorPt() const { return fw::Point(_editorVector[0], _editorVector[1]); }
    float editorDepth() const { return _editorVector[2]; }

    void triggerTextFieldUpdate(AccessorDoc& accessor);
    void triggerTextFieldUpdate_IncludingDependencies(AccessorDoc& accessor);
    void addObserver(ICInfoObserver* observer);
    void removeObserver(ICInfoObserver* observer);

    // An edit of the height begins (its undo step inside the panel) and ends.
    void editDidBeginForKey(const QString& key, AccessorDoc& accessor);
    void editDidEndForKey(const QString& key, AccessorDoc& accessor);
    // The field title under which the height shows ("editorTitle" of the key's description).
    QString editorTitle() const;

    // ISCHeightHandle.
    QString unique() const override { return _unique(); }
    ISCEditingStub* editingStub() const override;
    QString floorUnique() const override;
    float height(AccessorDoc& accessor) override { return _height(accessor); }
    ISCEditorController* scEditorController() const override;
    std::vector<ISCHeightHandle*> cinfosForSharedDrag() override { return {}; }

protected:
    virtual QString _unique() const;
    virtual float _height(AccessorDoc& accessor);
    // The kind's own write into its stub's copies.
    virtual void _setValue(float value, AccessorDoc& accessor);
    virtual void _didTriggerTextFieldUpdate(AccessorDoc& accessor) {}
    void _mustBeOverwritten(const char* operation) const;

private:
    // This level's and the neighbours' values at the origin, in this level's frame.
    std::optional<float> _valueInLevel(SCLevel* level, bool ceiling, AccessorDoc& accessor);
    float _maxHeight(AccessorDoc& accessor);
    float _minHeight(AccessorDoc& accessor);
    float _maxOffsetToFloor(AccessorDoc& accessor);
    float _minOffsetToFloor(AccessorDoc& accessor);

    SCEditorController* _scEditorController = nullptr;  // not retained
    SCLevel* _level = nullptr;                          // not retained
    QString _key, _keyPath;
    std::vector<ICInfoObserver*> _observers;
    float _editorVector[3] = {0, 0, 0};
};

// One end of a free-standing wall.
class FCInfo : public ConnectInfo {
    FW_OBJECT(FCInfo, ConnectInfo)
public:
    void initWithKey(const QString& key, SCLevel* level, EditingFreeWallStub* stub, Node* node);
    const QString& nodeUnique() const { return _nodeUnique; }
    Node* node(AccessorDoc& accessor) const;
    EditingFreeWallStub* freeWallStub() const { return _freeWallStub; }
    // The same key's handle at the wall's other end.
    FCInfo* counterFCInfo() const;

    SCEditingStub* scEditingStub() const override;
    std::vector<Node*> representedNodes(AccessorDoc& accessor) override;
    fw::Point origin(AccessorDoc& accessor) override;
    float heightOfCounterPart(AccessorDoc& accessor) override;
    void getTriSliderRGB(float rgb[3]) const override;
    std::vector<ConnectInfo*> dependentCInfos() override;

protected:
    QString _unique() const override;
    float _height(AccessorDoc& accessor) override;
    void _setValue(float value, AccessorDoc& accessor) override;
    void _didTriggerTextFieldUpdate(AccessorDoc& accessor) override;

private:
    EditingFreeWallStub* _freeWallStub = nullptr;  // not retained
    QString _nodeUnique;
};

// A whole free-standing wall: both ends at once, keeping its slope.
class HCInfo : public ConnectInfo {
    FW_OBJECT(HCInfo, ConnectInfo)
public:
    void initWithKey(const QString& key, SCLevel* level, FCInfo* fcinfo1, FCInfo* fcinfo2);
    FCInfo* fcinfo1() const { return _fcinfo1; }
    FCInfo* fcinfo2() const { return _fcinfo2; }

    SCEditingStub* scEditingStub() const override;
    std::vector<Node*> representedNodes(AccessorDoc& accessor) override;
    fw::Point origin(AccessorDoc& accessor) override;
    SCListButton scListItemButton() const override { return SCListButton::Unify; }
    void doClickSCListItemButton(AccessorDoc& accessor) override { animateDependantCInfosToHeight(accessor); }
    void getTriSliderRGB(float rgb[3]) const override;
    std::vector<ConnectInfo*> dependentCInfos() override;

protected:
    QString _unique() const override;
    float _height(AccessorDoc& accessor) override;
    void _setValue(float value, AccessorDoc& accessor) override;

private:
    FCInfo* _fcinfo1 = nullptr;  // not retained: the stub owns both ends
    FCInfo* _fcinfo2 = nullptr;
};

// A handle read from a room's ceiling plane ("height") or floor plane ("offsetToFloor").
class PCInfo : public ConnectInfo {
    FW_OBJECT(PCInfo, ConnectInfo)
public:
    void initWithKey(const QString& key, SCLevel* level, EditingCeilingStub* stub);
    EditingCeilingStub* ceilingStub() const { return _ceilingStub; }
    PlaneDesc* planeDesc() const { return _planeDesc.get(); }
    SCEditingStub* scEditingStub() const override;
    float heightOfCounterPart(AccessorDoc& accessor) override;

protected:
    float _height(AccessorDoc& accessor) override;
    float _planeHeight(const PlaneDesc* plane, const char* name, AccessorDoc& accessor);

    EditingCeilingStub* _ceilingStub = nullptr;  // not retained
    fw::Ref<PlaneDesc> _planeDesc, _planeDescOfCounterPart;
};

// One room corner: writing it tilts the plane through it and the two other selected corners.
class NCInfo : public PCInfo {
    FW_OBJECT(NCInfo, PCInfo)
public:
    void initWithKey(const QString& key, SCLevel* level, EditingCeilingStub* stub, const QString& nodeUnique);
    const QString& nodeUnique() const { return _nodeUnique; }
    Node* node(AccessorDoc& accessor) const;
    // A grey as light as the height over 400 cm.
    static fw::Color getColorForHeight(float height);

    std::vector<Node*> representedNodes(AccessorDoc& accessor) override;
    fw::Point origin(AccessorDoc& accessor) override;
    SCListButton scListItemButton() const override { return SCListButton::Delete; }
    void doClickSCListItemButton(AccessorDoc& accessor) override;
    void getTriSliderRGB(float rgb[3]) const override;
    std::vector<ConnectInfo*> dependentCInfos() override;

protected:
    QString _unique() const override;
    void _setValue(float value, AccessorDoc& accessor) override;
    void _didTriggerTextFieldUpdate(AccessorDoc& accessor) override;

private:
    QString _nodeUnique;
};

// One edge between two selected corners: writing it lifts the edge, the third corner stays.
class LCInfo : public PCInfo {
    FW_OBJECT(LCInfo, PCInfo)
public:
    void initWithNCInfo1(NCInfo* ncinfo1, NCInfo* ncinfo2, SCLevel* level);
    NCInfo* ncinfo1() const { return _ncinfo1; }
    NCInfo* ncinfo2() const { return _ncinfo2; }

    std::vector<Node*> representedNodes(AccessorDoc& accessor) override;
    fw::Point origin(AccessorDoc& accessor) override;
    void getTriSliderRGB(float rgb[3]) const override;
    std::vector<ConnectInfo*> dependentCInfos() override;

protected:
    QString _unique() const override;
    void _setValue(float value, AccessorDoc& accessor) override;

private:
    NCInfo* _ncinfo1 = nullptr;  // not retained
    NCInfo* _ncinfo2 = nullptr;
};

// The whole plane: writing it lifts the plane keeping its slope; its button flattens it.
class CCInfo : public PCInfo, public ISCPlaneHandle {
    FW_OBJECT(CCInfo, PCInfo)
public:
    void initWithKey(const QString& key, SCLevel* level, EditingCeilingStub* stub);

    std::vector<Node*> representedNodes(AccessorDoc& accessor) override;
    fw::Point origin(AccessorDoc& accessor) override;
    SCListButton scListItemButton() const override { return SCListButton::Unify; }
    void doClickSCListItemButton(AccessorDoc& accessor) override;
    void getTriSliderRGB(float rgb[3]) const override;
    std::vector<ConnectInfo*> dependentCInfos() override;
    // The floors of the identical rooms above a ceiling (the ceilings below a floor).
    std::vector<ISCHeightHandle*> cinfosForSharedDrag() override;

    void immediatelySetPlaneToHeight(float height, AccessorDoc& accessor);
    void immediatelySetPlaneToTemplate(const PlaneDesc* plane, AccessorDoc& accessor);
    // One undo step and the plane made flat (or a copy of another) at once; the glide of the
    // change comes with the editor's animations.
    void triggerAnimatePlaneToHeight(float height, AccessorDoc& accessor);
    void triggerAnimatePlaneToTemplate(const PlaneDesc* plane, AccessorDoc& accessor);

    // ISCPlaneHandle (and the names both interfaces share).
    QString unique() const override { return _unique(); }
    ISCEditingStub* editingStub() const override { return ConnectInfo::editingStub(); }
    QString floorUnique() const override { return ConnectInfo::floorUnique(); }
    ISCEditorController* scEditorController() const override { return ConnectInfo::scEditorController(); }
    fw::Ref<fw::Object> copyOfPlaneDesc() override;
    void immediatelySetPlaneToTemplate(fw::Object* plane, AccessorDoc& accessor) override;

protected:
    QString _unique() const override;
    void _setValue(float value, AccessorDoc& accessor) override;
};
