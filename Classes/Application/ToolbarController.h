/*
 * Maps identifier strings to toolbar items: ToolbarController keeps a list of identifier and
 * handler pairs, and each handler knows how to make its own item. Handlers share the life cycle
 * declared in ITBIHandler (init with a document, document loaded, document closing), and
 * TBIHandlerBase gives defaults for it, so a simple handler overrides little more than its keys
 * and makeItem. Controls belong to their handler through counted references, while the document is
 * a bare pointer copied into the controller and every handler. Handlers that follow user defaults
 * or the model also inherit listener interfaces or override the observing callback.
 */
#pragma once
// The document window's toolbar: one handler per kind of item makes the item (a fresh one on every
// request), reacts to it and keeps its control in step with the document and the user defaults.

#include "Classes/Base/PreferenceListeners.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/Toolbar.h"

#include <QtCore/QUrl>
#include <functional>

// Used here only through pointers and references, so a forward declaration is enough and the
// document's headers stay out of every file that includes this one.
class AccessorDoc;
class MyDocument;
namespace fw {
class Button;
class Menu;
class MenuItem;
}  // namespace fw

// The bare interface that handlerForIdentifier answers. TBIHandlerBase inherits both fw::Responder
// and this, so the same handler can have a different address when seen as ITBIHandler; convert
// with a cast that knows both types and never reinterpret the pointer.
class ITBIHandler {
public:
    virtual ~ITBIHandler() = default;
    virtual void initWithDocument(MyDocument* document) = 0;
    virtual void documentDidLoad(MyDocument* document) = 0;
    virtual void documentWillClose() = 0;
    virtual fw::Ref<fw::ToolbarItem> makeItem() = 0;
    // Null means that the handler has no menu form of its own, so a caller has to test the result.
    // The floors, SC and options handlers override this.
    virtual fw::Ref<fw::MenuItem> makeMenuFormRepresentation() { return nullptr; }
};

class TBIHandlerBase : public fw::Responder, public ITBIHandler {
    FW_OBJECT(TBIHandlerBase, fw::Responder)
public:
    // Stores the same pointer as documentDidLoad below. An override that skips the base version
    // has to set _document itself, or document() keeps answering the earlier value.
    void initWithDocument(MyDocument* document) override { _document = document; }
    void documentDidLoad(MyDocument* document) override { _document = document; }
    // Leaves _document as it was. A handler that watches a preference or a model object has to
    // override this, because the base ends no observation.
    void documentWillClose() override {}
    fw::Ref<fw::ToolbarItem> makeItem() override;
    MyDocument* document() const { return _document; }
    // The item's identifier and help keys (the identifier is the localized text of the first).
    virtual const char* identifierKey() const { return ""; }
    virtual const char* helpKey() const { return ""; }
    // The identifier is localized text, so it differs between languages. Compare it with another
    // itemIdentifier() or with the string stored in the controller's list, not with the key
    // itself.
    QString itemIdentifier() const;

protected:
    fw::Ref<fw::ToolbarItem> _commonItem(const fw::Ref<fw::View>& view);
    void _setUpCommonItem(fw::ToolbarItem* item, const fw::Ref<fw::View>& view);
    // While the pop-up's menu is open the plan's timers (key moves, scrolling) stay stopped.
    void _stopTimersWhenMenuOpens(fw::PopUpButton* popUp);
    fw::Ref<fw::MenuItem> _overflowItem(const QString& label, const char* action);
    // Nothing resets this pointer when the document is destroyed, so no action or observation may
    // reach a handler after that point.
    MyDocument* _document = nullptr;  // not retained
};

// The one handler here whose control is segmented. It makes its item in its own makeItem instead
// of passing a pop-up to _commonItem, and it inherits helpKey from the base.
class TBIHandler_Toggle : public TBIHandlerBase {
    FW_OBJECT(TBIHandler_Toggle, TBIHandlerBase)
public:
    void initWithDocument(MyDocument* document) override;
    void documentDidLoad(MyDocument* document) override;
    void documentWillClose() override;
    const char* identifierKey() const override { return "STR_TOGGLE_TBID"; }
    fw::Ref<fw::ToolbarItem> makeItem() override;
    // A borrowed pointer: the handler's reference keeps the control alive, so don't hold on to the
    // result for longer than the handler.
    fw::SegmentedControl* control() const { return _segmentedControl.get(); }

private:
    fw::Ref<fw::SegmentedControl> _segmentedControl;
};

