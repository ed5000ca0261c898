// Composite fronts: cells, the split tree and its layout, and the composite string.

#include "Classes/Model/Composite.h"

#include "Classes/Model/Furniture.h"
#include "Classes/Model/FurnitureSeams.h"
#include "Classes/Model/ModelSeams.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <QtCore/QSet>

#include <cmath>
#include <cstring>
#include <unordered_map>

// The inspector edits a cell's values at "properties.<key>", as for the other plan objects.
static void setupCompositeElement(fw::Class& c)
{
    c.addProperty("properties", [](fw::Object* o) {
        return fw::Value(static_cast<CompositeElement*>(o)->properties());
    });
}
FW_DEFINE_CLASS_WITH(CompositeElement, fw::Object, fw::NotArchivable, setupCompositeElement)
FW_DEFINE_CLASS(MutableCompositeElement, CompositeElement, fw::NotArchivable)
FW_DEFINE_CLASS(CompositeHierarchy, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(MutableCompositeHierarchy, CompositeHierarchy, fw::NotArchivable)
FW_DEFINE_CLASS(Composite, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(CompositeMConfigIDMappingCache, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(SelectableComposite, Composite, fw::NotArchivable)
FW_DEFINE_CLASS(MutableComposite, SelectableComposite, fw::NotArchivable)
FW_DEFINE_CLASS(CompSplit, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(CompSplitHorizontally, CompSplit, fw::NotArchivable)
FW_DEFINE_CLASS(CompSplitVertically, CompSplit, fw::NotArchivable)

namespace {
// The blanks belong to both separators: cells are split at " # " and parts at " * ", while the
// hierarchy part uses a bare "#" inside its entries, so the two levels do not clash.
const QString kCellSeparator = QStringLiteral(" # ");
const QString kPartSeparator = QStringLiteral(" * ");

// Decides for writer and reader alike whether a value travels as escaped text or as a number. A
// new property that holds text must be listed here, or compositeElementString turns it into a
// float and resetWithCompositeString parses it as one. "mconfig_id_" is 11 characters long, so the
// size test asks for at least one character after the prefix.
bool isTextKey(const QString& key)
{
    return key == QLatin1String("unique") || key == QLatin1String("incompletePath") || key == QLatin1String("group") ||
           key == QLatin1String("mconfigEditorKey") || (key.size() >= 12 && key.startsWith(QLatin1String("mconfig_id_")));
}

// Characters that separate the parts of the string, and the escape character itself.
const char kEscaped[] = "%+=#*;,";

// Writes each reserved character as "%" and two upper-case hex digits, so "a+b" becomes "a%2Bb"
// and "%" itself becomes "%25". Without this, a "+" or "=" inside a name would split the cell at
// the wrong place when it is read.
QString escapeCompositeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // strchr also matches the terminating zero of kEscaped, hence the test for a code above 0.
        // The limit of 128 keeps other Unicode characters from being cut down to a char that
        // happens to match.
        if (c.unicode() > 0 && c.unicode() < 128 && std::strchr(kEscaped, char(c.unicode())))
            out += QLatin1Char('%') + QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Only the escapes the writer makes are read back; any other "%" stays as it is.
QString unescapeCompositeText(const QString& text)
{
    if (!text.contains(QLatin1Char('%')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape needs two characters after the "%", so text ending in "50%" is copied as it
        // stands.
        if (text[i] == QLatin1Char('%') && i + 2 < text.size()) {
            bool ok = false;
            const int code = text.mid(i + 1, 2).toInt(&ok, 16);
            // "%2B" gives 43, which is "+", and is decoded. "%41" gives 65, a letter that is not
            // in kEscaped, so its three characters stay in the text.
            if (ok && code > 0 && code < 128 && std::strchr(kEscaped, char(code))) {
                out += QChar(code);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Nine significant digits are enough to bring a float back unchanged. QString::number ignores the
// user's locale, so the decimal mark is a point and never the comma that separates the two numbers
// of a pair.
QString numberText(double v) { return QString::number(v, 'g', 9); }

// The form is "{0.25, 0.5}". Braces and comma are not escaped, because a cell is split at "+" and
// "=" and the text between them goes to readPointText whole.
QString pointText(double x, double y) { return QLatin1Char('{') + numberText(x) + QLatin1String(", ") + numberText(y) + QLatin1Char('}'); }

// "{x, y}" → the two numbers; text without two numbers reads as zero.
std::pair<double, double> readPointText(const QString& text)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('{')))
        t.remove(0, 1);
    if (t.endsWith(QLatin1Char('}')))
        t.chop(1);
    const QStringList parts = t.split(QLatin1Char(','));
    // "{1, 2, 3}" and an empty text both end here, with three parts and one part.
    if (parts.size() != 2)
        return {0, 0};
    bool okX = false, okY = false;
    const double x = parts[0].trimmed().toDouble(&okX), y = parts[1].trimmed().toDouble(&okY);
    if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y))
        return {0, 0};
    return {x, y};
}

// Moves the geometry out of the dictionary into the cell's own fields. A missing entry leaves the
// field as it was, and logMissing tells whether that deserves a log line: a new cell should have
// both, an update may leave them out.
void takeGeometry(fw::Dictionary& properties, fw::Point* pos, fw::Size* size, bool logMissing)
{
    const fw::Value p = properties.objectForKey("pos"), s = properties.objectForKey("size");
    if (!p.isNull())
        *pos = p.toPoint();
    else if (logMissing)
        fw::logf("%s - %@ == NULL", "-[CompositeElement initWithProperties:composite:document:]", "posWrap");
    if (!s.isNull())
        *size = s.toSize();
    else if (logMissing)
        fw::logf("%s - %@ == NULL", "-[CompositeElement initWithProperties:composite:document:]", "sizeWrap");
    // From here on the fields are the one place that holds the geometry. If the keys stayed,
    // compositeElementString would write "pos" and "size" twice, once from the dictionary with a
    // stale value.
    properties.removeObjectForKey("pos");
    properties.removeObjectForKey("size");
}
}  // namespace

// ---------------------------------------------------------------------------
// The document's material mappings of cell templates

CompositeMConfigIDMappingCache* CompositeMConfigIDMappingCache::forDocument(DocumentHandle* document)
{
    // A null document gives a null cache, which the constructor of CompositeElement answers with
    // an empty mapping.
    return document ? fw::Seam<IDocumentServices>::get().compositeMConfigIDMappingCache(document) : nullptr;
}

// Looks the path up and asks the template service on a miss. The dictionary returned belongs to
// the cache and is shared by the cells with the same path, so a caller that wants to change it
// must copy it first, as the constructor of CompositeElement does.
fw::Dictionary* CompositeMConfigIDMappingCache::mconfigIDMappingForIncompletePath(const QString& incompletePath)
{
    auto found = _cache.find(incompletePath);
    if (found != _cache.end())
        return found->get();
    // An instance is made once per path; its mapping is kept even when it is empty.
    fw::Ref<fw::Dictionary> mapping =
        incompletePath.isEmpty() || !_document
            ? fw::make<fw::Dictionary>()
            : fw::Seam<ICompositeTemplateMaterials>::get().mconfigIDMappingForIncompletePath(incompletePath, _document);
    // A null answer from the service is replaced by an empty mapping before it is stored, so
    // callers get a dictionary in each case and the service is not asked again for that path.
    if (!mapping)
        mapping = fw::make<fw::Dictionary>();
    return _cache.insert(incompletePath, mapping)->get();
}

// Collects a cell's own material choices under their bare names: "mconfig_id_front" with value v
// becomes "front" with value v. The result is a new dictionary, independent of the cache.
fw::Ref<fw::Dictionary> CompositeMConfigIDMappingCache::mconfigIDMappingForProperties(const fw::Dictionary& properties)
{
    auto mapping = fw::make<fw::Dictionary>();
    for (const QString& key : properties.allKeys()) {
        if (key.size() < 11 || !key.startsWith(QLatin1String("mconfig_id_")))
            continue;
        const QString name = key.mid(11);
        // Names that begin with a dot are left out of the mapping, though they remain in the
        // cell's properties and are written to the string like the others.
        if (name.startsWith(QLatin1Char('.')))
            continue;
        mapping->setObject(properties.objectForKey(key), name);
    }
    return mapping;
}

// ---------------------------------------------------------------------------
// Cells

CompositeElement::CompositeElement(const fw::Dictionary& properties, MutableComposite* composite, DocumentHandle* document)
    : _composite(composite), _document(document)
{
    if (!composite)
        fw::logf("%s - %@ == NULL", "-[CompositeElement initWithProperties:composite:document:]", "_composite");
    // A copy is taken because the lines below change the dictionary, and the caller's must stay as
    // it was.
    _properties = properties.copy();
    // A new cell starts with an empty editor key, whatever the given properties hold.
    _properties->setObject(fw::Value(QString(QLatin1String(""))), "mconfigEditorKey");
    // The composite hands out the number, so without a composite a cell that lacks a unique stays
    // without one.
    if (!_properties->containsKey("unique") && composite)
        _properties->setObject(fw::Value(composite->nextCompositeElementUnique()), "unique");
    takeGeometry(*_properties, &_pos, &_size, true);
    // The materials of the cell's template; once the front's materials were chosen, the cell's
    // own choices go over them (as a cell read again takes them), so that a front read anew
    // shows what was chosen.
    CompositeMConfigIDMappingCache* cache = CompositeMConfigIDMappingCache::forDocument(document);
    // The copy matters: the entries added below belong to this cell alone and would otherwise show
    // up in the other cells that share the cached mapping.
    _mconfigIDMapping = cache ? cache->mconfigIDMappingForIncompletePath(incompletePath())->copy() : fw::make<fw::Dictionary>();
    if (Furniture* f = furniture(); f && f->compositeMConfigMappingWasInitialized())
        _mconfigIDMapping->addEntriesFromDictionary(*CompositeMConfigIDMappingCache::mconfigIDMappingForProperties(*_properties));
}

// Scales the cell's relative rectangle into a content rectangle. With a content origin of 10 and a
// width of 200, a cell at x 0.25 with width 0.5 starts at 10 + 0.25 * 200 = 60 and is 100 wide.
fw::Rect CompositeElement::rectInContentRect(const fw::Rect& c) const
{
    return fw::Rect(c.origin.x + _pos.x * c.size.width, c.origin.y + _pos.y * c.size.height, _size.width * c.size.width,
                    _size.height * c.size.height);
}

QString CompositeElement::group() const
{
    const fw::Value g = _properties->objectForKey("group");
    if (g.isNull())
        fw::logf("%s - %@ == NULL", "-[CompositeElement group]", "result");
    return g.toString();
}

// The point is in the cell's own relative coordinates, and all four edges count as inside. On the
// line between two neighbours both therefore report a hit, and the caller's search order decides.
bool CompositeElement::hitByPt(fw::Point p) const
{
    return p.x >= _pos.x && p.y >= _pos.y && p.x <= _pos.x + _size.width && p.y <= _pos.y + _size.height;
}

// Null when the cell has no composite, so callers test the result before they ask for the material
// state.
Furniture* CompositeElement::furniture() const { return _composite ? _composite->furniture() : nullptr; }

// Writes the cell as "key=value" pairs joined by "+", with the geometry last since takeGeometry
// keeps it out of the dictionary. resetWithCompositeString reads the same form, so a change here
// needs its counterpart there.
QString CompositeElement::compositeElementString() const
{
    QStringList pairs;
    const QStringList keys = _properties->allKeys();
    pairs.reserve(keys.size() + 2);
    for (const QString& key : keys) {
        const fw::Value v = _properties->objectForKey(key);
        QString text;
        if (isTextKey(key)) {
            text = escapeCompositeText(v.toString());
        } else {
            // Values without a text key are written as floats: 3 goes out as an integer, 2.5 with
            // decimals. More precision than a float holds is not kept.
            const float f = v.toFloat();
            text = std::nearbyint(f) == f ? fw::format("%i", int(f)) : fw::format("%f", double(f));
        }
        pairs << escapeCompositeText(key) + QLatin1Char('=') + text;
    }
    pairs << QStringLiteral("pos=") + pointText(_pos.x, _pos.y);
    pairs << QStringLiteral("size=") + pointText(_size.width, _size.height);
    return pairs.join(QLatin1Char('+'));
}

// Puts new values over an existing cell without replacing the object, so pointers to it stay good.
// Geometry missing from the new values is left alone without a log line.
void MutableCompositeElement::applyLocalProperties(const fw::Dictionary& properties, bool overwriteUnique)
{
    // Read before the merge, which may bring in another unique. The hierarchy finds its nodes by
    // unique, so a cell that stays in the tree must keep its own.
    const QString oldUnique = unique();
    _properties->addEntriesFromDictionary(properties);
    takeGeometry(*_properties, &_pos, &_size, false);
    // The mapping is rebuilt from the merged properties, so this must come after they were added.
    // Unlike in the constructor, the template's mapping is not laid underneath.
    if (Furniture* f = furniture(); f && f->compositeMConfigMappingWasInitialized())
        _mconfigIDMapping = CompositeMConfigIDMappingCache::mconfigIDMappingForProperties(*_properties);
    if (!overwriteUnique)
        setUnique(oldUnique);
}

// ---------------------------------------------------------------------------
// The split tree. Walks use an explicit stack: a built tree is at most kMaxDepth deep, but a
// tree being edited may not be.

std::vector<CompositeHierarchy*> CompositeHierarchy::subHierarchies() const
{
    // Lists this node and all below it, each parent before its children and the first child's
    // branch before the second's. Other methods rely on this order: compositeHierarchyString must
    // name the root first, because the builder takes the first parent it reads as the root.
    std::vector<CompositeHierarchy*> out;
    std::vector<const CompositeHierarchy*> stack{this};
    while (!stack.empty()) {
        const CompositeHierarchy* n = stack.back();
        stack.pop_back();
        out.push_back(const_cast<CompositeHierarchy*>(n));
        // The second child is pushed first so that the first child comes off the stack first.
        if (n->_secondChild)
            stack.push_back(n->_secondChild.get());
        if (n->_firstChild)
            stack.push_back(n->_firstChild.get());
    }
    return out;
}

std::vector<MutableCompositeElement*> CompositeHierarchy::allElements() const
{
    std::vector<MutableCompositeElement*> out;
    for (CompositeHierarchy* n : subHierarchies())
        out.push_back(n->element());
    return out;
}

QStringList CompositeHierarchy::allUniques() const
{
    QStringList out;
    for (CompositeHierarchy* n : subHierarchies())
        out << n->unique();
    return out;
}

std::vector<MutableCompositeElement*> CompositeHierarchy::leaves() const
{
    std::vector<MutableCompositeElement*> out;
    for (CompositeHierarchy* n : subHierarchies())
        if (n->isLeaf())
            out.push_back(n->element());
    return out;
}

CompositeHierarchy* CompositeHierarchy::subHierarchyByUnique(const QString& u) const
{
    for (CompositeHierarchy* n : subHierarchies())
        if (n->unique() == u)
            return n;
    return nullptr;
}

CompositeHierarchy* CompositeHierarchy::parentByChildUnique(const QString& u) const
{
    // The root has no parent, so asking for its unique gives null, just as an unknown unique does.
    for (CompositeHierarchy* n : subHierarchies())
        if ((n->_firstChild && n->_firstChild->unique() == u) || (n->_secondChild && n->_secondChild->unique() == u))
            return n;
    return nullptr;
}

int CompositeHierarchy::hierarchyLevelByChildUnique(const QString& u) const
{
    // Keeps its own stack because subHierarchies does not report depth. The starting node is level
    // 0 and its children are level 1.
    std::vector<std::pair<const CompositeHierarchy*, int>> stack{{this, 0}};
    while (!stack.empty()) {
        const auto [n, level] = stack.back();
        stack.pop_back();
        if (n->unique() == u)
            return level;
        if (n->_secondChild)
            stack.push_back({n->_secondChild.get(), level + 1});
        if (n->_firstChild)
            stack.push_back({n->_firstChild.get(), level + 1});
    }
    fw::logf("%s - %@ == NULL ( %@ )", "-[CompositeHierarchy hierarchyLevelByChildUnique:]", "wrap", u);
    // Not found also gives 0, the level of the starting node, so the log line is the one sign that
    // tells the two apart.
    return 0;
}

bool CompositeHierarchy::containsCompositeElementInstance(const CompositeElement* e) const
{
    // Compares addresses, not uniques: another cell object with the same unique does not count.
    for (CompositeHierarchy* n : subHierarchies())
        if (n->element() == e)
            return true;
    return false;
}

MutableCompositeElement* CompositeHierarchy::leafAtPt(fw::Point p) const
{
    // Split cells are passed over because they cover the same area as their children. On a shared
    // edge the first leaf in walk order wins: with cells from 0 to 0.5 and from 0.5 to 1, a point
    // at 0.5 goes to the first child.
    for (CompositeHierarchy* n : subHierarchies())
        if (n->isLeaf() && n->element() && n->element()->hitByPt(p))
            return n->element();
    return nullptr;
}

MutableCompositeElement* CompositeHierarchy::leafByUnique(const QString& u) const
{
    for (CompositeHierarchy* n : subHierarchies())
        if (n->isLeaf() && n->unique() == u)
            return n->element();
    return nullptr;
}

// Writes one entry per split, "parent#first,second", joined by ";". If 1 is split into 2 and 3,
// and 3 into 4 and 5, the result is "1#2,3;3#4,5". A single unsplit cell gives an empty string,
// which the builder accepts when there is exactly one cell.
QString CompositeHierarchy::compositeHierarchyString() const
{
    QStringList entries;
    for (CompositeHierarchy* n : subHierarchies())
        if (n->_firstChild && n->_secondChild)
            entries << n->unique() + QLatin1Char('#') + n->_firstChild->unique() + QLatin1Char(',') + n->_secondChild->unique();
    return entries.join(QLatin1Char(';'));
}

void MutableCompositeHierarchy::setFirstChild(MutableCompositeHierarchy* first, MutableCompositeHierarchy* second)
{
    static const char* const function = "-[MutableCompositeHierarchy setFirstChild:secondChild:]";
    // These checks report and do not stop: the children are set below in each case. The builder
    // therefore tests its entries before it calls this method.
    if (!first)
        fw::logf("%s - %@ == NULL", function, "pFirstChild");
    if (!second)
        fw::logf("%s - %@ == NULL", function, "pSecondChild");
    if (first == this || second == this)
        fw::logf("%s - %@", function, "attempt to insert item into itself");
    if (first && first == second)
        fw::logf("%s - %@", function, "attempt to insert twice");
    if ((first && first->unique().isEmpty()) || (second && second->unique().isEmpty()))
        fw::logf("%s - %@", function, "zero length unique");
    _firstChild = fw::Ref<MutableCompositeHierarchy>(first);
    _secondChild = fw::Ref<MutableCompositeHierarchy>(second);
}

void MutableCompositeHierarchy::clearChildren()
{
    _firstChild = nullptr;
    _secondChild = nullptr;
}

// Fits the subtree into R and keeps the proportions of each split. The shares come from the old
// rectangles, so each level reads its children's sizes before it descends and changes them.
void MutableCompositeHierarchy::setRect_Recursively(const fw::Rect& R)
{
    if (_firstChild && _secondChild && _element) {
        const fw::Rect P = _element->rect();
        const int mode = _element->splitMode();
        const fw::Rect F = _firstChild->element()->rect();
        // Mode 2 stacks the children. With an old parent height of 0.8 and a first child of 0.2, r
        // is 0.25; a new height of 0.4 at y 0.1 gives the first child 0.1 at y 0.1 and the second
        // 0.3 at y 0.2. The second takes the remainder, not its own old share, so the two fill R.
        if (mode == 2) {
            // A parent without height has no proportion to keep, and the children then get half
            // each.
            const float r = P.size.height != 0 ? float(F.size.height / P.size.height) : 0.5f;
            const double h = double(r) * R.size.height;
            _firstChild->setRect_Recursively(fw::Rect(R.origin.x, R.origin.y, R.size.width, h));
            _secondChild->setRect_Recursively(fw::Rect(R.origin.x, R.origin.y + h, R.size.width, (1.0 - r) * R.size.height));
        } else if (mode == 1) {
            // Mode 1 does the same side by side, with widths in place of heights.
            const float r = P.size.width != 0 ? float(F.size.width / P.size.width) : 0.5f;
            const double w = double(r) * R.size.width;
            _firstChild->setRect_Recursively(fw::Rect(R.origin.x, R.origin.y, w, R.size.height));
            _secondChild->setRect_Recursively(fw::Rect(R.origin.x + w, R.origin.y, (1.0 - r) * R.size.width, R.size.height));
        } else {
            // With another mode the children keep their old rectangles, while this cell still
            // receives R below.
            fw::logf("%s - unhandled case : %i", "-[MutableCompositeHierarchy setRect_Recursively:]", mode);
        }
    }
    if (_element)
        _element->setRect(R);
}

// ---------------------------------------------------------------------------
// Building the tree

CompositeHierarchyBuilder::CompositeHierarchyBuilder(const QString& hierarchy,
                                                     const std::vector<fw::Ref<MutableCompositeElement>>& elements)
{
    static const char* const function = "-[CompositeHierarchyBuilder initWithHierarchyString:allCompositeElements:]";
    // No hierarchy text means no splits, which fits exactly one cell. With none or several, no
    // root is set.
    if (hierarchy.isEmpty()) {
        if (elements.size() == 1)
            _root = fw::make<MutableCompositeHierarchy>(elements.front().get());
        else
            fw::logf("%s - %@ : %i", function, "elem count requires hierarchy", int(elements.size()));
        return;
    }
    std::unordered_map<QString, fw::Ref<MutableCompositeHierarchy>> nodes;
    // The nodes are made before any entry is read, so an entry may name cells in whatever order
    // they came. Of two cells with the same unique, the later one takes the node.
    for (const auto& e : elements)
        nodes[e->unique()] = fw::make<MutableCompositeHierarchy>(e.get());
    auto node = [&](const QString& u) -> MutableCompositeHierarchy* {
        const auto it = nodes.find(u);
        return it == nodes.end() ? nullptr : it->second.get();
    };
    // Takes every link apart: the nodes hold their children, so links left in place between
    // dropped nodes would keep each other alive.
    auto dropAll = [&] {
        for (auto& [u, n] : nodes)
            n->clearChildren();
    };

    QString firstParent;
    bool haveFirstParent = false;
    QSet<MutableCompositeHierarchy*> hasChildren;
    QHash<MutableCompositeHierarchy*, MutableCompositeHierarchy*> parentOf;
    for (const QString& entry : hierarchy.split(QLatin1Char(';'))) {
        const QStringList parts = entry.split(QLatin1Char('#'));
        if (parts.size() != 2) {
            fw::logf("%s - %@ : %@", function, "invalid entry component count", entry);
            // A malformed entry is skipped and the rest are still used, whereas an entry that
            // breaks the tree shape further down ends the whole build.
            continue;
        }
        // The name is kept before the node is looked up. If the first entry names an unknown
        // parent, the build later stops for want of a root instead of picking another one.
        if (!haveFirstParent) {
            firstParent = parts[0];
            haveFirstParent = true;
        }
        MutableCompositeHierarchy* parent = node(parts[0]);
        if (!parent) {
            fw::logf("%s - %@ : %@", function, "no parent found", parts[0]);
            continue;
        }
        const QStringList children = parts[1].split(QLatin1Char(','));
        if (children.size() != 2) {
            fw::logf("%s - %@ : %@, %i", function, "invalid component count", parts[1], int(children.size()));
            continue;
        }
        MutableCompositeHierarchy* first = node(children[0]);
        MutableCompositeHierarchy* second = node(children[1]);
        if (!first || !second) {
            fw::logf("%s - %@ == NULL", function, !first ? "firstChild" : "secondChild");
            continue;
        }
        // A node split twice, a child with two parents or a node inside itself is no tree.
        if (first == second || first == parent || second == parent || hasChildren.contains(parent) ||
            parentOf.contains(first) || parentOf.contains(second)) {
            fw::logf("%s - %@ : %@", function, "refused: a node with two parents or two splits", entry);
            dropAll();
            return;
        }
        // The bookkeeping follows the link, so skipped entries do not count as a split or a parent
        // in the test above.
        parent->setFirstChild(first, second);
        hasChildren.insert(parent);
        parentOf.insert(first, parent);
        parentOf.insert(second, parent);
    }
    if (!haveFirstParent) {
        fw::logf("%s - %@ == NULL", function, "firstParentUnique");
        dropAll();
        return;
    }
    MutableCompositeHierarchy* root = node(firstParent);
    if (!root) {
        fw::logf("%s - %@ == NULL", function, "_rootHierarchy");
        dropAll();
        return;
    }
    // Every node has at most one parent: going up from the root ends at a top node, or comes
    // back to the root on a cycle.
    qsizetype steps = 0;
    for (MutableCompositeHierarchy* up = parentOf.value(root); up; up = parentOf.value(up)) {
        // The step count catches a ring above the root that does not pass through it. With
        // "1#4,5;2#1,3;3#2,6" the walk from 1 goes 2, 3, 2, 3 and never meets 1 again; it stops
        // once it has taken more steps than there are children with a parent.
        if (up == root || ++steps > parentOf.size()) {
            fw::logf("%s - %@ : %@", function, "refused: the hierarchy is a cycle", firstParent);
            dropAll();
            return;
        }
    }
    // Depth check and the nodes that the root reaches.
    QSet<MutableCompositeHierarchy*> reached;
    std::vector<std::pair<MutableCompositeHierarchy*, int>> stack{{root, 0}};
    while (!stack.empty()) {
        const auto [n, depth] = stack.back();
        stack.pop_back();
        // The root has depth 0, and a node at exactly kMaxDepth is still accepted.
        if (depth > kMaxDepth) {
            fw::logf("%s - %@ : %i", function, "refused: hierarchy deeper than", kMaxDepth);
            dropAll();
            return;
        }
        reached.insert(n);
        if (n->firstChild())
            stack.push_back({n->firstChild(), depth + 1});
        if (n->secondChild())
            stack.push_back({n->secondChild(), depth + 1});
    }
    // The first parent named need not be the top node. Whatever lies above or beside it is
    // unlinked here, and those cells do not become part of the tree.
    for (auto& [u, n] : nodes)
        if (!reached.contains(n.get()))
            n->clearChildren();  // unreached nodes (a cycle among them too) are dropped
    _root = fw::Ref<MutableCompositeHierarchy>(root);
}

// ---------------------------------------------------------------------------
// Composite

namespace {
void takeTreeApart(MutableCompositeHierarchy* root)
{
    if (!root)
        return;
    // Released node by node: a deep tree must not be freed by a deep chain of destructors.
    std::vector<fw::Ref<MutableCompositeHierarchy>> stack{fw::Ref<MutableCompositeHierarchy>(root)};
    while (!stack.empty()) {
        // This reference keeps the node alive after the pop, while its children are put on the
        // stack and its links are cleared.
        fw::Ref<MutableCompositeHierarchy> n = stack.back();
        stack.pop_back();
        if (n->firstChild())
            stack.emplace_back(n->firstChild());
        if (n->secondChild())
            stack.emplace_back(n->secondChild());
        // By now the stack holds the children, so clearing the links does not free them, and each
        // node is let go with no subtree hanging from it.
        n->clearChildren();
    }
}
}  // namespace

Composite::~Composite() { takeTreeApart(_rootHierarchy.get()); }

void Composite::setRoot(fw::Ref<MutableCompositeHierarchy> root)
{
    // The old tree is taken apart before it is released. Setting the same root again must skip
    // this, or the tree to be kept would lose all its links.
    if (_rootHierarchy && _rootHierarchy != root)
        takeTreeApart(_rootHierarchy.get());
    _rootHierarchy = std::move(root);
}

// Counts up from the highest number seen so far: after reading cells 3 and 7 the next unique is
// "8".
QString Composite::nextCompositeElementUnique() { return fw::format("%i", ++_maxCEUnique); }

bool Composite::containsCompositeElementInstance(const CompositeElement* e) const
{
    if (!_rootHierarchy) {
        fw::logf("%s - %@ == NULL", "-[Composite containsCompositeElementInstance:]", "_rootHierarchy");
        return false;
    }
    return _rootHierarchy->containsCompositeElementInstance(e);
}

int Composite::hierarchyLevelByUnique(const QString& u) const
{
    // Without a tree the level is 0, the same as for the root.
    return _rootHierarchy ? _rootHierarchy->hierarchyLevelByChildUnique(u) : 0;
}

MutableCompositeElement* Composite::leafAtPt(fw::Point p) const
{
    if (!_rootHierarchy) {
        fw::logf("%s - %@ == NULL", "-[Composite leafAtPt:]", "_rootHierarchy");
        return nullptr;
    }
    return _rootHierarchy->leafAtPt(p);
}

MutableCompositeElement* Composite::leafByUnique(const QString& u) const
{
    if (!_rootHierarchy) {
        fw::logf("%s - %@ == NULL", "-[Composite leafByUnique:]", "_rootHierarchy");
        return nullptr;
    }
    return _rootHierarchy->leafByUnique(u);
}

std::vector<MutableCompositeElement*> Composite::leaves() const
{
    if (!_rootHierarchy) {
        fw::logf("%s - %@ == NULL", "-[Composite leaves]", "_rootHierarchy");
        return {};
    }
    return _rootHierarchy->leaves();
}

std::vector<CompositeHierarchy*> Composite::allHierarchies() const
{
    return _rootHierarchy ? _rootHierarchy->subHierarchies() : std::vector<CompositeHierarchy*>();
}

// Joins four parts with " * ": type, cells, selected uniques and hierarchy. All separators are
// written even without a tree, because the reader refuses a string that does not split into four.
QString SelectableComposite::compositeString() const
{
    QStringList cells;
    if (_rootHierarchy)
        for (MutableCompositeElement* e : _rootHierarchy->allElements())
            cells << e->compositeElementString();
    return QStringLiteral("type=") + escapeCompositeText(_compositeType) + kPartSeparator + cells.join(kCellSeparator) +
           kPartSeparator + _selectedUniques.join(QLatin1Char(';')) + kPartSeparator +
           (_rootHierarchy ? _rootHierarchy->compositeHierarchyString() : QString());
}

// Rebuilds the tree from a string in the form compositeString writes, and reuses the cell objects
// whose uniques appear again, so code that holds such a cell still points at a live one.
void MutableComposite::resetWithCompositeString(const QString& string)
{
    static const char* const function = "-[MutableComposite resetWithCompositeString:]";
    // These references must be taken before setRoot(nullptr) below, since the old tree may be all
    // that keeps its cells alive.
    std::unordered_map<QString, fw::Ref<MutableCompositeElement>> old;
    if (_rootHierarchy)
        for (MutableCompositeElement* e : _rootHierarchy->allElements())
            old[e->unique()] = fw::Ref<MutableCompositeElement>(e);
    setRoot(nullptr);

    const QStringList parts = string.split(kPartSeparator);
    if (parts.size() != 4) {
        fw::logf("%s - %@ : %@", function, "invalid component count", string.left(200));
        // The old tree is already gone here, so a string with the wrong number of parts leaves the
        // composite without cells, while its type and selection stay as they were.
        return;
    }
    const QStringList typeParts = parts[0].split(QLatin1Char('='));
    if (typeParts.size() == 2)
        _compositeType = unescapeCompositeText(typeParts[1]);
    else
        fw::logf("%s - %@ : %@", function, "invalid component count", parts[0]);

    std::vector<fw::Ref<MutableCompositeElement>> elements;
    QSet<QString> seen;
    // Splitting an empty string yields one empty cell rather than none, so an empty part is tested
    // first.
    if (!parts[1].isEmpty())
        for (const QString& cell : parts[1].split(kCellSeparator)) {
            auto properties = fw::make<fw::Dictionary>();
            for (const QString& pair : cell.split(QLatin1Char('+'))) {
                const QStringList kv = pair.split(QLatin1Char('='));
                // Splitting at "=" works because the writer escapes that sign in keys and text
                // values. A pair that does not fit is logged and left out, and the cell keeps its
                // other pairs.
                if (kv.size() != 2) {
                    fw::logf("%s - %@ : %@", "mcParseProperty", "invalid component count", pair);
                    fw::logf("%s - %@ : %@", function, "couldn't parse", pair);
                    continue;
                }
                const QString key = unescapeCompositeText(kv[0]);
                if (key == QLatin1String("pos")) {
                    const auto [x, y] = readPointText(kv[1]);
                    properties->setObject(fw::Point(x, y), key);
                } else if (key == QLatin1String("size")) {
                    const auto [w, h] = readPointText(kv[1]);
                    properties->setObject(fw::Size(w, h), key);
                } else if (isTextKey(key)) {
                    properties->setObject(fw::Value(unescapeCompositeText(kv[1])), key);
                } else {
                    bool ok = false;
                    const float f = kv[1].toFloat(&ok);
                    // Text that is no number, or not a finite one, is stored as 0 so that the key
                    // still exists.
                    properties->setObject(fw::Value(ok && std::isfinite(f) ? f : 0.0f), key);
                }
            }
            const QString unique = properties->objectForKey("unique").toString();
            if (unique.isEmpty()) {
                fw::logf("%s - %@ == NULL", function, "unique");
                // The constructor would give such a cell a fresh number, but no entry of the
                // hierarchy part could refer to it, so it is skipped.
                continue;
            }
            // Uniques name the nodes of the hierarchy part and must not hold its separators.
            if (unique.contains(QLatin1Char(';')) || unique.contains(QLatin1Char('#')) || unique.contains(QLatin1Char(','))) {
                fw::logf("%s - %@ : %@", function, "refused unique", unique);
                continue;
            }
            fw::Ref<MutableCompositeElement> element;
            // An old cell is reused once. If the string repeats a unique, the second one gets a
            // new object; otherwise its values would overwrite the first through the shared cell.
            if (const auto it = old.find(unique); it != old.end() && !seen.contains(unique)) {
                element = it->second;
                element->applyLocalProperties(*properties, false);
            } else {
                element = fw::make<MutableCompositeElement>(*properties, this, _document);
            }
            seen.insert(unique);
            bool ok = false;
            const int n = unique.toInt(&ok);
            // Raises the counter behind nextCompositeElementUnique so that new cells do not repeat
            // a number that was read. It is never lowered here, and uniques that are not numbers
            // leave it alone.
            if (ok)
                _maxCEUnique = std::max(_maxCEUnique, n);
            elements.push_back(element);
        }

    // Runs after all cells are read, since the builder looks up each name of the hierarchy part
    // among them.
    CompositeHierarchyBuilder builder(parts[3], elements);
    setRoot(builder.getRootHierarchy());

    QStringList selected;
    for (const QString& u : parts[2].split(QLatin1Char(';')))
        if (!u.isEmpty())
            selected << u;
    // Set last, when the new tree is already in place.
    setSelectedElementUniques(selected);
}
