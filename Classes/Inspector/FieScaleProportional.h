#pragma once
// The pop-up that chooses how an item keeps its proportions when one of its sizes changes, and
// the behaviours that fill it: a piece of furniture stores the entry's index, a stair only its
// free (0) and front (3) modes. The background editor's plan image has a pop-up of its own.

#include "Classes/Inspector/FieSingleControl.h"

#include "Platform/UI/PopUpButton.h"

#include <memory>

class ISPFieldBehaviour {
public:
    virtual ~ISPFieldBehaviour() = default;
    // One entry per key of the group, in its order, each tagged with the value it stores.
    virtual void fillButtonMenu(const QString& enumGroup, fw::PopUpButton* button) = 0;
};

class SPFieldBehaviour_Furniture : public ISPFieldBehaviour {
public:
    void fillButtonMenu(const QString& enumGroup, fw::PopUpButton* button) override;
};

class SPFieldBehaviour_Stair : public ISPFieldBehaviour {
public:
    void fillButtonMenu(const QString& enumGroup, fw::PopUpButton* button) override;
};

class SPFieldBehaviourFacade {
public:
    static std::unique_ptr<ISPFieldBehaviour> behaviourForItem(fw::Object* item);
};

class FieScaleProportionalField : public FieSingleControl<fw::PopUpButton> {
    FW_OBJECT(FieScaleProportionalField, FieSingleControlBase)
public:
    static float doGetLeftMargin() { return 10; }
    float leftMargin() const override { return 10; }
    float doGetEditorTitleLeftOffset() override { return 10; }
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void valueChanged() override;
    void controlChanged() override;

private:
    std::unique_ptr<ISPFieldBehaviour> _behaviour;
};

// The background editor's pop-up: the free mode (0) or the front mode (3).
class FieScaleProportionalBGField : public FieSingleControl<fw::PopUpButton> {
    FW_OBJECT(FieScaleProportionalBGField, FieSingleControlBase)
public:
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void valueChanged() override;
    void controlChanged() override;
};
