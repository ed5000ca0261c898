#pragma once
// Who hears that a furniture's composite cells got new models: their fields may be others, so the
// inspector's composite field builds its cells' editors again. Listeners are per furniture and not
// retained; each removes itself before it goes. Announced where the scene rebuilds the models.

class Furniture;

class IFurnitureCellsListener {
public:
    virtual ~IFurnitureCellsListener() = default;
    virtual void furnitureCellsDidChange(Furniture* furniture) = 0;
};

namespace FurnitureCells {
void addListener(Furniture* furniture, IFurnitureCellsListener* listener);
void removeListener(Furniture* furniture, IFurnitureCellsListener* listener);
// Each listener of the furniture hears it once, while it is still listed.
void announce(Furniture* furniture);
}  // namespace FurnitureCells
