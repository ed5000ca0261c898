#pragma once
// A composite front (kitchen units, wardrobes): a tree of two-way splits of the unit square
// into cells, each cell with its own properties (the template that fills it, its materials and
// parameters). The whole front is kept as one text, the composite string:
//   "type=<type> * <cell> # <cell> … * <selected;…> * <parent#first,second;…>"
// where a cell is "key=value+key=value…" with its "pos" and "size". Reading refuses texts
// whose hierarchy would give a node two parents, a cycle or an absurd depth; text values that
// hold a separator are written escaped so that reading gives back the same front.

#include "Classes/Base/DocumentHandle.h"
#include "Classes/Model/MaterialEditableUtils.h"
#include "Classes/Model/SelectableProtocols.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <utility>
#include <vector>

class Furniture;
class MutableComposite;
class SelectableComposite;

// The smallest width (height) a divider move leaves to a cell, in composite units.
inline constexpr float kCompositeMinCellExtent = 0.03f;
// The deepest level a split may make ("compLargestAllowedHierLevel", 5 when not set).
int compositeLargestAllowedHierLevel();

// A cell of a front, as the inspector edits it: its values at "properties.<key>" (one key, never
// a path into another object), its field descriptions, and undoable writes through the
// furniture's undo seam, each ending in the furniture's "compositeString".
class CompositeElement : public fw::Object, public InspectorEditable, public IMaterialEditable {
    FW_OBJECT(CompositeElement, fw::Object)
public:
    CompositeElement() = default;
    CompositeElement(const fw::Dictionary& properties, MutableComposite* composite, DocumentHandle* document);

    MutableComposite* composite() const { return _composite; }
    DocumentHandle* document() const override { return _document; }
    fw::Dictionary* properties() const override { return _properties.get(); }
    fw::Dictionary* mconfigIDMapping() const { return _mconfigIDMapping.get(); }
    fw::Point pos() const { return _pos; }
    fw::Size size() const { return _size; }
    fw::Rect rect() const { return fw::Rect(_pos, _size); }
    fw::Rect rectInContentRect(const fw::Rect& content) const;
    QString unique() const { return _properties->objectForKey("unique").toString(); }
    QString unique() override { return std::as_const(*this).unique(); }
    QString group() const;
    QString incompletePath() const { return _properties->objectForKey("incompletePath").toString(); }
    int splitMode() const { return int(_properties->objectForKey("splitMode").toDouble()); }
    bool hitByPt(fw::Point p) const;
    Furniture* furniture() const;
    QString compositeElementString() const;
    bool isCompositeRoot() const override { return false; }
    bool isImported() const override { return false; }

    // Editing: splitting, the edge bands a divider is grabbed by, the size shown.
    bool canBeSplitted() const;
    // Mode 1 tests the left and right edge bands, mode 2 the top and bottom ones.
    bool isSplitRegionHitAtPt(fw::Point p, int splitMode, float tolerance) const;
    // 1 in a left or right band, else 2 in a top or bottom band, else 0.
    int splitModeAtPt(fw::Point p, float tolerance) const;
    // "<width> x <height>" of the cell on the furniture, in the user's unit.
    QString editorDesc() const;

