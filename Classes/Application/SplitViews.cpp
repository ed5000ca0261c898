/*
 * Lays out the panes of the document window and remembers their sizes from one document to the
 * next. Loading turns a stored text, or a default, into a DelSplitViewDesc and applies it; closing
 * measures the live panes and writes the text back. In between, ensureContainer_isInMode moves
 * containers through their entries, resortSubviews restores the pane order, and SplitViewDelegate
 * limits divider drags and shares out size changes. documentDidLoad has to come before such moves,
 * because it creates the entries that documentWillClose drops.
 */
#include "Classes/Application/SplitViews.h"

#include "Classes/Application/GUILayout.h"
#include "Classes/Application/GUIPrefs.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/Separation.h"
#include "Classes/Application/Switch.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/ScrollView.h"

#include <cmath>

// The class names are data here: className() goes into the defaults key and the stored text, and
// ThinSplitView compares against "ThickSplitView". Renaming a class orphans saved layouts and
// breaks those lookups.
FW_DEFINE_CLASS(DelSplitView, fw::SplitView, fw::NotArchivable)
FW_DEFINE_CLASS(ThickSplitView, DelSplitView, fw::NotArchivable)
FW_DEFINE_CLASS(ThinSplitView, DelSplitView, fw::NotArchivable)

QString svName(const fw::View* view)
{
    // No view gives an empty name, so callers can compare the result without a null test of their
    // own.
    if (!view)
        return {};
    // A placeholder supplies the name itself, so it can be found and laid out under a container's
    // name. The test must precede className(), which would give the placeholder's own class.
    if (auto* placeholder = dynamic_cast<const ContainerTemplate*>(view))
        return placeholder->svName();
    return view->className();
}

// ---------------------------------------------------------------------------
// Descriptions

DelSubviewDesc DelSubviewDesc::fixed_isVertical(const fw::View* view, bool vertical)
{
    // Panes side by side are measured by width, stacked ones by height. The cast drops the
    // fraction: 299.6 is stored as 299.
    const fw::Size s = view->frame().size;
    return fixed_pixels(svName(view), int(vertical ? s.width : s.height));
}

QString DelSubviewDesc::formatString() const
{
    // Must stay readable for descWithFormatString: a fixed part gives GLContainer>fix@400, a
    // flexible one FVScrollView>flexible. A name may therefore contain neither ";" nor ">".
    return flexible ? fw::format("%@>flexible", name) : fw::format("%@>fix@%i", name, pixels);
}

// Reads "FVScrollView>flexible;GLContainer>fix@400;" as a flexible part and a fixed one of 400
// pixels. A malformed piece is logged and left out, so the result can have fewer parts than the
// text; applyToSplitView then rejects it by its count.
DelSplitViewDesc DelSplitViewDesc::descWithFormatString(const QString& text)
{
    static const char* const function = "+[DelSplitViewDesc descWithFormatString:]";
    DelSplitViewDesc desc;
    const QStringList pieces = text.split(QLatin1Char(';'));
    // What follows the last ";" is no part: every part ends with one.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const QStringList nameAndKind = pieces[i].split(QLatin1Char('>'));
        if (nameAndKind.size() != 2) {
            fw::logf("%s - %@ : %@, %@", function, "unsupported format", pieces[i], text);
            continue;
        }
        const QStringList kind = nameAndKind[1].split(QLatin1Char('@'));
        // Only the number of "@" pieces decides the kind; the words "fix" and "flexible" are not
        // checked. A size that is no number becomes 0, which applyToSplitView raises to the
        // minimum.
        if (kind.size() == 2)
            desc.addFixedPart_pixels(nameAndKind[0], kind[1].trimmed().toInt());
        else if (kind.size() == 1)
            desc.addFlexiblePart(nameAndKind[0]);
        else
            fw::logf("%s - %@ : %@, %@", function, "unsupported format", pieces[i], text);
    }
    return desc;
}

// Asks the split view about each pane in turn. A pane it has no answer for still gets a part,
// fixed at 0 pixels, because applyToSplitView needs exactly as many parts as there are panes.
DelSplitViewDesc DelSplitViewDesc::descWithDelSplitView(DelSplitView* splitView)
{
    DelSplitViewDesc desc;
    for (const auto& sub : splitView->subviews()) {
        const QString name = svName(sub.get());
        const std::optional<DelSubviewDesc> part = splitView->doGetSubviewDescForSVName(name);
        if (part && part->flexible)
            desc.addFlexiblePart(name);
        else
            desc.addFixedPart_pixels(name, part ? part->pixels : 0);
    }
    return desc;
}

