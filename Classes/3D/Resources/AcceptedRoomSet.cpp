#include "Classes/3D/Resources/AcceptedRoomSet.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Set.h"

#include <algorithm>

AcceptedRoomSet::~AcceptedRoomSet()
{
    while (state) {
        ARSState* below = state->below;
        delete state;
        state = below;
    }
}

void AcceptedRoomSet::PushState()
{
    auto* entry = new ARSState();
    entry->below = state;
    state = entry;
}

void AcceptedRoomSet::PopState()
{
    if (!state) {
        fw::logf("%s - %@ == NULL", "PopState", QStringLiteral("this->state"));
        return;
    }
    ARSState* below = state->below;
    delete state;
    state = below;
}

int AcceptedRoomSet::Depth() const
{
    int n = 0;
    for (const ARSState* s = state; s; s = s->below)
        ++n;
    return n;
}

bool AcceptedRoomSet::IsAccepted(int32_t roomId) const
{
    if (!state || state->ids.empty())
        return true;
    return std::find(state->ids.begin(), state->ids.end(), roomId) != state->ids.end();
}
