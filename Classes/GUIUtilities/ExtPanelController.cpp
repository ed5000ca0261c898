/*
 * Runs a sheet panel from building its content to its shutdown, with the panel's edits kept on an
 * undo level of their own. setupPanelWithDocument builds the views, and embedd shows the sheet,
 * stores a snapshot and opens the undo level. Confirm, Cancel and Apply each close that level and
 * take the snapshot back; Confirm and Apply pass it to the subclass if something changed, and
 * Apply then opens a new pair. Confirm and Cancel end in sheetDidEnd, which triggers the
 * subclass's shutdown. Levels and snapshots must stay paired throughout.
 */
#include "Classes/GUIUtilities/ExtPanelController.h"

#include "Classes/Model/AccessorServices.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/UndoManager.h"

const QString ExtPanelController::ApplyButtonIsEnabledKey = QStringLiteral("applyButtonIsEnabled");

// Makes the property and the three actions reachable by name. The names have to match
// ApplyButtonIsEnabledKey and the selectors set in _makeWindow, or the binding and the buttons
// will not find them.
static void setupExtPanelController(fw::Class& c)
{
    c.addProperty("applyButtonIsEnabled",
                  [](fw::Object* o) { return fw::Value(static_cast<ExtPanelController*>(o)->applyButtonIsEnabled()); });
    c.addMethod("doEndSheetConfirm:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<ExtPanelController*>(o)->doEndSheetConfirm(a.empty() ? nullptr : a[0].toObject());
        return fw::Value();
    });
    c.addMethod("doEndSheetCancel:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<ExtPanelController*>(o)->doEndSheetCancel(a.empty() ? nullptr : a[0].toObject());
        return fw::Value();
    });
    c.addMethod("doApply:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<ExtPanelController*>(o)->doApply(a.empty() ? nullptr : a[0].toObject());
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(ExtPanelController, fw::Object, fw::NotArchivable, setupExtPanelController)

ExtPanelController::~ExtPanelController()
{
    // Needed only if the panel goes away without _unregisterKVO, which clears _bound; otherwise
    // the binding would refer to a destroyed controller.
    if (_bound && _applyButton)
        _applyButton->unbind(fw::EnabledBinding);
}

ExtPanelController* ExtPanelController::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[ExtPanelController init]", className());
    return this;
}

// Has to run before the panel is shown, since _frameStorage is created here and used when the
// sheet opens and closes. A null document is logged but accepted, and later steps check for it
// again.
ExtPanelController* ExtPanelController::initWithDocument(IExtPanelDocument* document)
{
    if (!document)
        fw::logf("%s - %@ == NULL", "-[ExtPanelController initWithDocument:]", QStringLiteral("pDocument"));
    _document = document;
    _propertiesDescStack.clear();
    _frameStorage = fw::make<MatPanelFrameStorage>();
    _frameStorage->initWithDocument(document ? document->myDocument() : nullptr);
    return this;
}

// Only logs. The base hooks then return an empty result or do nothing, so the panel's sequence
// carries on.
void ExtPanelController::_mustOverride(const char* hook) const
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", hook, className());
}

fw::Size ExtPanelController::doGetContainerSize()
{
    return doGetMinWindowSize();
}

std::vector<fw::ScrollView*> ExtPanelController::doGetAllInspectorScrollViews()
{
    _mustOverride("-[ExtPanelController doGetAllInspectorScrollViews]");
    return {};
}

void ExtPanelController::doAlignCustomElementsInBox(const fw::Rect&, float)
{
    _mustOverride("-[ExtPanelController doAlignCustomElementsInBox:controlDist:]");
}

void ExtPanelController::doTriggerShutdownPanel(AccessorServices*)
{
    _mustOverride("-[ExtPanelController doTriggerShutdownPanel:]");
}

void ExtPanelController::doRegisterKVO()
{
    _mustOverride("-[ExtPanelController doRegisterKVO]");
}

void ExtPanelController::doUnregisterKVO()
{
    _mustOverride("-[ExtPanelController doUnregisterKVO]");
}

fw::Ref<fw::Object> ExtPanelController::_keepCurrentStateForFinalUndo(AccessorServices*)
{
    _mustOverride("-[ExtPanelController _keepCurrentStateForFinalUndo:]");
    return nullptr;
}

