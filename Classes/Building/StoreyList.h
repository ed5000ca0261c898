#pragma once
// Storey names by level in the European convention (the level above the ground floor is the
// 1st floor) or the American one (it is the 2nd floor).

#include <QtCore/QString>

class IStoreyList {
public:
    virtual ~IStoreyList() = default;
    // Level 0 is the ground floor.
    virtual QString MakeLevelDescription(unsigned level) const = 0;
};

class StoreyList_Europe : public IStoreyList {
public:
    QString MakeLevelDescription(unsigned level) const override;
};

class StoreyList_USA : public IStoreyList {
public:
    QString MakeLevelDescription(unsigned level) const override;
};

// The convention of the user default "storeyListIndex": 0 Europe, any other value USA.
IStoreyList* GetStoreyList();
IStoreyList* GetStoreyListForIndex(int index);