class TBIHandler_Zoom : public TBIHandlerBase {
    FW_OBJECT(TBIHandler_Zoom, TBIHandlerBase)
public:
    void initWithDocument(MyDocument* document) override;
    void documentDidLoad(MyDocument* document) override;
    void documentWillClose() override;
    const char* identifierKey() const override { return "STR_ZOOM_TBID"; }
    const char* helpKey() const override { return "STR_ZOOM_TBHELP"; }
    // Each call passes on the same pop-up, so the selection and the menu belong to the handler and
    // not to the item made. The pop-up has to exist before the first call, or a null view is
    // handed to _commonItem.
    fw::Ref<fw::ToolbarItem> makeItem() override { return _commonItem(_popUpButton); }
    fw::PopUpButton* control() const { return _popUpButton.get(); }

private:
    fw::Ref<fw::PopUpButton> _popUpButton;
};

// The listener's template argument names the preference to follow, and the change arrives in the
// overload of preferenceDidChange that takes that type. The parameter is only a tag for choosing
// the overload, which is why it has no name.
class TBIHandler_Perspective : public TBIHandlerBase, public IPreferenceListener<PerspectiveIndexPreference> {
    FW_OBJECT(TBIHandler_Perspective, TBIHandlerBase)
public:
    void initWithDocument(MyDocument* document) override;
    void documentDidLoad(MyDocument* document) override;
    void documentWillClose() override;
    const char* identifierKey() const override { return "STR_PERSPECTIVE_TBID"; }
    const char* helpKey() const override { return "STR_PERSPECTIVE_TBHELP"; }
    fw::Ref<fw::ToolbarItem> makeItem() override { return _commonItem(_popUpButton); }
    fw::PopUpButton* control() const { return _popUpButton.get(); }
    // Like the other actions in this header it takes the sender as a plain fw::Object, so the
    // implementation has to check the type before treating it as a menu item.
    void selectPerspective(fw::Object* sender);
    void editBlueprints(fw::Object* sender);
    void showOptions(fw::Object* sender);
    // Edit Blueprints… waits for the background editor.
    bool validateUserInterfaceItem(fw::Object* item) override;
    void preferenceDidChange(PerspectiveIndexPreference) override;

private:
    void _reselect();
    fw::Ref<fw::PopUpButton> _popUpButton;
    bool _observing = false;
};

// Each instantiation of the listener template is a separate base, so this class follows two
// preferences at once and overloads preferenceDidChange for each. Following another preference
// takes a further base and a further overload.
class TBIHandler_Floors : public TBIHandlerBase, public IPreferenceListener<UnderlyingFloorPreferences>,
                          public IPreferenceListener<StoreyListPreference> {
    FW_OBJECT(TBIHandler_Floors, TBIHandlerBase)
public:
    void initWithDocument(MyDocument* document) override;
    void documentDidLoad(MyDocument* document) override;
    void documentWillClose() override;
    const char* identifierKey() const override { return "STR_FLOORS_TBID"; }
    const char* helpKey() const override { return "STR_FLOORS_TBHELP"; }
    fw::Ref<fw::ToolbarItem> makeItem() override { return _commonItem(_popUpButton); }
    fw::Ref<fw::MenuItem> makeMenuFormRepresentation() override;
    fw::PopUpButton* control() const { return _popUpButton.get(); }

    void rebuildMenu();
    void updateSelection();
    void doSelectFloor(fw::Object* sender);
    void doEditFloor(fw::Object* sender);
    void doDuplicateCurrentFloor(fw::Object* sender);
    void doDeleteFloor(fw::Object* sender);
    void doShowOptions(fw::Object* sender);
    bool validateUserInterfaceItem(fw::Object* item) override;
    // Changes to observed objects come in here and are told apart by key path, whereas changes to
    // the user defaults come in through the two typed overloads below.
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    void preferenceDidChange(UnderlyingFloorPreferences) override;
    void preferenceDidChange(StoreyListPreference) override;

private:
    void _finish();
    fw::Ref<fw::PopUpButton> _popUpButton;
    // A bare pointer that keeps nothing alive. The observation has to be ended and this cleared
    // before the object it points to is destroyed, or the pointer is left dangling.
    fw::Object* _observedBuilding = nullptr;
};