    // The inspector's side (InspectorEditable).
    fw::Dictionary* userInterfaceProperties() const override { return _userInterfaceProperties.get(); }
    QStringList uiPropertiesSortOrder() override { return _uiPropertiesSortOrder; }
    QStringList attributeSortOrder() const { return _uiPropertiesSortOrder; }
    void setUIPropertiesSortOrder(const QStringList& order) { _uiPropertiesSortOrder = order; }
    void appendToAttributeSortOrder(const QString& key) override;
    QString floorUnique() override;
    Floor* floor() const override;
    Building* building() const override;
    fw::Ref<fw::Dictionary> uiPropertiesForKey(const QString& key) override;
    void setUIPropertiesForKey(const QString& key) override;
    void removeUIPropertiesForKey(const QString& key) override;
    void editDidBeginForKey(const QString& key, AccessorServices* accessor) override;
    void editDidEndForKey(const QString& key, AccessorServices* accessor) override;
    fw::Ref<fw::Array> undoPropertiesDescsForKey(const QString& key, AccessorServices* accessor) override;
    void fieldEditorsWillBeRebuilt(AccessorServices*) override {}
    void undoCommandCountChanged() {}
    // The fields of the template the cell holds ("incompletePath" first, then its attributes
    // but the box and stacking ones, then a materials topic and a field per material of the
    // template), with their defaults and limits where the cell has none (a material the cell
    // chose stays); false when there is no template or its keys are the fields there are already.
    bool resetUIProperties();
    // Plain writes, no undo: the value with "min<key>" and "max<key>", only the limits, a text.
    void setFloatPropertyForKey(const QString& key, float value, float min, float max) override;
    void setVirtualFloatPropertyForKey(const QString& key, float min, float max) override;
    void setStringPropertyForKey(const QString& key, const QString& value) override;

    // "properties.<key>" reads and writes the one key; other paths go to the object.
    fw::Value valueForKeyPath(const QString& keyPath) override;
    void setValueForKeyPath(const fw::Value& value, const QString& keyPath) override;
protected:
    void _setValue(const fw::Value& value, const QString& keyPath, AccessorServices* accessor);
public:
    // The undo step of this cell's key, then the change-only write (the force flag has no effect).
    void gboUndoSupportSetPropertyValue(const fw::Value& value, const QString& key, const QString& editorTitle,
                                        AccessorServices* accessor, bool force);
    // The same with the key's editor title; without one the value is written without undo.
    void gboUndoSupportSetPropertyValue(const fw::Value& value, const QString& key, AccessorServices* accessor, bool force);
    // Sets the material under the furniture's "mconfigEditorKey" (else the cell's first material),
    // with undo, when it differs.
    void applyConfigIDUsingDefaultMConfigEditorKey(const QString& configID, AccessorServices* accessor);
    QString firstMaterialKey() const;

protected:
    MutableComposite* _composite = nullptr;  // not retained
    DocumentHandle* _document = nullptr;         // not retained
    fw::Ref<fw::Dictionary> _properties = fw::make<fw::Dictionary>();
    fw::Ref<fw::Dictionary> _mconfigIDMapping = fw::make<fw::Dictionary>();
    fw::Ref<fw::Dictionary> _userInterfaceProperties = fw::make<fw::Dictionary>();
    QStringList _uiPropertiesSortOrder;
    fw::Point _pos;
    fw::Size _size;
};

class MutableCompositeElement : public CompositeElement {
    FW_OBJECT(MutableCompositeElement, CompositeElement)
public:
    using CompositeElement::CompositeElement;
    MutableCompositeElement() = default;
    void setUnique(const QString& unique) { _properties->setObject(fw::Value(unique), "unique"); }
    void setSplitMode(int mode) { _properties->setObject(fw::Value(mode), "splitMode"); }
    void setPos(fw::Point p) { _pos = p; }
    void setSize(fw::Size s) { _size = s; }
    void setRect(const fw::Rect& r) { _pos = r.origin; _size = r.size; }
    // Merges parsed properties (geometry taken out into pos and size).
    void applyLocalProperties(const fw::Dictionary& properties, bool overwriteUnique);
};

class MutableCompositeHierarchy;

class CompositeHierarchy : public fw::Object {
    FW_OBJECT(CompositeHierarchy, fw::Object)
public:
    CompositeHierarchy() = default;
    explicit CompositeHierarchy(MutableCompositeElement* element) : _element(element) {}

    MutableCompositeElement* element() const { return _element.get(); }
    QString unique() const { return _element ? _element->unique() : QString(); }
    bool isLeaf() const { return !_firstChild; }
    MutableCompositeHierarchy* firstChild() const { return _firstChild.get(); }
    MutableCompositeHierarchy* secondChild() const { return _secondChild.get(); }

