#pragma once
// A box-shaped plan object whose shape, parameters and materials come from a model template:
// the base of doors and windows (Gap) and of furniture and stairs. The template's attributes
// become properties with their limits and inspector fields in template order; a mapping keeps
// the document's material for each material node of the model; key-path writes decide whether
// the 3D model is reloaded or only moved. The operations are spread over XMLSelectable.cpp
// (life, reads, archive), XMLSelectable+Inspector.cpp and XMLSelectable+KeyPaths.cpp.

#include "Classes/Model/ISBClip.h"
#include "Classes/Model/MaterialEditableUtils.h"
#include "Classes/Model/SFItem.h"
#include "Classes/Model/SelectableBox.h"
#include "Classes/Model/TemplateObjectSeams.h"
#include "Platform/Graphics/BezierPath.h"

#include <array>
#include <optional>

struct XMLSelectableRefs {
    fw::Ref<fw::Dictionary> xmlEditorDictionary = fw::make<fw::Dictionary>();
    fw::Ref<fw::Dictionary> xmlAttributeDictionary = fw::make<fw::Dictionary>();
    QStringList sortedXMLAttributeKeys;
    QStringList attributeSortOrder;
    std::optional<fw::Rect> cachedBounds;
    bool templateEmitsDaylight = false;
    bool isEditingKey = false;
    bool isPartOfRoomStructure = false;
    bool isComposite = false;
    bool hasKnobsVisibleInEditor = false;

    void* GetRootContainer() const { return rootContainer; }
    // Stores the node; a container not made by the kinds' scene side is logged (and kept).
    void SetRootContainer(void* node, const QString& typeName = QString());

private:
    void* rootContainer = nullptr;  // owned by the scene
};

// Column-major 4 × 4, as the scene takes it.
using Transform3D = std::array<float, 16>;

class XMLSelectable : public SelectableBox, public virtual ISFItem_XMLSelectable, public IRQItem, public IMaterialEditable {
    FW_OBJECT(XMLSelectable, SelectableBox)
public:
    XMLSelectable();
    ~XMLSelectable() override;

    // Creation and life.
    XMLSelectable* initWithAccessor(AccessorServices* accessor, const fw::Dictionary* properties, fw::Point origin,
                                    const QString& name, const QString& incompletePath,
                                    const fw::Dictionary* mconfigIDMapping, bool isImported);
    virtual void _xmlSelectablePreInit(Floor* floor, Building* building, DocumentHandle* document);
    void addStandardProperties() override;
protected:
    // Reads the template's dictionaries (null: none could be read).
    virtual void _initXMLAttributesFromNewInstance(const XMLTemplateDesc* instance);
    void _constructVolatileAndResetInspectorProperties(bool resetInspector, bool resetMaterials, AccessorServices* accessor);
public:
    void documentDidLoadFirstTime(AccessorServices* accessor) override;
    void documentDidLoadFromDisk(AccessorServices* accessor) override;
    void _addToSceneAndBuildSketches(AccessorServices* accessor);
    void prepareDelete() override {}
    void afterDecodingSetDocumentAndBuildingFromDocument(AccessorServices* accessor) override;

