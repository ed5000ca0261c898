/*
 * Answers the floor view's questions by passing them to the document, its navigation controller,
 * the window commands or the shared document controller. The only state kept here is the document
 * pointer set by initWithDocument; while it is null, the queries that need it answer null, 0 or
 * false and the requests that need it do nothing.
 */
#include "Classes/Application/PlanDocument.h"

#include "Classes/3D/View/NavController.h"
#include "Classes/Application/GUILayout.h"
#include "Classes/Application/GUIPrefs.h"
#include "Classes/Application/MenuController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/MyDocumentController.h"

#include "Platform/Core/Seam.h"

FW_DEFINE_CLASS(PlanDocument, FloorViewDocument, fw::NotArchivable)

PlanDocument* PlanDocument::initWithDocument(MyDocument* document)
{
    // Set before the base initialiser runs, so an override reached from there already finds the
    // document.
    _document = document;
    initWithModelDocument(document);
    return this;
}

fw::Object* PlanDocument::propertiesOwner() { return _document; }

QString PlanDocument::keyPathForToolIndex() const { return GUIPrefs::keyPathForToolIndex(); }

int PlanDocument::navMode() { return _document ? _document->navMode() : 0; }

bool PlanDocument::mainWindowShowsSheet() { return _document && _document->mainWindowIsBlockedBySheet(); }

void PlanDocument::reactToDoubleClick(AccessorDoc& accessor)
{
    if (ILSwitchBehaviour* behaviour = _document ? _document->ilSwitchBehaviour() : nullptr)
        behaviour->reactToDoubleClick(accessor);
}

bool PlanDocument::navigationKeyDown(fw::Event* event, AccessorDoc& accessor)
{
    NavController* nav = _document ? _document->navController() : nullptr;
    return nav && nav->doKeyDown(event, accessor);
}

void PlanDocument::showBackgroundEditorPanel(AccessorDoc&)
{
    if (_document)
        fw::Seam<IWindowCommands>::get().showBackgroundEditorPanel(_document);
}

void PlanDocument::openPreferencePanelShowingFloorViewPrefs()
{
    // Goes through the shared controller, not _document, so it does not depend on a document being
    // set.
    if (MyDocumentController* controller = MyDocumentController::sharedDocumentController())
        controller->openPreferencePanelShowingFloorViewPrefs();
}