// Has no control field and no life-cycle override; the document pointer in TBIHandlerBase is all
// the toolbar state it works with.
class TBIHandler_SC : public TBIHandlerBase {
    FW_OBJECT(TBIHandler_SC, TBIHandlerBase)
public:
    const char* identifierKey() const override { return "STR_SC_TBID"; }
    const char* helpKey() const override { return "STR_SC_TBHELP"; }
    fw::Ref<fw::ToolbarItem> makeItem() override;
    fw::Ref<fw::MenuItem> makeMenuFormRepresentation() override;
    void doShowSCEditorPanel(fw::Object* sender);
    bool validateUserInterfaceItem(fw::Object* item) override;  // the overflow menu's item
};

// Built like TBIHandler_SC: no control to keep in step, so it needs neither an observer nor any
// clean-up when the document closes.
class TBIHandler_Options : public TBIHandlerBase {
    FW_OBJECT(TBIHandler_Options, TBIHandlerBase)
public:
    const char* identifierKey() const override { return "STR_OPTIONS_TBID"; }
    const char* helpKey() const override { return "STR_OPTIONS_TBHELP"; }
    fw::Ref<fw::ToolbarItem> makeItem() override;
    fw::Ref<fw::MenuItem> makeMenuFormRepresentation() override;
    void doShowBuildingPropertiesPanel(fw::Object* sender);
    bool validateUserInterfaceItem(fw::Object* item) override;  // the overflow menu's item
};

// The share item's menu: export, print, and the pictures of the plan and the 3D view opened with
// the desktop's default program or shown in the file manager.
class ShareHandler : public fw::Responder {
    FW_OBJECT(ShareHandler, fw::Responder)
public:
    // Not part of the ITBIHandler life cycle, so the owner has to call this itself before a menu
    // action that needs the document can run.
    void initWithDocument(MyDocument* document) { _document = document; }
    void setupPopUpMenu(fw::Menu* menu);
    void doPrint(fw::Object* sender);
    void doExport(fw::Object* sender);
    // Writes the picture (plan: PNG 1280 × 720 of the selected floor; 3D: the view at that size)
    // into the user's cache folder and answers its path; empty when it could not be made.
    QString writeSharedPicture(bool threeD, QString* error = nullptr);
    // Opens the picture with the desktop's default program or shows it in the file manager
    // (MenuController::openFileWithDefaultApplication); an alert says when it cannot.
    void sharePicture(fw::MenuItem* item);

private:
    MyDocument* _document = nullptr;  // not retained
};

// Divides the work between two objects: this handler supplies the toolbar item, and the
// ShareHandler it owns holds the menu's actions with a document pointer of its own.
// documentDidLoad is not overridden, so the base version refreshes only the pointer in this
// object.
class TBIHandler_Share : public TBIHandlerBase {
    FW_OBJECT(TBIHandler_Share, TBIHandlerBase)
public:
    void initWithDocument(MyDocument* document) override;
    void documentWillClose() override;
    const char* identifierKey() const override { return "STR_SHARE_TBID"; }
    const char* helpKey() const override { return "STR_SHARE_TBHELP"; }
    fw::Ref<fw::ToolbarItem> makeItem() override { return _commonItem(_popUpButton); }
    fw::PopUpButton* control() const { return _popUpButton.get(); }
    ShareHandler* shareHandler() const { return _shareHandler.get(); }

private:
    fw::Ref<ShareHandler> _shareHandler;
    fw::Ref<fw::PopUpButton> _popUpButton;
};

// Carries the behaviour shared by the tool items. The classes generated below override just the
// six describing functions and add neither state nor logic, so a change in behaviour is made once,
// here.
class TBIHandler_ToolBase : public TBIHandlerBase {
    FW_OBJECT(TBIHandler_ToolBase, TBIHandlerBase)
public:
    virtual QString toolName() const;
    virtual const char* labelKey() const;
    virtual const char* toolTipKey() const;
    virtual QString grayImageName() const;
    virtual QString blueImageName() const;
    virtual qint64 toolIndex() const;

    void documentDidLoad(MyDocument* document) override;
    void documentWillClose() override;
    fw::Ref<fw::ToolbarItem> makeItem() override;
    void selectTool(fw::Object* sender);
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;

private:
    // One flag per handler object: each tool handler keeps its own observing state, independent of
    // the others.
    bool _observing = false;
};