QString DelSplitViewDesc::formatString() const
{
    QString text;
    for (const DelSubviewDesc& part : _parts)
        text += fw::format("%@;", part.formatString());
    return text;
}

// The first part with the view's name wins. The pointer leads into this description and must not
// outlive it.
const DelSubviewDesc* DelSplitViewDesc::_partForSubview(const fw::View* view) const
{
    const QString name = svName(view);
    for (const DelSubviewDesc& part : _parts)
        if (part.name == name)
            return &part;
    fw::logf("%s - %@ : %@", "-[DelSplitViewDesc _partForSubview:]", "no part for view", name);
    return nullptr;
}

// Fixed parts get their pixels, flexible ones share the rest equally. With a width of 1200,
// dividers of 1 and parts 300, flexible, 300, the available length is 1198, the flexible pane gets
// 598, and the panes start at 0, 301 and 900.
void DelSplitViewDesc::applyToSplitView(DelSplitView* splitView) const
{
    static const char* const function = "-[DelSplitViewDesc applyToSplitView:]";
    const auto& subviews = splitView->subviews();
    const size_t n = subviews.size();
    // A layout for another number of panes is not applied even in part; the split view arranges
    // the panes it has from their current frames.
    if (_parts.size() != n) {
        fw::logf("%s - %@ : %@", function, "invalid", formatString());
        splitView->adjustSubviews();
        return;
    }
    if (n == 0)
        return;
    const bool vertical = splitView->isVertical();
    const fw::Rect b = splitView->bounds();
    const float total = float(vertical ? b.size.width : b.size.height);
    const float available = total - float(n - 1) * float(splitView->dividerThickness());
    const float minimum = float(splitView->doGetMinElemSize());
    std::vector<float> lengths(n, 0.0f);
    std::vector<bool> flexible(n, false);
    float fixedSum = 0;
    size_t fixedCount = 0;
    for (size_t i = 0; i < n; ++i) {
        const DelSubviewDesc* part = nullptr;
        const QString name = svName(subviews[i].get());
        // Parts are matched by name, not by position, so the order in the text need not be the
        // order on screen.
        for (const DelSubviewDesc& p : _parts)
            if (p.name == name) {
                part = &p;
                break;
            }
        if (!part) {
            fw::logf("%s - %@ : %@", function, "no part found", name);
            continue;
        }
        if (part->flexible) {
            flexible[i] = true;
        } else {
            // The minimum applies to stored sizes too, so a pane saved with 0 pixels comes back
            // visible.
            lengths[i] = std::max(float(part->pixels), minimum);
            fixedSum += lengths[i];
            ++fixedCount;
        }
    }
    if (fixedCount < n) {
        // The test above keeps this from dividing by zero when all panes are fixed.
        const float share = (available - fixedSum) / float(n - fixedCount);
        for (size_t i = 0; i < n; ++i)
            if (flexible[i])
                lengths[i] = share;
    }
    double position = 0;
    for (size_t i = 0; i < n; ++i) {
        const double length = lengths[i];
        subviews[i]->setFrame(vertical ? fw::Rect(position, b.origin.y, length, b.size.height)
                                       : fw::Rect(b.origin.x, position, b.size.width, length));
        position += length + splitView->dividerThickness();
    }
    splitView->adjustSubviews();
}

// ---------------------------------------------------------------------------
// DelSplitView

DelSplitView::~DelSplitView()
{
    // Fallback for a split view destroyed while it still has entries: their separate windows are
    // closed, but the layout is not stored, since that happens in documentWillClose.
    if (!_entries.empty()) {
        fw::logf("%s - %@ != NULL ( %@ )", "-[DelSplitView dealloc]", "_entries", "should be shut down in documentWillClose");
        for (auto& e : _entries)
            e->shutdown();
        _entries.clear();
    }
}