    // Reading state.
    XMLSelectableRefs* xmlSelectableRefs() const { return _xmlSelectableRefs.get(); }
    void* rootContainer() const { return _xmlSelectableRefs ? _xmlSelectableRefs->GetRootContainer() : nullptr; }
    void* firstObject3D() override { return rootContainer(); }
    std::vector<void*> allObjects3D() override;
    bool hasObjects3D() override { return rootContainer() != nullptr; }
    bool isComposite() const { return _xmlSelectableRefs && _xmlSelectableRefs->isComposite; }
    bool isCompositeRoot() const override { return isComposite(); }
    virtual bool isPartOfRoomStructure() const { return _xmlSelectableRefs && _xmlSelectableRefs->isPartOfRoomStructure; }
    bool isImported() const override { return _isImported; }
    fw::Dictionary* userInterfaceProperties() const override { return SelectableBox::userInterfaceProperties(); }
    void setStringPropertyForKey(const QString& key, const QString& value) override
    {
        SelectableBox::setStringPropertyForKey(key, value);
    }
    QString incompletePath() const { return _incompletePath; }
    fw::Dictionary* mconfigIDMapping() const { return _mconfigIDMapping.get(); }
    QStringList attributeSortOrder() const { return _xmlSelectableRefs ? _xmlSelectableRefs->attributeSortOrder : QStringList(); }
    QString name() { return stringForPropertyKey("name"); }
    void setName(const QString& name, AccessorServices* accessor);
    void setOrigin(fw::Point origin);
    void setSize(fw::Size size);
    float height() { return floatForPropertyKey("height"); }
    float baseheight() { return floatForPropertyKey("$baseheight"); }
    bool lightSwitchesTurnedOn();
    int configIDUseCount(const QString& configID) override;
    void translateAbout(fw::Point vector) override;
    fw::Size minimumFrameSize() override;
    fw::Size maximumFrameSize() override;
    SBDimension minimumBoxSize() override;
    SBDimension maximumBoxSize() override;
    bool isWNCSelectable() override { return false; }
    bool isXMLSelectable() override { return true; }
    bool selectableHasMeshes() override { return false; }
    QString getEditorTitleForKey(const QString& key) override;
    Transform3D makeTransform3D() { return sf_makeTransform3D(); }
    bool isInReloadTriggeringEditing() const;
    void editDidBeginForKey(const QString& key, AccessorServices* accessor) override;
    void editDidEndForKey(const QString& key, AccessorServices* accessor) override;
    bool usePreciseDrawing() const { return isBeingDragged() && isBeingRotated(); }
    bool keyPathHasEffectOnTransform3D(const QString& keyPath) override;
    bool keyPathHasEffectOnModel3D(const QString& keyPath) override;
    // The document's zoom factor (1 without a document).
    float documentZoomFactor() const;

    // Supplied by each kind (the base logs and answers the neutral value).
    QString unique() override;
    virtual float rotationOrAngle();
    virtual fw::Rect checkPtRect();
    virtual fw::Ref<fw::BezierPath> checkPtPath();
    virtual bool emitsDayLight();
    virtual bool isLightEmitter();
    virtual bool doGetHasHandles();
    virtual float makeNewBaseHeight(Floor* floor, AccessorServices* accessor);
    virtual bool doGetCanBeStackUnderlay();
protected:
    virtual fw::Rect _rebuildBounds();
public:
    virtual bool doGetHasKnobsVisibleInEditor(const fw::Dictionary& properties);
    // The field of one template attribute: its editor, titled by its name, with its enumeration
    // group; none for an attribute that names no editor.
    static fw::Ref<fw::Dictionary> attributeField(const fw::Dictionary& attribute);
    // The kept answer of doGetHasKnobsVisibleInEditor.
    bool hasKnobsVisibleInEditor() const { return _xmlSelectableRefs && _xmlSelectableRefs->hasKnobsVisibleInEditor; }
    virtual fw::Rect doGetBoundsExcludingKnobs();
    virtual fw::Rect doGetBoundsIncludingKnobs();
    void sf_floorStructureDidChange(SFContext* context) override;
    void sf_changeCGIDs(SFContext* context) override;
    void sf_updateExtWallForcedOpacity(SFContext* context) override;
    virtual void* sf_updateObjects3D(SFContext* context, bool needsInspectorUpdate);
    virtual Transform3D sf_makeTransform3D();

protected:
    // Inspector (XMLSelectable+Inspector.cpp).
    void _initInspectorProperties(bool reset, AccessorServices* accessor);
    virtual void _initBaseHeightInspectorProperties(bool reset, fw::Dictionary* attributes, AccessorServices* accessor) {}
    void _addAttributesFromXMLAttributeDictionary(fw::Dictionary* attributes, const QStringList& sortedKeys,
                                                  bool doChangeProperties, bool doChangeUIProperties,
                                                  AccessorServices* accessor);
    friend struct XMLSelectableTestPeer;  // the tests read a template record and the archived properties directly
    void _addAttribute(fw::Dictionary* attribute, bool doChangeProperties, bool doChangeUIProperties,
                       AccessorServices* accessor);
public:
    fw::Ref<fw::Dictionary> uiPropertiesForKey(const QString& key) override;
    QStringList uiPropertiesSortOrder() override;
    static QStringList xmlSelectablePrefixUIPropertiesSortOrder();
    // The item's own inspector order (materials append to it).
    void appendToAttributeSortOrder(const QString& key) override;

protected:
    // Template proportions and proportional modes.
    void _setupOriginalWDH(bool force);
    void _pushOWDHValue(const fw::Value& value, const QString& key, bool forceOverwrite);
public:
    bool doGetWantsToBeProportional(int axisMask) override;
    SBRatio doGetDesiredRatio(int baseAxis) override;

