#pragma once
// Edits that become undo steps of a document, and the plan as undo must give it back.

#include "DocumentFixture.h"

#include "Classes/Model/XMLSelectable.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/UI/Application.h"

#include <string>
#include <vector>

// One undo step of the document's: the floor's name changed as the floor panel changes it.
inline void renameFloorWithUndo(MyDocument& doc, Floor* floor, const QString& name)
{
    {
        AccessorDoc a(&doc, AccessorReason::EditCommand, true);
        doc.undoFacadeObject()->prepareUndoChangeProperties(floor->undoPropertiesDescsForKey("name", a.services.get()),
                                                            true, "name", 2, 0, a.services.get());
        floor->setValueForKeyPath(fw::Value(name), "properties.name");
    }
    fw::Application::sharedApplication()->endOfEvent();
}

// The plan without the document's counters (an undo gives back items, not the uniques handed out),
// with every piece of furniture and opening where it stands.
inline std::vector<std::string> planState(MyDocument& doc)
{
    std::vector<std::string> lines;
    for (const std::string& line : snapshot(doc).lines)
        if (line.rfind("property ", 0) != 0)
            lines.push_back(line);
    for (const fw::Value& f : *doc.building()->floors())
        for (fw::Array* list : {f.as<Floor>()->floorInternals().furnitures.get(), f.as<Floor>()->floorInternals().gaps.get()})
            for (const fw::Value& v : *list)
                if (auto* item = v.as<XMLSelectable>())
                    lines.push_back("item " + item->unique().toStdString() + " " + pointText(item->origin()) + " " +
                                    std::to_string(item->rotationOrAngle()));
    return lines;
}