// Name and Label have to be string literals, because the texts are joined by placing literals side
// by side. With "WallTool", "WALL" and 1 the class answers the label key STR_CHOOSER_WALL, the
// tooltip key STR_CHOOSER_WALL_TOOLTIP, the images WallTool_Gray and WallTool_Blue, and index 1.
// The macro is undefined after its last use so that it doesn't leak into files including this
// header.
#define DOMOVIA_TOOL_HANDLER(Cls, Name, Label, Index)                                        \
    class Cls : public TBIHandler_ToolBase {                                                  \
        FW_OBJECT(Cls, TBIHandler_ToolBase)                                                   \
    public:                                                                                   \
        QString toolName() const override { return QStringLiteral(Name); }                     \
        const char* labelKey() const override { return "STR_CHOOSER_" Label; }                 \
        const char* toolTipKey() const override { return "STR_CHOOSER_" Label "_TOOLTIP"; }    \
        QString grayImageName() const override { return QStringLiteral(Name "_Gray"); }        \
        QString blueImageName() const override { return QStringLiteral(Name "_Blue"); }        \
        qint64 toolIndex() const override { return Index; }                                   \
    };
// The indexes run from 0 to 5 without a gap or a repeat. A further tool needs a number of its own,
// or two handlers would answer the same toolIndex.
DOMOVIA_TOOL_HANDLER(TBIHandler_DragTool, "DragTool", "DRAG", 0)
DOMOVIA_TOOL_HANDLER(TBIHandler_WallTool, "WallTool", "WALL", 1)
DOMOVIA_TOOL_HANDLER(TBIHandler_VirtualWallTool, "VirtualWallTool", "VIRTUAL_WALL", 2)
DOMOVIA_TOOL_HANDLER(TBIHandler_DoorTool, "DoorTool", "DOOR", 3)
DOMOVIA_TOOL_HANDLER(TBIHandler_WindowTool, "WindowTool", "WINDOW", 4)
DOMOVIA_TOOL_HANDLER(TBIHandler_StairTool, "StairTool", "STAIR", 5)
#undef DOMOVIA_TOOL_HANDLER

class ToolbarController : public fw::Object, public fw::ToolbarDelegate {
    FW_OBJECT(ToolbarController, fw::Object)
public:
    static const QString ToolbarIdentifier;  // "Domovia_Toolbar__"
    ToolbarController* initWithDocument(MyDocument* document);
    void documentDidLoad(AccessorDoc& accessor);
    void documentWillClose(AccessorDoc& accessor);
    // Clears the controller's own pointer and nothing else. Each handler keeps a separate copy in
    // _document, which this call does not reach.
    void setDocumentToNull() { _document = nullptr; }

    // A new item for the identifier; none (logged) for an identifier no handler knows.
    fw::Ref<fw::ToolbarItem> itemForItemIdentifier(const QString& identifier);
    QStringList toolbarDefaultItemIdentifiers() const;
    QStringList toolbarAllowedItemIdentifiers() const;
    // The toolbar's delegate (its customization palette asks).
    QStringList toolbarAllowedItemIdentifiers(fw::Toolbar*) override { return toolbarAllowedItemIdentifiers(); }
    // The toolbar argument is ignored, so the delegate call and the direct call give the same
    // list.
    QStringList toolbarDefaultItemIdentifiers(fw::Toolbar*) override { return toolbarDefaultItemIdentifiers(); }
    // Goes through the same function as direct callers, so an unknown identifier gives the toolbar
    // a null reference here too.
    fw::Ref<fw::ToolbarItem> toolbarItemForItemIdentifier(fw::Toolbar*, const QString& identifier) override
    {
        return itemForItemIdentifier(identifier);
    }
    fw::Toolbar* toolbar() const { return _toolbar.get(); }
    MyDocument* document() const { return _document; }
    // The result is borrowed from _handlers, which keeps the handler alive.
    ITBIHandler* handlerForIdentifier(const QString& identifier) const;

private:
    void _makeHandlers();
    MyDocument* _document = nullptr;  // not retained
    // A vector keeps the order in which the handlers were added. The identifier is stored beside
    // the handler because the tool handlers override no identifierKey; this string is what tells
    // them apart in the list.
    std::vector<std::pair<QString, fw::Ref<TBIHandlerBase>>> _handlers;
    fw::Ref<fw::Toolbar> _toolbar;
};
