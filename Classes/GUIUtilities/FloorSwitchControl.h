#pragma once
// The storey pop-up of the panels: 160 points wide, lists the building's floors top floor first, selects
// the building's selected floor and follows it both ways; a change of the storey naming scheme
// ("storeyListIndex") rebuilds the list.

#include "Classes/Base/PreferenceListeners.h"
#include "Classes/GUIUtilities/IFloorSwitchDocument.h"

#include "Platform/UI/PopUpButton.h"

class FloorSwitchControl : public fw::PopUpButton, public IPreferenceListener<StoreyListPreference> {
    FW_OBJECT(FloorSwitchControl, fw::PopUpButton)
public:
    static constexpr double Width = 160;
    static const QString StoreyListIndexKey;  // "storeyListIndex"
    static const QString SelectedFloorKey;    // "_selectedFloor"

    FloorSwitchControl() = default;
    ~FloorSwitchControl() override;
    static fw::Ref<FloorSwitchControl> floorSwitchControl(const fw::Rect& frame);

    // Width forced to 160, origin and height kept.
    void awakeFromNib();
    void setupFloorSwitchControl(IFloorSwitchDocument* document);
    void shutdownFloorSwitchControl();
    void resetFloorSwitchControl();
    // A floor chosen from the list: selected in the building under an accessor.
    void doSelectFloor(fw::MenuItem* item);
    // The last item whose represented object is the selected floor's unique; NotFound when none.
    static qint64 getSelectedIndex(fw::Menu* menu, IFloorSwitchDocument* document);

    bool didInit() const { return _didInit; }
    bool didShutdown() const { return _didShutdown; }
    void drawRect(const fw::Rect& dirtyRect) override;
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    void preferenceDidChange(StoreyListPreference) override;  // the floors' names change

private:
    void _registerKVO();
    void _unregisterKVO();
    void _selectBuildingFloor();
    IFloorSwitchDocument* _document = nullptr;  // not retained
    fw::Object* _observedBuilding = nullptr;
    bool _observingDefaults = false;
    bool _didInit = false;
    bool _didShutdown = false;
};
