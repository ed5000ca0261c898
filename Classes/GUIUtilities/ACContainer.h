#pragma once
// The container of a view's on-view instruction messages.

#include "Classes/GUIUtilities/AVContainer.h"

class ACContainer : public AVContainer {
    FW_OBJECT(ACContainer, AVContainer)
};