// Creates fresh entries, then restores the layout. The subviews must be in place before this call,
// because their number is part of the key and is compared with the number of parts.
void DelSplitView::documentDidLoad(MyDocument* document)
{
    static const char* const function = "-[DelSplitView documentDidLoad:]";
    _document = document;
    // A repeated load first shuts down the entries of the earlier one, so none of their windows
    // stays open without an entry.
    for (auto& e : _entries)
        e->shutdown();
    _entries.clear();
    for (int i = 0; i < EntryCount; ++i)
        _entries.push_back(fw::make<DelSplitViewEntry>());
    const fw::Value stored = fw::UserDefaults::standardUserDefaults().objectForKey(dfGetUnique());
    std::optional<DelSplitViewDesc> desc;
    if (!stored.isNull()) {
        // A stored value of another type is not replaced by the default: the panes keep their
        // frames, and the entries already exist, so moving containers works all the same.
        if (!stored.isString()) {
            fw::logf("%s - %@ : %@", function, "can't parse stored desc", className());
            return;
        }
        desc = DelSplitViewDesc::descWithFormatString(stored.toString());
    } else {
        desc = doGetDefaultSplitViewDesc();
        if (!desc) {
            fw::logf("%s - %@ : %@", function, "no default desc", className());
            return;
        }
    }
    dfApplySplitViewDesc(*desc);
}

// Writes the layout before the entries go, so the text describes the panes as the user left them.
// Afterwards entryAtIndex gives null for every number until the next load.
void DelSplitView::documentWillClose()
{
    storeDescInUserDefaults();
    for (auto& e : _entries)
        e->shutdown();
    _entries.clear();
}

static void logSplitViewOverwrite(const char* function, const fw::Object* o)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", function, o->className());
}

fw::View* DelSplitView::doGetContainer(int)
{
    logSplitViewOverwrite("-[DelSplitView doGetContainer:]", this);
    return nullptr;
}

void DelSplitView::resortSubviews() { logSplitViewOverwrite("-[DelSplitView resortSubviews]", this); }

fw::View* DelSplitView::doGetGrowingView()
{
    fw::logf("%s - unimplemented! ('%@')", "-[DelSplitView doGetGrowingView]", className());
    return nullptr;
}

// The fallback of 1 keeps the divider limits and fixed lengths above zero in a subclass that sets
// no minimum of its own.
double DelSplitView::doGetMinElemSize()
{
    fw::logf("%s - unimplemented! ('%@')", "-[DelSplitView doGetMinElemSize]", className());
    return 1.0;
}

std::optional<DelSplitViewDesc> DelSplitView::doGetDefaultSplitViewDesc()
{
    logSplitViewOverwrite("-[DelSplitView doGetDefaultSplitViewDesc]", this);
    return std::nullopt;
}

std::optional<DelSubviewDesc> DelSplitView::doGetSubviewDescForSVName(const QString&)
{
    logSplitViewOverwrite("-[DelSplitView doGetSubviewDescForSVName:]", this);
    return std::nullopt;
}

// The number of panes is in the key, as in SVFrames_ThinSplitView_3, so arrangements with two and
// three panes are remembered separately and do not overwrite each other.
QString DelSplitView::dfGetUnique() const
{
    return fw::format("SVFrames_%@_%i", className(), qint64(subviews().size()));
}

QString DelSplitView::dfMakeDescription()
{
    return DelSplitViewDesc::descWithDelSplitView(this).formatString();
}

void DelSplitView::storeDescInUserDefaults()
{
    const QString unique = dfGetUnique();
    const QString desc = dfMakeDescription();
    fw::UserDefaults::standardUserDefaults().setObject(fw::Value(desc), unique);
}

// Accepts 1 up to the number of panes; that upper end gives the last pane. Index 0 has nothing
// before it and gives null, which constrainMinCoordinate reads as an edge at 0.
fw::View* DelSplitView::subviewLeftOf(qint64 index) const
{
    if (index <= 0 || index > qint64(subviews().size()))
        return nullptr;
    return subviews()[size_t(index - 1)].get();
}

// Accepts -1, which gives the first pane. The last pane's index gives null, as nothing follows it.
fw::View* DelSplitView::subviewRightOf(qint64 index) const
{
    if (index < -1 || index + 1 >= qint64(subviews().size()))
        return nullptr;
    return subviews()[size_t(index + 1)].get();
}

fw::View* DelSplitView::subviewOfSVName(const QString& name) const
{
    for (const auto& sub : subviews())
        if (svName(sub.get()) == name)
            return sub.get();
    fw::logf("%s - %@ : %@", "-[DelSplitView subviewOfSVName:]", "no subview of type", name);
    return nullptr;
}