    // Every node in pre-order (node, first subtree, second subtree).
    std::vector<CompositeHierarchy*> subHierarchies() const;
    std::vector<MutableCompositeElement*> allElements() const;
    QStringList allUniques() const;
    std::vector<MutableCompositeElement*> leaves() const;
    CompositeHierarchy* subHierarchyByUnique(const QString& unique) const;
    CompositeHierarchy* parentByChildUnique(const QString& unique) const;
    int hierarchyLevelByChildUnique(const QString& unique) const;
    bool containsCompositeElementInstance(const CompositeElement* element) const;
    MutableCompositeElement* leafAtPt(fw::Point p) const;
    MutableCompositeElement* leafByUnique(const QString& unique) const;
    QString compositeHierarchyString() const;
    // Of a node with two children: the child other than the one with that unique.
    MutableCompositeHierarchy* neighbourOfChildWithUnique(const QString& unique) const;
    // Down the first (second) children while the split goes that way: the part at that edge.
    CompositeHierarchy* mostLeftChild_Recursive();
    CompositeHierarchy* mostRightChild_Recursive();
    CompositeHierarchy* mostTopChild_Recursive();
    CompositeHierarchy* mostBottomChild_Recursive();
    int splitMode() const { return _element ? _element->splitMode() : 0; }

protected:
    CompositeHierarchy* mostChild(bool second, int mode);
    fw::Ref<MutableCompositeElement> _element;
    fw::Ref<MutableCompositeHierarchy> _firstChild;
    fw::Ref<MutableCompositeHierarchy> _secondChild;
};

class MutableCompositeHierarchy : public CompositeHierarchy {
    FW_OBJECT(MutableCompositeHierarchy, CompositeHierarchy)
public:
    using CompositeHierarchy::CompositeHierarchy;
    MutableCompositeHierarchy() = default;
    void setFirstChild(MutableCompositeHierarchy* first, MutableCompositeHierarchy* second);
    // Drops the links of this node only (a refused or dropped tree is taken apart with it).
    void clearChildren();
    // Lays the subtree out proportionally in the new rectangle.
    void setRect_Recursively(const fw::Rect& r);
    // Puts the new node in the old child's place, laid out in the old child's rectangle.
    void replace(MutableCompositeHierarchy* vanishing, MutableCompositeHierarchy* replacement);
};

// A divider between two subtrees, as the editor finds it under the pointer. Moving it lays the
// two subtrees out anew and moves the shared edge of the nodes between them and the parent.
class CompSplit : public fw::Object {
    FW_OBJECT(CompSplit, fw::Object)
public:
    CompSplit() = default;
    // Between the first subtree's part at the divider and the second's; null when none.
    static fw::Ref<CompSplit> splitAtPt(fw::Point p, CompositeHierarchy* parent, CompositeHierarchy* first,
                                        CompositeHierarchy* second, float tolerance);
    CompositeHierarchy* parent() const { return _parent; }
    virtual CompositeHierarchy* firstChild() const;
    virtual CompositeHierarchy* secondChild() const;
    virtual int splitMode() const;
    virtual void moveToPt(fw::Point p);
    float minDelta() const { return _minDelta; }
    float maxDelta() const { return _maxDelta; }

protected:
    void init(fw::Point p, CompositeHierarchy* parent, CompositeHierarchy* a, CompositeHierarchy* b, bool vertical);
    // The divider to the grab coordinate plus the clamped movement (y for a stacked divider).
    void moveAlong(double cor);
    CompositeHierarchy* _parent = nullptr;  // not retained
    fw::Ref<CompositeHierarchy> _first, _second;
    double _startCor = 0;
    fw::Rect _startFirstRect, _startSecondRect;
    float _minDelta = 0, _maxDelta = 0;
    bool _vertical = false;
};