void ExtPanelController::_applyAndSetupFinalUndo(bool, fw::Object*, AccessorServices*)
{
    _mustOverride("-[ExtPanelController _applyAndSetupFinalUndo:states:accessor:]");
}

void ExtPanelController::_cleanUpEditingData(AccessorServices*)
{
    _mustOverride("-[ExtPanelController _cleanUpEditingData:]");
}

// Leaves a margin around the sheet: a visible screen area of 1440 by 900 allows 1340 by 820.
fw::Size ExtPanelController::doGetMaxWindowSize()
{
    fw::Ref<fw::Screen> screen = fw::Screen::deepestScreen();
    const fw::Size s = screen ? screen->visibleFrame().size : fw::Size();
    return fw::Size(s.width - 100, s.height - 80);
}

fw::Window* ExtPanelController::doGetParentWindow()
{
    if (!_document) {
        fw::logf("%s - %@ == NULL", "-[ExtPanelController doGetParentWindow]", QStringLiteral("_document"));
        return nullptr;
    }
    fw::Window* w = _document->mainWindow();
    if (!w)
        fw::logf("%s - %@ == NULL", "-[ExtPanelController doGetParentWindow]", QStringLiteral("window"));
    return w;
}

// Limits width and height separately and keeps the origin. With a minimum of 400 by 300 and a
// maximum of 1340 by 820, a frame of 300 by 900 becomes 400 by 820. The minimum is tested first,
// so it wins for a size below both limits.
fw::Rect ExtPanelController::clampedContentRect(const fw::Rect& frame, const fw::Size& min, const fw::Size& max)
{
    fw::Rect r = frame;
    if (r.size.width < min.width)
        r.size.width = min.width;
    else if (r.size.width > max.width)
        r.size.width = max.width;
    if (r.size.height < min.height)
        r.size.height = min.height;
    else if (r.size.height > max.height)
        r.size.height = max.height;
    return r;
}

// The order matters: the container needs its size before anything is laid out in it, and the
// subclass's elements are aligned before doDocumentDidLoad and before the sheet appears.
void ExtPanelController::setupPanelWithDocument(AccessorServices* accessor)
{
    // The content is built in code where the original loaded its interface file.
    _container = fw::make<ExtPanelBackground>();
    // The window will hold the container at its clamped size: lay out for that size.
    _container->initWithFrame(
        clampedContentRect(fw::Rect(fw::Point(), doGetContainerSize()), doGetMinWindowSize(), doGetMaxWindowSize()));
    // Set before the central area is computed below, because that area asks the controller about
    // its distance to the top.
    _container->setExtPanelController(this);
    _defaultButton = fw::make<AutosizedDefaultButton>();
    _cancelButton = fw::make<AutosizedCancelButton>();
    _applyButton = fw::make<AutosizedApplyButton>();
    const struct {
        AutosizedButton* button;
        QString title;
    } buttons[] = {{_defaultButton.get(), QStringLiteral("OK")},
                   {_cancelButton.get(), QStringLiteral("Cancel")},
                   {_applyButton.get(), QStringLiteral("Apply")}};
    for (const auto& b : buttons) {
        // The width is provisional and replaced by the desired width, but the height of 32 stays,
        // since configureOkButton takes it from the OK button.
        b.button->initWithFrame(fw::Rect(0, 0, 120, 32));
        b.button->setTitle(b.title);
        _container->addSubview(fw::Ref<fw::View>(b.button));
    }
    SheetConfigurator::configureBackground(_container.get());
    SheetConfigurator::configureOkButton(_defaultButton.get(), _cancelButton.get(), _applyButton.get(), _container.get());
    SheetConfigurator::configureAllScrollViews(doGetAllInspectorScrollViews());
    doAlignCustomElementsInBox(_container->bgCentralScrollViewArea(), ExtPanelBackground::bgControlDist);
    doDocumentDidLoad(accessor);
    embedd(accessor);
    // Comes last, so the Apply button is bound when the undo level its state depends on is already
    // open.
    _registerKVO();
}

void ExtPanelController::embedd()
{
    fw::logf("%s - %@", "-[ExtPanelController embedd]", QStringLiteral("don't forget to pass accessor"));
}

