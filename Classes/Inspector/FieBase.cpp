/*
 * Lays out, creates and drives one inspector row that edits a single property key on the selected
 * objects. The static configuration answers are combined into a frame before an instance exists;
 * initWithFrame_context then stores the context, builds the title and the controls, shows the
 * value and starts observing. A user edit runs from performEdit through withAccessor and
 * applyValue to mssClipAndSetValue, once for each selected object. With observation on, a model
 * change comes back through observeValueForKeyPath to valueChanged. Subclasses supply the steps in
 * between by overriding the virtual methods.
 */
#include "Classes/Inspector/FieBase.h"

#include "Classes/Base/DevSwitches.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Inspector/InspectorSeams.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Materials/MConfigUpdater.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/SelectableProtocols.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/TrackingArea.h"

FW_DEFINE_CLASS(FieBase, fw::View, fw::NotArchivable)

// ---------------------------------------------------------------------------
// Bind-context layout

fw::Rect FieControlRect(const FieBindContext& c, float height)
{
    // With width 250, left margin 30 and title height 16 the row starts at (30, 16) and is 220
    // wide, so it ends at the editor's right edge.
    return fw::Rect(c.leftMargin, c.titleHeight, c.width - c.leftMargin, height);
}

fw::Rect FieControlRectWithOverrides(const FieBindContext& c, float x, float y, float width, float height)
{
    fw::Rect r = FieControlRect(c, height);
    // FieKeepDefault must be passed unchanged, because the test is an exact float comparison.
    // Replacing x alone keeps the old width: x 50 on the 220 wide row ends at 270, so a caller
    // that wants the same right edge must pass a width as well.
    if (x != FieKeepDefault)
        r.origin.x = x;
    if (y != FieKeepDefault)
        r.origin.y = y;
    if (width != FieKeepDefault)
        r.size.width = width;
    return r;
}

FieBindContext FieShiftedBindContext(const FieBindContext& c, float dx, float dy)
{
    // The width of the context stays the same, so a shift by dx narrows the control row and keeps
    // its right edge: width 250 and left margin 30 shifted by 20 give x 50 and width 200.
    FieBindContext s = c;
    s.leftMargin += dx;
    s.titleHeight += dy;
    return s;
}

float FieControlWidth(const FieBindContext& c) { return c.width - c.leftMargin; }
float FieControlRight(const FieBindContext& c) { return c.leftMargin + (c.width - c.leftMargin); }

// ---------------------------------------------------------------------------
// Configuration

float FieBase::doGetReservedSpace(const FieInitContext& context)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "+[FieBase(Config) doGetReservedSpace:]",
             context.editorClass.abbreviation);
    return 0;
}

fw::Rect FieBase::getDesiredFrame(const FieInitContext& context)
{
    const FieClassDefinition::EditorClass& c = context.editorClass;
    // These methods are static, so the calls here reach FieBase's own versions. A subclass's
    // answer counts only when the editor class carries it as a function.
    const float right = c.rightMargin ? c.rightMargin() : doGetRightMargin();
    // A host 260 wide with the default right margin of 10 gives a frame 250 wide. Without a host
    // only the negated margin is left.
    const float width = context.view ? float(context.view->bounds().size.width) - right : -right;
    const float height = c.reservedSpace ? c.reservedSpace(context) : doGetReservedSpace(context);
    return fw::Rect(0, context.y, width, height);
}

QString FieBase::localizeKey(const QString& key)
{
    if (!DevSwitches::localizeInspectorAttributes)
        return key;
    return fw::Bundle::mainBundle().localizedString(key, fw::format("NOT LOCALIZED >> %@ <<", key),
                                                    QStringLiteral("InspectorFields"));
}

// ---------------------------------------------------------------------------
// Creation

FieBase::~FieBase()
{
    // A virtual call in a destructor no longer reaches the subclass, so the base removes just the
    // observation that its own flag records.
    if (_observing && _item)
        _item->removeObserver(this, _keyPath);
}

void FieBase::initWithFrame(const fw::Rect& frame)
{
    fw::logf("%s - invalid initializer! ('%@')", "-[FieBase init]", className());
    fw::View::initWithFrame(frame);
}

