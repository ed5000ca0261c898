#pragma once
// Running an open or save panel modally with a starting folder and allowed file types.
// This desktop has one file-panel path: the folder and the types are set on the panel and the file name
// is not used, as on every current system; the system-version query answers "not older".

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace fw {
class SavePanel;
}

// Each answers the panel's modal result (ModalResponseOK or ModalResponseCancel).
int _internalRunModal(fw::SavePanel* panel, const QString& directoryURL, const QString& fileName,
                      const QStringList& fileTypes);
int RunOpenPanelModalWithTypes(fw::SavePanel* panel, const QStringList& fileTypes);
int RunOpenPanelModalInDirectory(fw::SavePanel* panel, const QString& directoryURL);
int RunOpenPanelModalInDirectoryPath(fw::SavePanel* panel, const QString& directoryPath, const QString& fileName,
                                     const QStringList& fileTypes);
int RunOpenPanelModalInDirectoryWithFile(fw::SavePanel* panel, const QString& directoryURL, const QString& fileName,
                                         const QStringList& fileTypes);

// Always false here: no caller depends on an older system's panel calls.
bool IsSystemOlderThan10_6();
