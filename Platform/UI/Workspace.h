#pragma once
// The desktop's programs: a file opened with its default program, a folder shown in the file manager.

#include <QtCore/QString>
#include <functional>

namespace fw {

class Workspace {
public:
    // Hands the file or folder to the desktop's opener (xdg-open, else what Qt finds). When it
    // cannot be opened (no such file, no opener, or the opener found no program for it), `failed`
    // hears why: at once, or when the opener ends.
    static void openFile(const QString& path, std::function<void(const QString& reason)> failed);
};

}  // namespace fw