fw::Ref<fw::Window> ExtPanelController::doMakeWindow(const fw::Rect& contentRect, unsigned styleMask)
{
    return fw::Window::create(contentRect, styleMask);
}

// Uses the same limits as setupPanelWithDocument, so the content keeps the size it was laid out
// for. The actions are set by selector and arrive through the methods registered in
// setupExtPanelController.
void ExtPanelController::_makeWindow()
{
    const fw::Size min = doGetMinWindowSize(), max = doGetMaxWindowSize();
    const fw::Rect content = clampedContentRect(_container->frame(), min, max);
    _window = doMakeWindow(content, fw::WindowStyleTitled | fw::WindowStyleResizable);
    _window->setMinSize(min);
    _window->setMaxSize(max);
    _window->setContentView(_container);
    _window->setDefaultButton(_defaultButton.get());
    _defaultButton->setTarget(this);
    _defaultButton->setAction(fw::Selector("doEndSheetConfirm:"));
    _cancelButton->setTarget(this);
    _cancelButton->setAction(fw::Selector("doEndSheetCancel:"));
    _applyButton->setTarget(this);
    _applyButton->setAction(fw::Selector("doApply:"));
    _applyButton->setHidden(doGetApplyButtonIsHidden());
    _window->makeFirstResponder(_applyButton.get());
    // Placed once the window has its content: OK at the right, Cancel beside it, Apply at the left.
    SheetConfigurator::configureOkButton(_defaultButton.get(), _cancelButton.get(), _applyButton.get(), _container.get());
}

// Creates the window on the first call and reuses it afterwards. Without a parent window no sheet
// begins and _sheetShown stays false, yet the snapshot and the undo level are still set up, so the
// end paths find what they expect.
void ExtPanelController::embedd(AccessorServices* accessor)
{
    if (!_container) {
        fw::logf("%s - %@ == NULL", "-[ExtPanelController doGetOuterContainer:]", QStringLiteral("_container"));
    } else if (!_window) {
        _makeWindow();
    }
    fw::Window* parent = doGetParentWindow();
    if (_window && parent) {
        // The handler holds a reference, so the controller stays alive for as long as the sheet
        // may still call back.
        fw::Ref<ExtPanelController> self(this);
        parent->beginSheet(_window.get(), [self](int code) { self->sheetDidEnd(code); });
        _sheetShown = true;
    } else if (!_window) {
        fw::logf("%s - %@ == NULL", "-[ExtPanelController embedd:]", QStringLiteral("_window"));
    }
    // One snapshot and one undo level belong together; each way of ending the panel removes one of
    // each.
    _pushToStack(accessor);
    _begin2ndLevelUndo();
    undoCommandCountChanged();
    if (_window)
        _frameStorage->shiftFrame(_window.get());
    doEmbeddDidFinish();
}

void ExtPanelController::_registerKVO()
{
    if (!_applyButton) {
        fw::logf("%s - unconnected outlet '%@' ( %@ )", "-[ExtPanelController _registerKVO]",
                 QStringLiteral("_applyButton"), className());
    } else {
        _applyButton->bind(fw::EnabledBinding, this, ApplyButtonIsEnabledKey);
        _bound = true;
    }
    // Runs even without an Apply button, so the subclass's own observers do not depend on it.
    doRegisterKVO();
}

void ExtPanelController::_unregisterKVO()
{
    if (_bound && _applyButton)
        _applyButton->unbind(fw::EnabledBinding);
    // Tells the destructor that there is nothing left to unbind.
    _bound = false;
    doUnregisterKVO();
}

// Changes count as unapplied while the current undo manager has something to undo. With a level of
// zero or no facade the panel has no level of its own to ask about, so this logs and answers
// false.
bool ExtPanelController::_contentHasUnappliedChanges() const
{
    UndoFacade* facade = _document ? _document->undoFacade() : nullptr;
    const int level = facade ? facade->undoLevel() : 0;
    if (level <= 0) {
        fw::logf("%s - %@ : %i", "-[ExtPanelController _contentHasUnappliedChanges]", QStringLiteral("invalid undo level"),
                 level);
        return false;
    }
    fw::UndoManager* m = facade->currentUndoManager();
    return m && m->canUndo();
}