// Null also stands for "not loaded": without entries the two queries below answer false and
// ensureContainer_isInMode only logs.
DelSplitViewEntry* DelSplitView::entryAtIndex(int containerMode) const
{
    if (containerMode < 0 || containerMode >= int(_entries.size()))
        return nullptr;
    return _entries[size_t(containerMode)].get();
}

// A hidden container qualifies as well. More than one pane must be present, so that separating one
// does not empty this split view.
bool DelSplitView::containerCanBeSeparated(int containerMode) const
{
    DelSplitViewEntry* entry = entryAtIndex(containerMode);
    return entry && entry->separationMode() != DelSplitViewEntry::InSeparateWindow && subviews().size() > 1;
}

bool DelSplitView::containerCanBeUnSeparated(int containerMode) const
{
    DelSplitViewEntry* entry = entryAtIndex(containerMode);
    return entry && entry->separationMode() == DelSplitViewEntry::InSeparateWindow;
}

// Leads a container from its present mode to the wanted one, with Hidden as the step between main
// window and separate window. From 0 to 2 it is hidden first and then given a window; from 1 to 2
// the first step falls away. An already hidden container asked to be hidden is left alone.
void DelSplitView::ensureContainer_isInMode(int containerMode, int mode)
{
    static const char* const function = "-[DelSplitView ensureContainer:isInMode:]";
    fw::Ref<DelSplitViewEntry> entry(entryAtIndex(containerMode));
    if (!entry) {
        fw::logf("%s - %@ == NULL", function, "entry");
        return;
    }
    switch (mode) {
    case DelSplitViewEntry::InSeparateWindow:
    case DelSplitViewEntry::Hidden:
        if (containerMode == 1 && mode == DelSplitViewEntry::InSeparateWindow)
            fw::logMissing("-[MainGLView toggleModeChangeWillHideMainGLView] (3D view)");
        // doGetContainer searches the subviews, so it can find the container only while that is in
        // the main window. After that the entry is the one to ask, as the next branch does.
        if (entry->separationMode() == DelSplitViewEntry::InMainWindow)
            entry->putContainerHidden(doGetContainer(containerMode));
        else if (entry->separationMode() == DelSplitViewEntry::InSeparateWindow && mode == DelSplitViewEntry::Hidden)
            entry->putContainerHidden(entry->container());
        // Runs after the hiding step, when the entry already holds the container taken out of this
        // split view.
        if (mode == DelSplitViewEntry::InSeparateWindow)
            entry->putContainerInSeparateWindow_document_containerMode(this, _document, containerMode);
        break;
    case DelSplitViewEntry::InMainWindow:
        entry->putContainerInMainWindow(this);
        break;
    default:
        fw::logf("%s - unhandled case : %i", function, mode);
    }
}

// The two functions capture this view and ignore the split view passed to them, so they must not
// be copied to another one. Turning the delegate off clears them along with the flag that
// resizeSubviewsWithOldSize tests.
void DelSplitView::setUsesSharedDelegate(bool on)
{
    _usesDelegate = on;
    if (on) {
        constrainMinCoordinate = [this](fw::SplitView*, double proposed, qint64 i) {
            return SplitViewDelegate::shared().constrainMinCoordinate(this, proposed, i);
        };
        constrainMaxCoordinate = [this](fw::SplitView*, double proposed, qint64 i) {
            return SplitViewDelegate::shared().constrainMaxCoordinate(this, proposed, i);
        };
    } else {
        constrainMinCoordinate = nullptr;
        constrainMaxCoordinate = nullptr;
    }
}

// With the delegate on, one growing pane takes the whole change; without it the framework's own
// distribution applies.
void DelSplitView::resizeSubviewsWithOldSize(const fw::Size& oldSize)
{
    if (_usesDelegate)
        SplitViewDelegate::shared().splitView_resizeSubviewsWithOldSize(this, oldSize);
    else
        fw::SplitView::resizeSubviewsWithOldSize(oldSize);
}

// A single pane needs no sorting, but _didResort still has to run: the other pane may just have
// left, and the remaining one must fill the space.
void DelSplitView::_sortWith(const std::function<bool(fw::View*, fw::View*)>& before)
{
    if (subviews().size() > 1)
        sortSubviewsUsing(before);
    _didResort();
}

