#pragma once
// Behaviour of a background accessor: the document's answers, its own resort.

#include "Classes/Transactions/ACBehaviour_Doc.h"

class ACBehaviour_BG : public ACBehaviour_Doc {
public:
    using ACBehaviour_Doc::ACBehaviour_Doc;
    void ResortItemsInFloor() override;
    void ResortItemsInFloor(Floor* floor) override;
};
