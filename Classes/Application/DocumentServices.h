#pragma once
// The document's side of the seams the lower folders declare (the parts the document owns), and the
// package folders of incomplete paths. Installed once by connectServices().

void connectDocumentServices();
