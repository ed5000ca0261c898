#pragma once
// A composite front (kitchen units, wardrobes): a tree of two-way splits of the unit square
// into cells, each cell with its own properties (the template that fills it, its materials and
// parameters). The whole front is kept as one text, the composite string:
//   "type=<type> * <cell> # <cell> … * <selected;…> * <parent#first,second;…>"
// where a cell is "key=value+key=value…" with its "pos" and "size". Reading refuses texts
// whose hierarchy would give a node two parents, a cycle or an absurd depth; text values that
// hold a separator are written escaped so that reading gives back the same front.

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

class Furniture;
class MyDocument;
class MutableComposite;

class CompositeElement : public fw::Object {
    FW_OBJECT(CompositeElement, fw::Object)
public:
    CompositeElement() = default;
    CompositeElement(const fw::Dictionary& properties, MutableComposite* composite, MyDocument* document);

    MutableComposite* composite() const { return _composite; }
    MyDocument* document() const { return _document; }
    fw::Dictionary* properties() const { return _properties.get(); }
    fw::Dictionary* mconfigIDMapping() const { return _mconfigIDMapping.get(); }
    fw::Point pos() const { return _pos; }
    fw::Size size() const { return _size; }
    fw::Rect rect() const { return fw::Rect(_pos, _size); }
    fw::Rect rectInContentRect(const fw::Rect& content) const;
    QString unique() const { return _properties->objectForKey("unique").toString(); }
    QString group() const;
    QString incompletePath() const { return _properties->objectForKey("incompletePath").toString(); }
    int splitMode() const { return int(_properties->objectForKey("splitMode").toDouble()); }
    bool hitByPt(fw::Point p) const;
    Furniture* furniture() const;
    QString compositeElementString() const;

protected:
    MutableComposite* _composite = nullptr;  // not retained
    MyDocument* _document = nullptr;         // not retained
    fw::Ref<fw::Dictionary> _properties = fw::make<fw::Dictionary>();
    fw::Ref<fw::Dictionary> _mconfigIDMapping = fw::make<fw::Dictionary>();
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

protected:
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
    Composite(Furniture* furniture, MyDocument* document) : _furniture(furniture), _document(document) {}
    ~Composite() override;

    Furniture* furniture() const { return _furniture; }
    MyDocument* document() const { return _document; }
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

protected:
    void setRoot(fw::Ref<MutableCompositeHierarchy> root);

    Furniture* _furniture = nullptr;  // not retained
    MyDocument* _document = nullptr;  // not retained
    QString _compositeType;
    fw::Ref<MutableCompositeHierarchy> _rootHierarchy;
    int _maxCEUnique = 0;
};

class SelectableComposite : public Composite {
    FW_OBJECT(SelectableComposite, Composite)
public:
    using Composite::Composite;
    SelectableComposite() = default;
    QStringList selectedElementUniques() const { return _selectedUniques; }
    void setSelectedElementUniques(const QStringList& uniques);
    QString compositeString() const;

protected:
    QStringList _selectedUniques;
};

class MutableComposite : public SelectableComposite {
    FW_OBJECT(MutableComposite, SelectableComposite)
public:
    using SelectableComposite::SelectableComposite;
    MutableComposite() = default;
    void resetWithCompositeString(const QString& string);
};

// The material mapping of a cell's properties: "mconfig_id_<name>" → name, value.
fw::Ref<fw::Dictionary> compositeMConfigIDMappingForProperties(const fw::Dictionary& properties);