// Lays out the panes and tells the document that the plan's view has changed size. Without a
// document only the layout is done, as after the subclasses have cleared the pointer on closing.
void DelSplitView::_didResort()
{
    adjustSubviews();
    if (!_document)
        return;
    const auto mark = [](AccessorDoc& accessor) {
        accessor.MarkFloorViewDidResize();
        accessor.fullUpdateRequested = true;
    };
    // A running accessor is marked in place rather than opening a second one inside it. Otherwise
    // a short-lived one is opened, and the marks must be set before it ends with the block.
    if (AccessorDoc* current = GetCurrentAccessorDoc()) {
        mark(*current);
    } else {
        AccessorDoc accessor(_document, AccessorReason::AdHocRead, true);
        mark(accessor);
    }
}

// ---------------------------------------------------------------------------
// ThickSplitView

void ThickSplitView::initWithFrame(const fw::Rect& frame)
{
    DelSplitView::initWithFrame(frame);
    setVertical(false);
    // The flag is set only by initWithFrame_document, so this reports a view that was initialised
    // directly. The initialisation is completed either way.
    if (!_initialised)
        fw::logf("%s - invalid initializer! ('%@')", "-[ThickSplitView initWithFrame:]", className());
}

ThickSplitView* ThickSplitView::initWithFrame_document(const fw::Rect& frame, MyDocument*)
{
    // Has to be set before initWithFrame, which checks it.
    _initialised = true;
    initWithFrame(frame);
    setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
    return this;
}

void ThickSplitView::drawDividerInRect(const fw::Rect& rect)
{
    if (fw::Ref<fw::Image> image = fw::Image::optionalImageNamed(QStringLiteral("ThickSplitView"))) {
        image->drawInRect(rect, fw::Rect(), fw::CompositingOperation::SourceOver, 1.0);
        return;
    }
    // Without the picture: a raised grey bar.
    fw::Color::deviceWhite(0.78, 1.0).set();
    fw::BezierPath::fillRect(rect);
    // A darker line one unit thick along the edge with the greatest y gives the bar its relief.
    fw::Color::deviceWhite(0.55, 1.0).set();
    fw::BezierPath::fillRect(fw::Rect(rect.origin.x, rect.origin.y + rect.size.height - 1, rect.size.width, 1));
}

// The delegate is switched on after the base class has applied the stored layout. The flag keeps a
// repeated load from registering the observer twice, which would apply every switch change twice.
void ThickSplitView::documentDidLoad(MyDocument* document)
{
    DelSplitView::documentDidLoad(document);
    setUsesSharedDelegate(true);
    adjustSubviews();
    if (_document && !_observesToggle) {
        // Both values are requested because observeValueForKeyPath compares them.
        _document->addObserver(this, GUIPrefs::keyPathForToggleState2D3D(), fw::KVONew | fw::KVOOld);
        _observesToggle = true;
    }
}

void ThickSplitView::documentWillClose()
{
    DelSplitView::documentWillClose();
    // The pointer is needed to remove the observer, so it is cleared only afterwards. The observer
    // must be gone before this view is, or the document would notify a dead object.
    if (_document && _observesToggle)
        _document->removeObserver(this, GUIPrefs::keyPathForToggleState2D3D());
    _observesToggle = false;
    _document = nullptr;
    setUsesSharedDelegate(false);
}

// Knows containers 0 and 1; the side panes belong to ThinSplitView. Null without a log means that
// the container is known but not among the subviews at present, for example because it is hidden.
fw::View* ThickSplitView::doGetContainer(int containerMode)
{
    const char* name = containerMode == 0 ? "FVScrollView" : containerMode == 1 ? "GLContainer" : nullptr;
    if (!name) {
        fw::logf("%s - unhandled case : %i", "-[ThickSplitView doGetContainer:]", containerMode);
        return nullptr;
    }
    for (const auto& sub : subviews())
        if (svName(sub.get()) == QLatin1String(name))
            return sub.get();
    return nullptr;
}

void ThickSplitView::resortSubviews()
{
    // The plan's scroll view goes first, the 3D container after it.
    _sortWith([](fw::View* a, fw::View* b) {
        const QString na = svName(a), nb = svName(b);
        // False when both are the plan: a sort needs an order in which nothing comes before
        // itself.
        if (na == QLatin1String("FVScrollView"))
            return nb != na;
        if (na == QLatin1String("GLContainer"))
            return false;
        fw::logf("%s - %@ : %@", "thickSplitViewCompareViewTags", "unknown class", na);
        return false;
    });
}