    // Base height.
    float doGetNewBaseHeight(AccessorServices* accessor);
    void flushLastBaseHeight() override { _properties->removeObjectForKey("lastBaseHeight"); }

    // Bounds and handles.
    fw::Rect bounds(float zoomFactor) override;
    void zoomFactorDidChange() { _xmlSelectableRefs->cachedBounds.reset(); }
    void dropCachedBounds() { _xmlSelectableRefs->cachedBounds.reset(); }
    std::vector<fw::Point> resizeHandlePositions(float zoomFactor) override;
    std::vector<fw::Point> rotateHandlePositions(float zoomFactor) override;

    // Key paths (XMLSelectable+KeyPaths.cpp). A key after "properties." is one dictionary key.
    fw::Value valueForKeyPath(const QString& keyPath) override;
    // Runs the write of the kind with the accessor in effect, or one made for the call.
    void setValueForKeyPath(const fw::Value& value, const QString& keyPath) override;
protected:
    virtual void _writeWithAccessor(const fw::Value& value, const QString& keyPath, AccessorServices* accessor)
    {
        _xmlSelectableSetValue(value, keyPath, accessor);
    }
    void _xmlSelectableSetValue(const fw::Value& value, const QString& keyPath, AccessorServices* accessor);
public:
    void xmlReload(const QString& keyPath, AccessorServices* accessor);
    virtual void mconfigIDMappingReload(const QString& keyPath, AccessorServices* accessor);
    // Whether a template attribute or material node name may become a property key.
    static bool isSafePropertyName(const QString& name, bool allowInternalPrefix);

    // From the heights in the properties (their writes noted once a level was worked out) and
    // the selection (noted too).
    void calculateSortLevel(AccessorServices* accessor) override;
    SortLevelInputs sortLevelInputs() const override { return SortLevelInputs::NotedData; }

    // Scene feed.
    void rq_invokeAllSceneUpdates(ISFQueue* marker) override;
    void sf_reload3DModel(SFContext* context) override;
    void sf_change3DTransform(SFContext* context) override;
    bool sf_changeBaseHeight(SFContext* context) override;

    // Archive.
    void encodeWithCoder(fw::KeyedArchiver& coder) override;
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;
protected:
    fw::Ref<fw::Dictionary> _propertiesFilteredForEncoding() const;
    void _convertLegacy();
    void _convertOldColumns();

    // The item's copy description with the model's path and material mapping in its custom
    // information; info is that dictionary (null without a description).
    fw::Ref<fw::Object> _cpdescWithModel(fw::Dictionary*& info);
    // The accessor behind a scene-feed context (null without one).
    static AccessorServices* servicesOf(SFContext* context);
    // Writes through the box's key paths, one dictionary key after "properties.".
    void _baseSetValue(const fw::Value& value, const QString& keyPath);

    std::unique_ptr<XMLSelectableRefs> _xmlSelectableRefs;
    QString _incompletePath;
    bool _isImported = false;
    fw::Ref<fw::Dictionary> _mconfigIDMapping;
};

// The float entries of a template attribute record; a missing entry logs and reads as 0.
float rufElemDefaultvalue(const fw::Dictionary* attribute);
float rufElemMin(const fw::Dictionary* attribute);
float rufElemMax(const fw::Dictionary* attribute);

// Diagnostic: every key of the dictionary in sorted order.
void xmlsLogMProperties(const fw::Dictionary& properties);
