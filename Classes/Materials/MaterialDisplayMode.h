#pragma once
// Who hears that the material library's display mode changed, once the thumbnail caches have let
// go of the old mode's pictures (the material fields then draw the new ones). Listeners are not
// retained; each removes itself before it goes.

class IMaterialDisplayModeListener {
public:
    virtual ~IMaterialDisplayModeListener() = default;
    virtual void materialDisplayModeDidChange() = 0;
};

namespace MaterialDisplayMode {
void addListener(IMaterialDisplayModeListener* listener);
void removeListener(IMaterialDisplayModeListener* listener);
void announce();
}  // namespace MaterialDisplayMode
