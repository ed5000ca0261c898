#pragma once
// Strings in their plain, case-sensitive order.

#include "Classes/Base/pilIComparer.h"

#include <QtCore/QString>

class StringComparer : public pilIComparer<QString> {
public:
    int Compare(const QString& a, const QString& b) const override
    {
        int c = a.compare(b, Qt::CaseSensitive);
        return c > 0 ? 1 : c < 0 ? -1 : 0;
    }
};