void FieBase::initWithFrame_context(const fw::Rect& frame, const FieInitContext& context)
{
    fw::View::initWithFrame(frame);
    // The item is retained and set first, because editable() casts it and the document is taken
    // from the result. An item that is not InspectorEditable leaves the document null; this is
    // logged and the setup goes on.
    _item = fw::Ref<fw::Object>(context.item);
    InspectorEditable* e = editable();
    _document = e ? e->document() : nullptr;
    _otherItems = context.otherItems;
    _key = context.key;
    _keyPath = fw::format("properties.%@", context.key);
    _view = context.view;
    _mouseOverListener = context.mouseOverListener;
    // The title and control steps below dereference the dictionary, so a missing one is replaced
    // by an empty one.
    _uiProperties = context.uiProperties ? context.uiProperties : fw::make<fw::Dictionary>();
    if (!_document)
        fw::logf("%s - %@ == NULL", "-[FieBase initWithFrame:context:]", "_document");
    // From here on the order matters: doPreinit resets subclass fields before any control is made,
    // valueChanged needs the bound controls, and observation starts last so that no notification
    // meets a half-built editor. This is not a constructor, so the virtual calls reach the
    // subclass.
    doPreinit();
    FieBindContext bind;
    bind.reservedSpace = context.editorClass.reservedSpace ? context.editorClass.reservedSpace(context) : 0;
    bind.titleHeight = titleHeight();
    bind.uiProperties = _uiProperties;
    bind.editorTitle = doGetEditorTitle(*_uiProperties);
    bind.titleLeftOffset = doGetEditorTitleLeftOffset();
    bind.width = float(frame.size.width);
    bind.leftMargin = leftMargin();
    addTitleForEditor(*_uiProperties, bind);
    doBindControls(*_uiProperties, bind, context.accessor);
    updateFieActive();
    valueChanged();
    registerKVO();
    // Only a list with a listener follows the mouse; the others pay nothing for a hover.
    if (_mouseOverListener)
        addTrackingArea(fw::TrackingArea::trackingArea(
            fw::Rect(), fw::TrackingMouseEnteredAndExited | fw::TrackingActiveAlways | fw::TrackingInVisibleRect, this));
}

void FieBase::registerKVO() { doRegisterKVO(); }
void FieBase::unregisterKVO() { doUnregisterKVO(); }

void FieBase::doRegisterKVO()
{
    // The flag keeps a second call from adding the observer twice, which a single removal would
    // not balance.
    if (!doObservesOwnKeyPath() || !_item || _observing)
        return;
    _item->addObserver(this, _keyPath, 0, nullptr);
    _observing = true;
}

void FieBase::doUnregisterKVO()
{
    if (!_observing || !_item)
        return;
    _item->removeObserver(this, _keyPath);
    // Clearing the flag keeps the destructor from removing the observer again.
    _observing = false;
}

void FieBase::observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change, void* context)
{
    if (_observing && keyPath == _keyPath && of == _item.get()) {
        valueChanged();
        return;
    }
    fw::View::observeValueForKeyPath(keyPath, of, change, context);
}

InspectorEditable* FieBase::editable() const { return dynamic_cast<InspectorEditable*>(_item.get()); }

QString FieBase::doGetEditorTitle(const fw::Dictionary& uiProperties)
{
    const fw::Value t = uiProperties.objectForKey("editorTitle");
    // A null string means no title, and addTitleForEditor then makes no label. An empty string
    // that is not null still gets one.
    return t.isString() ? t.toString() : QString();
}

void FieBase::addTitleForEditor(const fw::Dictionary&, const FieBindContext& bind)
{
    if (bind.editorTitle.isNull())
        return;
    const float w = float(frame().size.width) - bind.titleLeftOffset;
    auto title = fw::TextField::labelWithString(bind.editorTitle, fw::Rect(bind.titleLeftOffset, 0, w, bind.titleHeight));
    title->setBordered(false);
    title->setDrawsBackground(false);
    title->setEditable(false);
    // The loop below measures before each step and takes at most four: 10.5, 10, 9.5 and 9. A
    // title still too wide at 9 stays at that size.
    title->setFontSize(11);
    // A title a little wider than its line (a pair's narrow side) takes a smaller size down to 9
    // points rather than losing its end.
    for (double size = 11; size > 9 && title->fittingWidth() > w; size -= 0.5)
        title->setFontSize(size - 0.5);
    title->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewMaxXMargin);
    addSubview(title);
    _titleText = title.get();
}

