#pragma once
// The material mapping of a template object turned into its properties ("mconfig_id_" and the
// node name → configuration id) and inspector fields: a materials topic and one material editor
// per visible node (names beginning with "." or "*" are internal and get none). A stair's free
// panel material gets the stair's editor, which also offers the panel's mode.

#include "Platform/Core/Dictionary.h"

// What takes material fields: a template object, or a cell of a composite front.
class IMaterialEditable {
public:
    virtual bool isCompositeRoot() const = 0;  // the front's own materials topic is the furniture's
    virtual bool isImported() const = 0;
    virtual fw::Dictionary* userInterfaceProperties() const = 0;
    virtual void appendToAttributeSortOrder(const QString& key) = 0;
    virtual void setStringPropertyForKey(const QString& key, const QString& value) = 0;

protected:
    ~IMaterialEditable() = default;
};

class MaterialEditableUtils {
public:
    static void initMaterialPropertiesInMaterialEditable(IMaterialEditable* item, const fw::Dictionary* mapping,
                                                         bool resetProperties);
protected:
    static void _addMaterialsTopicToMaterialEditable(IMaterialEditable* item);
    static void _addMConfigEditorToMaterialEditable(IMaterialEditable* item, const QString& textureName,
                                                    const QString& configID, bool doChangeProperties,
                                                    bool doChangeUIProperties);
    static void _addStairMConfigEditorToMaterialEditable(IMaterialEditable* item, const QString& textureName,
                                                         const QString& configID, bool doChangeProperties,
                                                         bool doChangeUIProperties);
public:
    // The node's title: its name, looked up in "InspectorMaterialFields" unless the item was
    // imported or the developer switch is off.
    static QString materialFieldTitle(const IMaterialEditable* item, const QString& textureName);
    // The stair's editor of a free panel material key.
    static fw::Ref<fw::Dictionary> stairPanelFieldDescription(const QString& key);

private:
    static void _addField(IMaterialEditable* item, const QString& key, const QString& configID, bool doChangeProperties,
                          bool doChangeUIProperties, const fw::Ref<fw::Dictionary>& description);
};