// A lone pane takes every size change, whichever it is. With two, the plan grows and the 3D view
// keeps its height.
fw::View* ThickSplitView::doGetGrowingView()
{
    if (subviews().size() == 1)
        return subviews()[0].get();
    for (const auto& sub : subviews())
        if (sub->isKindOf<fw::ScrollView>() || svName(sub.get()) == QLatin1String("FVScrollView"))
            return sub.get();
    fw::logf("%s - %@ : %i", "-[ThickSplitView doGetGrowingView]", "couldn't find view", qint64(subviews().size()));
    return nullptr;
}

// The 3D view gets 400 pixels of height and the plan what is left. Any other number of panes gives
// an empty description, which applyToSplitView turns away because the counts differ.
std::optional<DelSplitViewDesc> ThickSplitView::doGetDefaultSplitViewDesc()
{
    DelSplitViewDesc desc;
    if (subviews().size() == 2) {
        desc.addFlexiblePart(QStringLiteral("FVScrollView"));
        desc.addFixedPart_pixels(QStringLiteral("GLContainer"), 400);
    } else if (subviews().size() == 1) {
        desc.addFlexiblePart(svName(subviews()[0].get()));
    }
    return desc;
}

std::optional<DelSubviewDesc> ThickSplitView::doGetSubviewDescForSVName(const QString& name)
{
    static const char* const function = "-[ThickSplitView doGetSubviewDescForSVName:]";
    if (subviews().size() == 2) {
        if (name == QLatin1String("FVScrollView"))
            return DelSubviewDesc::flexible_(name);
        // Measured from the live frame, by height because the panes are stacked; this is how a
        // dragged divider gets into the stored text.
        if (name == QLatin1String("GLContainer"))
            if (fw::View* v = subviewOfSVName(name))
                return DelSubviewDesc::fixed_isVertical(v, false);
        fw::logf("%s - %@ : %@", function, "invalid class name", name);
        return std::nullopt;
    }
    // A lone pane is flexible under its own name whatever name was asked for, as it has to fill
    // the split view.
    if (subviews().size() == 1)
        return DelSubviewDesc::flexible_(svName(subviews().back().get()));
    fw::logf("%s - %@ : %i", function, "invalid sv count", qint64(subviews().size()));
    return std::nullopt;
}

void ThickSplitView::observeValueForKeyPath(const QString& keyPath, fw::Object*, const fw::Dictionary& change, void*)
{
    if (keyPath != GUIPrefs::keyPathForToggleState2D3D())
        return;
    const fw::Value now = change.objectForKey(QStringLiteral("new"));
    const fw::Value before = change.objectForKey(QStringLiteral("old"));
    // Setting the switch to the value it already has must not move containers or resort the panes.
    if (now == before)
        return;
    applyToggleState(int(now.toInt()));
}

// State 0 shows plan and 3D view, 1 the plan alone, 2 the 3D view alone. Both containers are set
// each time, so the result does not depend on the state before; a 3D view in its own window is
// brought back by 0 and 2 and hidden by 1.
void ThickSplitView::applyToggleState(int state)
{
    switch (state) {
    case 0:
        ensureContainer_isInMode(0, DelSplitViewEntry::InMainWindow);
        ensureContainer_isInMode(1, DelSplitViewEntry::InMainWindow);
        break;
    case 1:
        ensureContainer_isInMode(0, DelSplitViewEntry::InMainWindow);
        ensureContainer_isInMode(1, DelSplitViewEntry::Hidden);
        break;
    case 2:
        ensureContainer_isInMode(0, DelSplitViewEntry::Hidden);
        ensureContainer_isInMode(1, DelSplitViewEntry::InMainWindow);
        break;
    default:
        break;
    }
    // A container that comes back need not land in its old place, so the order is restored after
    // both moves. This also lays out the panes and marks the plan as resized.
    resortSubviews();
}

// ---------------------------------------------------------------------------
// ThinSplitView

void ThinSplitView::initWithFrame(const fw::Rect& frame)
{
    DelSplitView::initWithFrame(frame);
    setVertical(true);
    setDividerStyle(fw::SplitViewDividerStyle::Thin);
    setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
}

void ThinSplitView::drawDividerInRect(const fw::Rect& rect)
{
    fw::Color::deviceWhite(130.0 / 255.0, 1.0).set();
    fw::BezierPath::fillRect(rect);
}

