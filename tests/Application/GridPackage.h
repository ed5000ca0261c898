#pragma once
// A grid plan (GridPlan.h) saved as a package by a document without a window, for the benches and
// roads that open a large plan.

#include "tests/Application/GridPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"

#include "Platform/Core/RunLoop.h"

#include <QtCore/QString>

inline bool saveGridPackage(const QString& path, int rooms)
{
    auto doc = fw::make<MyDocument>();
    doc->init();
    doc->documentDidLoad();
    drawGrid(doc->building()->selectedFloor(), rooms, rooms);
    const bool ok = doc->saveToURL(path);
    doc->close();
    fw::RunLoop::main().runDue();
    return ok;
}
