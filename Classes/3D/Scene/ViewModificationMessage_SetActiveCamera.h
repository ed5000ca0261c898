#pragma once
// Nothing posts it; applying it does nothing but the redraw that follows every view message.

#include "Classes/3D/Scene/ViewModificationMessage.h"

class ViewModificationMessage_SetActiveCamera : public ViewModificationMessage {
public:
    using ViewModificationMessage::ViewModificationMessage;
    QString GetTypeString() const override { return "SetActiveCamera"; }
    void Apply(SceneNode*) override {}
};