// Same order as in ThickSplitView: restore first, then let the delegate take over. The 2D/3D
// switch is not observed here, since it concerns only the panes inside the thick split view.
void ThinSplitView::documentDidLoad(MyDocument* document)
{
    DelSplitView::documentDidLoad(document);
    setUsesSharedDelegate(true);
    adjustSubviews();
}

void ThinSplitView::documentWillClose()
{
    DelSplitView::documentWillClose();
    _document = nullptr;
    setUsesSharedDelegate(false);
}

// Knows containers 2, 3 and 4. As in ThickSplitView, a known container that is not a subview now
// gives null without a log.
fw::View* ThinSplitView::doGetContainer(int containerMode)
{
    const char* name = containerMode == 2   ? "LibraryBackground"
                       : containerMode == 3 ? "InspectorBackground"
                       : containerMode == 4 ? "SwitchContainer"
                                            : nullptr;
    if (!name) {
        fw::logf("%s - unhandled case : %i", "-[ThinSplitView doGetContainer:]", containerMode);
        return nullptr;
    }
    for (const auto& sub : subviews())
        if (svName(sub.get()) == QLatin1String(name))
            return sub.get();
    return nullptr;
}

// Names are tested before types, so a placeholder carrying the library's name ranks 3 and keeps
// the library's place, while other placeholders rank 1 with the right-hand panes.
int ThinSplitView::rankOf(const fw::View* view, bool* known)
{
    const QString name = svName(view);
    *known = true;
    if (name == QLatin1String("LibraryBackground"))
        return 3;
    if (name == QLatin1String("ThickSplitView"))
        return 2;
    // isMemberOfClass accepts a plain fw::View only; a subclass with no name listed here counts as
    // unknown and sorts last with rank 0.
    if (name == QLatin1String("InspectorBackground") || name == QLatin1String("SwitchContainer") ||
        dynamic_cast<const ContainerTemplate*>(view) || view->isMemberOfClass(fw::View::staticClass()))
        return 1;
    *known = false;
    return 0;
}

void ThinSplitView::resortSubviews()
{
    // Higher rank first: library, the thick split view, then the right-hand panes.
    _sortWith([](fw::View* a, fw::View* b) {
        bool knownA = false, knownB = false;
        const int ra = rankOf(a, &knownA);
        if (!knownA)
            fw::logf("%s - %@ : %@, %@", "thinSplitViewCompareViewTags", "unhandled class", a->className(),
                     a->superview() ? a->superview()->className() : QString());
        const int rb = rankOf(b, &knownB);
        // Strictly greater, so two panes of equal rank are not each placed before the other.
        return ra > rb;
    });
}

// Panes should be added through here or replaceSubviewSorted: addSubview alone leaves them
// unsorted and the plan unmarked.
void ThinSplitView::addSubviewSorted(const fw::Ref<fw::View>& view)
{
    addSubview(view);
    resortSubviews();
}

void ThinSplitView::replaceSubviewSorted(fw::View* oldView, const fw::Ref<fw::View>& newView)
{
    replaceSubview(oldView, newView);
    resortSubviews();
}

// The thick split view takes all change in width, so the library, inspector or combined pane keeps
// the width the user gave it.
fw::View* ThinSplitView::doGetGrowingView()
{
    for (const auto& sub : subviews())
        if (sub->isKindOf<ThickSplitView>())
            return sub.get();
    fw::logf("%s - %@", "-[ThinSplitView doGetGrowingView]", "couldn't find view");
    return nullptr;
}

std::optional<DelSplitViewDesc> ThinSplitView::doGetDefaultSplitViewDesc()
{
    DelSplitViewDesc desc;
    if (subviews().size() == 3) {
        desc.addFixedPart_pixels(QStringLiteral("LibraryBackground"), 300);
        desc.addFlexiblePart(QStringLiteral("ThickSplitView"));
        desc.addFixedPart_pixels(QStringLiteral("InspectorBackground"), 300);
    } else if (subviews().size() == 2) {
        // Listed first, yet shown on the right: parts are matched by name, and rankOf decides the
        // order.
        desc.addFixedPart_pixels(QStringLiteral("SwitchContainer"), 300);
        desc.addFlexiblePart(QStringLiteral("ThickSplitView"));
    }
    return desc;
}