// The dividing line is vertical and moves along x (split mode 1).
class CompSplitHorizontally : public CompSplit {
    FW_OBJECT(CompSplitHorizontally, CompSplit)
public:
    CompSplitHorizontally() = default;
    CompSplitHorizontally(fw::Point p, CompositeHierarchy* parent, CompositeHierarchy* first, CompositeHierarchy* second)
    {
        init(p, parent, first, second, false);
    }
    CompositeHierarchy* left() const { return _first.get(); }
    CompositeHierarchy* right() const { return _second.get(); }
    CompositeHierarchy* firstChild() const override { return _first.get(); }
    CompositeHierarchy* secondChild() const override { return _second.get(); }
    int splitMode() const override { return 1; }
    void moveToPt(fw::Point p) override;
};

// The dividing line is horizontal and moves along y (split mode 2).
class CompSplitVertically : public CompSplit {
    FW_OBJECT(CompSplitVertically, CompSplit)
public:
    CompSplitVertically() = default;
    CompSplitVertically(fw::Point p, CompositeHierarchy* parent, CompositeHierarchy* first, CompositeHierarchy* second)
    {
        init(p, parent, first, second, true);
    }
    CompositeHierarchy* top() const { return _first.get(); }
    CompositeHierarchy* bottom() const { return _second.get(); }
    CompositeHierarchy* firstChild() const override { return _first.get(); }
    CompositeHierarchy* secondChild() const override { return _second.get(); }
    int splitMode() const override { return 2; }
    void moveToPt(fw::Point p) override;
};

// Builds the tree from the hierarchy text and the list of cells; refused texts give no root.
class CompositeHierarchyBuilder {
public:
    // Deeper trees are refused: no front is split this finely, and every walk stays shallow.
    static constexpr int kMaxDepth = 256;
    CompositeHierarchyBuilder(const QString& hierarchy, const std::vector<fw::Ref<MutableCompositeElement>>& elements);
    fw::Ref<MutableCompositeHierarchy> getRootHierarchy() const { return _root; }

private:
    fw::Ref<MutableCompositeHierarchy> _root;
};

class Composite : public fw::Object {
    FW_OBJECT(Composite, fw::Object)
public:
    Composite() = default;
    Composite(Furniture* furniture, DocumentHandle* document) : _furniture(furniture), _document(document) {}
    ~Composite() override;

    Furniture* furniture() const { return _furniture; }
    DocumentHandle* document() const { return _document; }
    QString compositeType() const { return _compositeType; }
    MutableCompositeHierarchy* rootHierarchy() const { return _rootHierarchy.get(); }
    QString nextCompositeElementUnique();
    int maxCEUnique() const { return _maxCEUnique; }

    bool containsCompositeElementInstance(const CompositeElement* element) const;
    int hierarchyLevelByUnique(const QString& unique) const;
    MutableCompositeElement* leafAtPt(fw::Point p) const;
    MutableCompositeElement* leafByUnique(const QString& unique) const;
    std::vector<MutableCompositeElement*> leaves() const;
    std::vector<CompositeHierarchy*> allHierarchies() const;
    CompositeHierarchy* subHierarchyByUnique(const QString& unique) const;
    // The divider under a point of composite units, or null.
    fw::Ref<CompSplit> findSplitAt(fw::Point p, float tolerance) const;

protected:
    void setRoot(fw::Ref<MutableCompositeHierarchy> root);

    Furniture* _furniture = nullptr;  // not retained
    DocumentHandle* _document = nullptr;  // not retained
    QString _compositeType;
    fw::Ref<MutableCompositeHierarchy> _rootHierarchy;
    int _maxCEUnique = 0;
};

// Told of every change of a composite's selected set.
struct ICompositeSelectionListener {
    virtual ~ICompositeSelectionListener() = default;
    virtual void selectionDidChange(SelectableComposite* composite) = 0;
};

