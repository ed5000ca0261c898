#pragma once
// The material fields: a framed box with the thumbnail and name of the material a property holds
// (or, for a ceiling's walls, of the materials of the walls around its room). A click or the
// space bar opens the material gallery beside the box, with the field as its owner; what is chosen
// there goes to the selected objects under this property; a gallery cell dropped on the box
// applies at once. The field tells the gallery its property through each selected object's
// "mconfigEditorKey".

#include "Classes/Inspector/FieBase.h"
#include "Classes/Materials/MConfigUpdater.h"
#include "Classes/Materials/MaterialDisplayMode.h"

#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/PopUpButton.h"

class IMaterialDocument;
class MConfig;

class FieMConfigEditorBase : public FieBase,
                             public fw::DraggingDestinationEnd,
                             public IMConfigUpdaterListener,
                             public IMaterialDisplayModeListener {
    FW_OBJECT(FieMConfigEditorBase, FieBase)
public:
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 24; }
    static float doGetLeftMargin() { return 0; }
    static float doGetRightMargin() { return 0; }
    float leftMargin() const override { return 0; }
    float doGetEditorTitleLeftOffset() override { return 43; }
    static void fillBackground(const fw::Rect& r, bool isSelected, bool useBackground, bool useFrame, bool displaysDrop);
    // A field let go of without unregistering (its inspector closed with it) still stops
    // listening: the display-mode listeners outlive every field.
    ~FieMConfigEditorBase() override;

    void doPreinit() override;
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void doUnbindControls() override;
    const QString& materialNodeKey() const { return _materialNodeKey; }
    bool displaysDrop() const { return _displaysDrop; }
    // The field the gallery fills: this one has the focus, or no other material field has it and
    // the item's "mconfigEditorKey" is this field's key.
    bool isSelected() const;
    IMaterialDocument* materialDocument() const;

    // A click: the gallery opens beside the field, and the field's material is focused in it.
    void openGallery(int reason);
    void mouseDown(fw::Event* e) override;
    void keyDown(fw::Event* e) override;
    void keyUp(fw::Event* e) override;
    bool acceptsFirstResponder() override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    unsigned draggingEntered(fw::DraggingInfo* info) override;
    unsigned draggingUpdated(fw::DraggingInfo* info) override;
    void draggingExited(fw::DraggingInfo* info) override;
    void draggingEnded(fw::DraggingInfo*) override {}
    bool performDragOperation(fw::DraggingInfo* info) override;
    bool performDrop(fw::Object* source, const fw::Point& location, AccessorDoc& accessor);

    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override { return {fw::Ref<fw::View>(this)}; }
    void doRegisterKVO() override;
    void doUnregisterKVO() override;

    // Writes the field's key into the staged selection, then lets the open gallery apply the
    // configuration (the single field always, the walls' field when overwrite or one material).
    virtual void doFocusGalleryItem(MConfig* config, AccessorDoc& accessor, bool overwrite);
    virtual void doResetConfigIDs() {}
    virtual fw::Rect doGetContentField() const { return bounds(); }
    virtual MConfig* doGetFirstConfig() const { return nullptr; }
    // The document's pictures were refreshed: the field draws them again.
    void mconfigUpdaterDidUpdate(MConfigUpdater*) override { doConfigsDidUpdate(); }
    virtual void doConfigsDidUpdate() { setNeedsDisplay(true); }
    // The pictures of the library's new display mode.
    void materialDisplayModeDidChange() override { setNeedsDisplay(true); }

protected:
    void _writeEditorKey(AccessorDoc& accessor);
    void _applyInGallery(MConfig* config, AccessorDoc& accessor);
    bool _locationInContent(fw::DraggingInfo* info) const;
    MConfig* _configForID(const QString& configID) const;
    fw::Ref<fw::Image> _thumbnailFor(MConfig* config) const;
    QString _materialNodeKey;
    bool _displaysDrop = false;

private:
    void _stopObserving();
    fw::WeakRef<MConfigUpdater> _observedUpdater;  // the document's, listened to while it lives
};

class FieMConfigEditor : public FieMConfigEditorBase {
    FW_OBJECT(FieMConfigEditor, FieMConfigEditorBase)
public:
    const QString& configID() const { return _configID; }
    void doResetConfigIDs() override;
    MConfig* doGetFirstConfig() const override { return _configForID(_configID); }
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    void drawRect(const fw::Rect& dirty) override;

protected:
    QString _configID;
};

class FieMultiMConfigEditor : public FieMConfigEditorBase {
    FW_OBJECT(FieMultiMConfigEditor, FieMConfigEditorBase)
public:
    const QStringList& configIDs() const { return _configIDs; }
    float doGetEditorTitleLeftOffset() override;
    QString doGetEditorTitle(const fw::Dictionary& uiProperties) override;
    void doResetConfigIDs() override;
    MConfig* doGetFirstConfig() const override;
    void doFocusGalleryItem(MConfig* config, AccessorDoc& accessor, bool overwrite) override;
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    void doConfigsDidUpdate() override;
    void drawRect(const fw::Rect& dirty) override;
    // The text beside the thumbnails for that many materials (the name of the one).
    static QString textForCount(int count, const QString& singleName);
    // The materials of the wall sides facing a ceiling's room, each once.
    static QStringList collectWallConfigIDs(fw::Object* item);

private:
    QStringList _configIDs;
};

// A stair's panel material over one floor: the material well above, below it the pop-up that says
// where the panel's material comes from (0 the floor below, 1 the floor above, 2 the well's own
// material). A material chosen for the well makes the mode custom first.
class FieStairPanelMConfigEditor : public FieMConfigEditor {
    FW_OBJECT(FieStairPanelMConfigEditor, FieMConfigEditor)
public:
    static constexpr float WellHeight = 24, PopupHeight = 24;
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + WellHeight + PopupHeight; }
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void doUnbindControls() override;
    fw::Rect doGetContentField() const override;
    void doFocusGalleryItem(MConfig* config, AccessorDoc& accessor, bool overwrite) override;
    ~FieStairPanelMConfigEditor() override;
    void doRegisterKVO() override;
    void doUnregisterKVO() override;
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    void valueChanged() override;
    void popupButtonChanged();
    std::vector<fw::Ref<fw::View>> mssSubControls() override;
    fw::PopUpButton* popupButton() const { return _popupButton.get(); }
    const QString& floorUnique() const { return _floorUnique; }
    const QString& keyPathForMode() const { return _keyPathForMode; }
    int storedMode() const;

private:
    fw::Ref<fw::PopUpButton> _popupButton;
    QString _floorUnique, _keyForMode, _keyPathForMode;
};

// The ceilings' walls for the model (IWallConfigCollector).
void connectWallConfigCollector();