// Only the thick split view is flexible; a side pane is stored with its present width. With any
// number of panes but two or three the answer is empty, and descWithDelSplitView writes 0 pixels.
std::optional<DelSubviewDesc> ThinSplitView::doGetSubviewDescForSVName(const QString& name)
{
    static const char* const function = "-[ThinSplitView doGetSubviewDescForSVName:]";
    const size_t n = subviews().size();
    if (n != 2 && n != 3) {
        fw::logf("%s - %@ : %i", function, "invalid sv count", qint64(n));
        return std::nullopt;
    }
    if (name == QLatin1String("ThickSplitView"))
        return DelSubviewDesc::flexible_(name);
    // Two panes: the combined panel, or one side panel while the other is in its own window.
    const bool sidePanel = name == QLatin1String("LibraryBackground") || name == QLatin1String("InspectorBackground");
    // With three panes the combined pane is no valid name, because the library and the inspector
    // then stand separately.
    const bool fixedName = n == 3 ? sidePanel : (sidePanel || name == QLatin1String("SwitchContainer"));
    if (fixedName)
        if (fw::View* v = subviewOfSVName(name))
            return DelSubviewDesc::fixed_isVertical(v, true);
    fw::logf("%s - %@ : %@", function, "invalid class name", name);
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// SplitViewDelegate

SplitViewDelegate& SplitViewDelegate::shared()
{
    // One object can serve all split views because it keeps no state: each call is given the view
    // it works on.
    static SplitViewDelegate delegate;
    return delegate;
}

static double splitFarEdge(const fw::View* v, bool vertical)
{
    const fw::Rect f = v->frame();
    return vertical ? f.origin.x + f.size.width : f.origin.y + f.size.height;
}

// Keeps the pane before the divider from shrinking below the minimum. For divider 1, with the
// previous pane ending at 300, a divider of 1 and a minimum of 100, the limit is 401: pane 1
// starts at 301 and keeps 100.
double SplitViewDelegate::constrainMinCoordinate(DelSplitView* splitView, double proposed, qint64 dividerIndex) const
{
    const fw::View* before = splitView->subviewLeftOf(dividerIndex);
    const double edge = before ? splitFarEdge(before, splitView->isVertical()) : 0;
    // Rounded up here and down in constrainMaxCoordinate, so rounding never takes a pane below its
    // minimum.
    const double limit = std::ceil(edge + splitView->dividerThickness() + splitView->doGetMinElemSize());
    return std::max(limit, proposed);
}

// The counterpart for the pane after the divider. If that pane ends at 1200, with a divider of 1
// and a minimum of 100, the limit is 1099: the divider ends at 1100 and leaves 100.
double SplitViewDelegate::constrainMaxCoordinate(DelSplitView* splitView, double proposed, qint64 dividerIndex) const
{
    const fw::View* after = splitView->subviewRightOf(dividerIndex);
    if (!after)
        return proposed;
    const double limit =
        std::floor(splitFarEdge(after, splitView->isVertical()) - splitView->dividerThickness() - splitView->doGetMinElemSize());
    return std::min(limit, proposed);
}

// Gives the whole change to the growing pane and moves the others along. With a divider of 10, a
// plan of 300 and a 3D view of 400, going from 710 to 810 makes the plan 400 and puts the 3D view
// at 410, still 400 high.
void SplitViewDelegate::splitView_resizeSubviewsWithOldSize(DelSplitView* splitView, const fw::Size& oldSize) const
{
    const bool vertical = splitView->isVertical();
    const fw::Rect b = splitView->bounds();
    const double change = vertical ? b.size.width - oldSize.width : b.size.height - oldSize.height;
    fw::View* growing = splitView->doGetGrowingView();
    const double minimum = splitView->doGetMinElemSize();
    double position = 0;
    for (const auto& sub : splitView->subviews()) {
        const fw::Rect f = sub->frame();
        double length = vertical ? f.size.width : f.size.height;
        // When shrinking, the growing pane stops at the minimum and the others still keep their
        // length. Without a growing pane no length changes.
        if (sub.get() == growing)
            length = std::max(length + change, minimum);
        const double at = position + (vertical ? b.origin.x : b.origin.y);
        // Across the split direction every pane takes the full size of the bounds. The frames are
        // only recorded here; adjustSubviews follows once all panes have theirs.
        splitView->storeDesiredFrame_forSubview(vertical ? fw::Rect(at, b.origin.y, length, b.size.height)
                                                         : fw::Rect(b.origin.x, at, b.size.width, length),
                                                sub.get());
        position = at + length + splitView->dividerThickness();
    }
    splitView->adjustSubviews();
}
