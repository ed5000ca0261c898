#pragma once
// The main 3D view's navigation panel asks its document's window, 3D bar and galleries here.

class INavVisDocuments;

INavVisDocuments& applicationNavVisDocuments();