// The selection is a set of uniques (kept in the order they came, without repeats); it may name
// cells that are gone or no leaves, which `selection` leaves out. Each change answers whether
// the set changed, and only a change reaches the listeners.
class SelectableComposite : public Composite {
    FW_OBJECT(SelectableComposite, Composite)
public:
    using Composite::Composite;
    SelectableComposite() = default;
    QStringList selectedElementUniques() const { return _selectedUniques; }
    QString compositeString() const;

    void addSelectionListener(std::shared_ptr<ICompositeSelectionListener> listener);
    void removeSelectionListener(const std::shared_ptr<ICompositeSelectionListener>& listener);
    bool isSelected(const CompositeElement* element) const;
    bool hasSelection() const { return !_selectedUniques.isEmpty(); }
    std::vector<MutableCompositeElement*> selection() const;

    bool setSelectedElement(const CompositeElement* element);
    bool setSelectedElements(const std::vector<MutableCompositeElement*>& elements);
    bool setSelectedElementUniques(const QStringList& uniques);
    bool selectAllElements();
    bool deselectAllElements();
    bool addElementToSelection(const CompositeElement* element);
    bool addElementUniqueToSelection(const QString& unique);
    bool addElementsToSelection(const std::vector<MutableCompositeElement*>& elements);
    bool addElementUniquesToSelection(const QStringList& uniques);
    bool removeElementFromSelection(const CompositeElement* element);
    bool removeElementUniqueFromSelection(const QString& unique);
    bool removeElementsFromSelection(const std::vector<MutableCompositeElement*>& elements);
    bool removeElementUniquesFromSelection(const QStringList& uniques);

protected:
    bool changeSelection(QStringList uniques);
    QStringList _selectedUniques;
    std::vector<std::shared_ptr<ICompositeSelectionListener>> _selectionListeners;
};

class MutableComposite : public SelectableComposite {
    FW_OBJECT(MutableComposite, SelectableComposite)
public:
    using SelectableComposite::SelectableComposite;
    MutableComposite() = default;
    void resetWithCompositeString(const QString& string);

    bool canSplitSelectionHorizontally() const;
    bool canSplitSelectionVertically() const { return canSplitSelectionHorizontally(); }
    bool canDeleteSelection() const;
    // Side by side halves (split mode 1) / stacked halves (2); the selection becomes the new
    // halves and the given cells that could not be split.
    void splitElementsVertically(const std::vector<MutableCompositeElement*>& elements);
    void splitElementsHorizontally(const std::vector<MutableCompositeElement*>& elements);
    // Each leaf goes and its sibling takes the parent's place; the selection stays.
    void deleteLeafElements(const std::vector<MutableCompositeElement*>& elements);

private:
    void splitElements(const std::vector<MutableCompositeElement*>& elements, int mode);
    void splitElement(MutableCompositeElement* element, int mode, std::vector<MutableCompositeElement*>& result);
    void deleteLeafElement(MutableCompositeElement* element);
};

// The document's material mappings of the templates that fill cells, by incomplete path: made on
// first use from a model instance of the template and kept for the document's life. One per
// document; the document makes it.
class CompositeMConfigIDMappingCache : public fw::Object {
    FW_OBJECT(CompositeMConfigIDMappingCache, fw::Object)
public:
    CompositeMConfigIDMappingCache() = default;  // of no document: every mapping is empty
    explicit CompositeMConfigIDMappingCache(DocumentHandle* document) : _document(document) {}
    DocumentHandle* document() const { return _document; }
    // The cached mapping (not to be changed by the caller; an empty path has the empty one).
    fw::Dictionary* mconfigIDMappingForIncompletePath(const QString& incompletePath);
    // "mconfig_id_<name>" -> name, value, for every name that does not begin with ".".
    static fw::Ref<fw::Dictionary> mconfigIDMappingForProperties(const fw::Dictionary& properties);
    // The document's cache (null without a document, or before the document made it).
    static CompositeMConfigIDMappingCache* forDocument(DocumentHandle* document);

private:
    DocumentHandle* _document = nullptr;  // not retained
    QHash<QString, fw::Ref<fw::Dictionary>> _cache;
};