bool ExtPanelController::applyButtonIsEnabled() const
{
    UndoFacade* facade = _document ? _document->undoFacade() : nullptr;
    // The level is tested first, so asking while no panel level is open answers false without
    // reaching the log in _contentHasUnappliedChanges.
    return facade && facade->undoLevel() > 0 && _contentHasUnappliedChanges();
}

// The property is computed and has no setter, so this empty change is what makes the bound button
// read it again. It has to be called whenever the undo state may have changed.
void ExtPanelController::undoCommandCountChanged()
{
    willChangeValueForKey(ApplyButtonIsEnabledKey);
    didChangeValueForKey(ApplyButtonIsEnabledKey);
}

void ExtPanelController::_pushToStack(AccessorServices* accessor)
{
    fw::Ref<fw::Object> snapshot = _keepCurrentStateForFinalUndo(accessor);
    // A subclass without a snapshot still gets a placeholder on the stack, so that each later pop
    // finds its entry.
    _propertiesDescStack.push_back(snapshot ? snapshot : fw::make<fw::Object>());
}

fw::Ref<fw::Object> ExtPanelController::_popFromStack()
{
    if (_propertiesDescStack.empty()) {
        fw::logf("%s - %@", "-[ExtPanelController _popFromStack]", QStringLiteral("_propertiesDescStack contains no objects"));
        return nullptr;
    }
    fw::Ref<fw::Object> top = _propertiesDescStack.back();
    _propertiesDescStack.pop_back();
    return top;
}

void ExtPanelController::_begin2ndLevelUndo()
{
    UndoFacade* facade = _document ? _document->undoFacade() : nullptr;
    if (!facade) {
        fw::logf("%s - %@ == NULL", "-[ExtPanelController _begin2ndLevelUndo]", QStringLiteral("_document"));
        return;
    }
    facade->incrementUndoLevel(this);
}

void ExtPanelController::_end2ndLevelUndo()
{
    UndoFacade* facade = _document ? _document->undoFacade() : nullptr;
    if (!facade) {
        fw::logf("%s - %@ == NULL", "-[ExtPanelController _end2ndLevelUndo]", QStringLiteral("_document"));
        return;
    }
    facade->decrementUndoLevel();
}

// Runs work once, under the current accessor unless alwaysNew is set, otherwise under a new one
// for the document. Without a document the new accessor is null, so work has to cope with that.
// The new accessor lives until work has returned.
template <class Work>
void ExtPanelController::_withAccessor(bool alwaysNew, int reason, Work work)
{
    if (!alwaysNew)
        if (AccessorServices* current = AccessorServices::GetCurrentAccessor()) {
            work(current);
            return;
        }
    std::unique_ptr<AccessorServices> own;
    if (DocumentHandle* doc = _document ? _document->myDocument() : nullptr)
        own = AccessorServices::makeDocumentAccessor(doc, reason, true);
    work(own.get());
}

void ExtPanelController::doEndSheetConfirm(fw::Object*)
{
    // Ending the sheet can release the last other reference; this one keeps the object valid for
    // the lines that follow. The other actions do the same.
    fw::Ref<ExtPanelController> keep(this);
    bool proceed = true;
    if (_window) {
        // Giving up the first responder ends a running text edit. A field that refuses to end it
        // stops the confirmation, and the sheet stays open for a correction.
        if (!_window->makeFirstResponder(nullptr)) {
            proceed = false;
        } else if (dynamic_cast<fw::TextField*>(_window->firstResponder())) {
            fw::logf("%s - %@", "-[ExtPanelController doEndSheetConfirm:]", QStringLiteral("reject because of text field"));
            proceed = false;
        }
    }
    if (proceed) {
        _forceApplyTextFieldValues();
        _withAccessor(false, AccessorReason::EditCommand, [this](AccessorServices* a) { _doEndSheetConfirm(a); });
    }
    _frameStorage->restoreFrame();
}

