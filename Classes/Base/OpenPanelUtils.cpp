/*
 * Applies a starting folder and allowed file types to a file panel and runs it modally. The
 * RunOpenPanel functions differ only in which settings they take; they pass empty values for the
 * rest and all end in _internalRunModal.
 */
#include "Classes/Base/OpenPanelUtils.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/SavePanel.h"

int _internalRunModal(fw::SavePanel* panel, const QString& directoryURL, const QString& fileName,
                      const QStringList& fileTypes)
{
    Q_UNUSED(fileName);
    // A missing panel answers as if the user had cancelled, so callers need no separate case.
    if (!panel)
        return fw::ModalResponseCancel;
    // Empty means not given: a folder or type list set on the panel beforehand then stays in
    // force.
    if (!directoryURL.isEmpty())
        panel->setDirectoryURL(directoryURL);
    if (!fileTypes.isEmpty())
        panel->setAllowedFileTypes(fileTypes);
    return panel->runModal();
}

int RunOpenPanelModalWithTypes(fw::SavePanel* panel, const QStringList& fileTypes)
{
    return _internalRunModal(panel, QString(), QString(), fileTypes);
}

int RunOpenPanelModalInDirectory(fw::SavePanel* panel, const QString& directoryURL)
{
    return _internalRunModal(panel, directoryURL, QString(), QStringList());
}

int RunOpenPanelModalInDirectoryPath(fw::SavePanel* panel, const QString& directoryPath, const QString& fileName,
                                     const QStringList& fileTypes)
{
    return _internalRunModal(panel, directoryPath, fileName, fileTypes);
}

int RunOpenPanelModalInDirectoryWithFile(fw::SavePanel* panel, const QString& directoryURL, const QString& fileName,
                                         const QStringList& fileTypes)
{
    return _internalRunModal(panel, directoryURL, fileName, fileTypes);
}

bool IsSystemOlderThan10_6() { return false; }