void FieBase::doBindControls(const fw::Dictionary&, const FieBindContext&, AccessorDoc*)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[FieBase doBindControls:bindContext:accessor:]",
             className());
}

// ---------------------------------------------------------------------------
// Values

fw::Value FieBase::modelValue() const { return _item ? _item->valueForKeyPath(_keyPath) : fw::Value(); }

float FieBase::floatProperty(fw::Object* item, const QString& keyPath) const
{
    // The value passes through float, so whole numbers above 16777216 may be rounded.
    return item ? float(item->valueForKeyPath(keyPath).toDouble()) : 0.f;
}

void FieBase::applyValue(const fw::Value& value, const QString& keyPath)
{
    MConfigUpdater* updater = mconfigUpdaterOf(_document);
    // One suspend pair encloses all the writes, however many objects are selected. An early return
    // between the two calls would leave the updater suspended.
    if (updater)
        updater->beginSuspend();
    // Every object receives the same unclipped value, and the override can clip it against that
    // object's own limits.
    mssClipAndSetValue(value, keyPath, _item.get());
    for (const auto& other : _otherItems)
        mssClipAndSetValue(value, keyPath, other.get());
    if (updater)
        updater->endSuspend();
}

void FieBase::mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[FieBase mssClipAndSetValue:forKeyPath:inItem:]",
             className());
    // The base logs but still writes the value, without clipping.
    ObjectExt::fiePutValue(item, value, keyPath);
}

void FieBase::withAccessor(int reason, bool withUpdates, const std::function<void(AccessorDoc&)>& work)
{
    // Nested work joins the accessor already in effect, and then reason and withUpdates are
    // ignored.
    if (AccessorDoc* live = GetCurrentAccessor()) {
        work(*live);
        return;
    }
    IModelDocument* document = IModelDocument::of(_document);
    if (!document) {
        fw::logf("%s - %@ == NULL", "-[FieBase withAccessor]", "document");
        return;
    }
    // The new accessor lives until this method returns, so it covers the whole of the work. The
    // work runs before the return, which lets callers capture locals by reference.
    AccessorDoc own(document, reason, withUpdates);
    work(own);
}

void FieBase::performEdit(FieEditKind kind, const fw::Value& value)
{
    InspectorEditable* e = editable();
    // A primary item that is not InspectorEditable stops the edit for the other items too.
    if (!e)
        return;
    withAccessor(int(kind), true, [&](AccessorDoc& a) {
        // Only the primary item gets the begin and end calls; the writes to the other items fall
        // between them. The begin call has to come before the first write so that the undo step
        // can be prepared from the old state.
        e->editDidBeginForKey(_key, a.services.get());
        applyValue(value, _keyPath);
        e->editDidEndForKey(_key, a.services.get());
    });
}

// ---------------------------------------------------------------------------
// Mouse-over and sub editors

void FieBase::mouseEntered(fw::Event*)
{
    if (!_mouseOverListener) {
        fw::logf("%s - %@ == NULL", "-[FieBase mouseEntered:]", "_mouseOverListener");
        return;
    }
    _mouseOverListener->fieldWasSelected(_key);
}

void FieBase::mouseExited(fw::Event*)
{
    if (!_mouseOverListener) {
        fw::logf("%s - %@ == NULL", "-[FieBase mouseExited:]", "_mouseOverListener");
        return;
    }
    _mouseOverListener->fieldWasDeselected(_key);
}

std::vector<fw::Ref<FieBase>> FieBase::fieldEditors()
{
    // A plain editor has no children, so a caller gets an empty list; editors that hold others
    // override this.
    fw::logf("%s - call forbidden! '%@'", "-[FieBase(Config) fieldEditors]", "no support for sub field editors");
    return {};
}

void FieBase::resetInspectorHeight()
{
    fw::logf("%s - call forbidden! '%@'", "-[FieBase(Config) resetInspectorHeight]", "no support for sub field editors");
}