void ExtPanelController::_doEndSheetConfirm(AccessorServices* accessor)
{
    // Read before the level is closed, because afterwards the current undo manager is no longer
    // the panel's and the answer would be about something else.
    const bool changed = _contentHasUnappliedChanges();
    _end2ndLevelUndo();
    fw::Ref<fw::Object> snapshot = _popFromStack();
    // Runs after the panel's level is closed, so the final undo is set up on the level outside it.
    // Without changes the snapshot is simply dropped.
    if (changed)
        _applyAndSetupFinalUndo(true, snapshot.get(), accessor);
    _cleanUpEditingData(accessor);
    if (!_window) {
        fw::logf("%s - %@ == NULL", "-[ExtPanelController _doEndSheetConfirm:]", QStringLiteral("_window"));
        return;
    }
    _window->makeFirstResponder(nullptr);
    _endSheet(ReturnConfirm);
}

// Both branches lead to sheetDidEnd: endSheet through the handler given to beginSheet, the other
// by a direct call for a window that was never shown as a sheet. The callers make sure that
// _window exists.
void ExtPanelController::_endSheet(int returnCode)
{
    _window->orderOut(nullptr);
    if (_sheetShown && _window->sheetParent())
        _window->sheetParent()->endSheet(_window.get(), returnCode);
    else
        sheetDidEnd(returnCode);
}

void ExtPanelController::doEndSheetCancel(fw::Object*)
{
    fw::Ref<ExtPanelController> keep(this);
    // Unlike Confirm, Cancel does not ask the first responder for permission, so a field that
    // refuses its text cannot hold the panel open.
    _forceApplyTextFieldValues();
    _withAccessor(false, AccessorReason::EditCommand, [this](AccessorServices* a) { _doEndSheetCancel(a); });
    _frameStorage->restoreFrame();
}

void ExtPanelController::_doEndSheetCancel(AccessorServices* accessor)
{
    _end2ndLevelUndo();
    // The snapshot is taken off and dropped, which keeps the stack balanced; nothing is passed to
    // _applyAndSetupFinalUndo.
    _popFromStack();
    _cleanUpEditingData(accessor);
    if (_window)
        _endSheet(ReturnCancel);
}

void ExtPanelController::doApply(fw::Object*)
{
    fw::Ref<ExtPanelController> keep(this);
    _forceApplyTextFieldValues();
    // Asks for a new accessor even if one is current, so the applied changes have an accessor of
    // their own that ends with this call while the panel stays open.
    _withAccessor(true, AccessorReason::EditCommand, [this](AccessorServices* a) { _doApply(a); });
}

void ExtPanelController::_doApply(AccessorServices* accessor)
{
    // Tested after doApply has forced the text field values, so a value taken over just then
    // already counts as a change.
    if (!applyButtonIsEnabled()) {
        fw::logf("%s - %@ : %@", "-[ExtPanelController _doApply:]", QStringLiteral("apply button is not enabled"),
                 className());
        return;
    }
    const bool changed = _contentHasUnappliedChanges();
    _end2ndLevelUndo();
    fw::Ref<fw::Object> snapshot = _popFromStack();
    if (changed)
        _applyAndSetupFinalUndo(true, snapshot.get(), accessor);
    // Starts the next round: the stack goes from one entry to none and back to one, and the new
    // snapshot holds the state just applied. A later Cancel or Confirm then deals only with what
    // was edited since.
    _begin2ndLevelUndo();
    _pushToStack(accessor);
    // The undo level is a new one, so the Apply button has to read its state again.
    undoCommandCountChanged();
}

void ExtPanelController::sheetDidEnd(int)
{
    fw::Ref<ExtPanelController> keep(this);
    _sheetShown = false;
    _withAccessor(false, AccessorReason::AdHocChange, [this](AccessorServices* a) {
        doTriggerShutdownPanel(a);
        // Each way of ending has taken its snapshot off by now, so a remaining entry points to an
        // unpaired push; it is only logged.
        if (!_propertiesDescStack.empty())
            fw::logf("%s - %@ : %i", "-[ExtPanelController _sheetDidEnd:returnCode:]",
                     QStringLiteral("_propertiesDescStack contains elements"), int(_propertiesDescStack.size()));
    });
}

// The text edit is ended and the observers are removed while the document is still set, since both
// may need it. Once it is cleared, applyButtonIsEnabled answers false and the undo methods only
// log.
void ExtPanelController::shutdownPanel(AccessorServices*)
{
    if (_window)
        _window->makeFirstResponder(nullptr);
    _unregisterKVO();
    _document = nullptr;
}
