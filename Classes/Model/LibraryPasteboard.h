#pragma once
// The drag of a library model from the furniture gallery to the plan or the 3D view: the
// pasteboard type the gallery's cells declare, and what they write for it (the model's
// incomplete path as text). A receiver in this process may also recognise the drag by its
// source, a gallery cell.

#include "Platform/UI/Pasteboard.h"

#include <QtCore/QString>

namespace LibraryPasteboard {

inline QString type() { return QStringLiteral("DMV_LibGallery_PboardType"); }

inline void write(fw::Pasteboard* pasteboard, const QString& incompletePath)
{
    if (pasteboard)
        pasteboard->setString(incompletePath, type());
}

// The model's incomplete path; empty when the pasteboard holds no library drag.
inline QString read(const fw::Pasteboard* pasteboard)
{
    return pasteboard && pasteboard->types().contains(type()) ? pasteboard->stringForType(type()) : QString();
}

}  // namespace LibraryPasteboard
