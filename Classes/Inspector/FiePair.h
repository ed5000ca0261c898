#pragma once
// Two field editors in the room of one row, side by side or one above the other, that the list
// treats as one: a furniture item's rotation beside its proportional-scaling pop-up, a stair's
// floor span label beside its minus and plus buttons. A layout object places the two sides.

#include "Classes/Inspector/FieBase.h"

#include <memory>

class IFiePairConfig {
public:
    virtual ~IFiePairConfig() = default;
    virtual fw::Rect GetLeftFrame(const fw::Rect& bounds) const = 0;
    virtual fw::Rect GetRightFrame(const fw::Rect& bounds) const = 0;
    virtual unsigned GetLeftResizingMask() const = 0;
    virtual unsigned GetRightResizingMask() const = 0;
    virtual float CombineReservedSpace(float left, float right) const = 0;
};

// The left side takes what the fixed-width right side leaves.
class FiePairConfig_LeftExpandable : public IFiePairConfig {
public:
    explicit FiePairConfig_LeftExpandable(float rightWidth) : _w(rightWidth) {}
    fw::Rect GetLeftFrame(const fw::Rect& b) const override;
    fw::Rect GetRightFrame(const fw::Rect& b) const override;
    unsigned GetLeftResizingMask() const override { return 3; }
    unsigned GetRightResizingMask() const override { return 1; }
    float CombineReservedSpace(float left, float right) const override { return std::max(left, right); }

private:
    float _w;
};

// The right side takes what the fixed-width left side leaves.
class FiePairConfig_RightExpandable : public IFiePairConfig {
public:
    explicit FiePairConfig_RightExpandable(float leftWidth) : _w(leftWidth) {}
    fw::Rect GetLeftFrame(const fw::Rect& b) const override;
    fw::Rect GetRightFrame(const fw::Rect& b) const override;
    unsigned GetLeftResizingMask() const override { return 4; }
    unsigned GetRightResizingMask() const override { return 6; }
    float CombineReservedSpace(float left, float right) const override { return std::max(left, right); }

private:
    float _w;
};

class FiePairConfig_TopBottom : public IFiePairConfig {
public:
    fw::Rect GetLeftFrame(const fw::Rect& b) const override;
    fw::Rect GetRightFrame(const fw::Rect& b) const override;
    unsigned GetLeftResizingMask() const override { return 7; }
    unsigned GetRightResizingMask() const override { return 7; }
    float CombineReservedSpace(float left, float right) const override { return left + right; }
};

// What a concrete pair answers: the classes and keys of its sides and its layout.
struct FiePairDefinition {
    const char* leftClass;
    const char* rightClass;
    QString (*leftKey)(const QString& pairKey);
    QString (*rightKey)(const QString& pairKey);
    std::unique_ptr<IFiePairConfig> (*pairConfig)();
};

class FiePair : public FieBase {
    FW_OBJECT(FiePair, FieBase)
public:
    // The base, then the two sides (each binds and observes in its own initialiser).
    void initWithFrame_context(const fw::Rect& frame, const FieInitContext& context) override;
    virtual const FiePairDefinition* pairDefinition() const;
    static float reservedSpaceOfPair(const FiePairDefinition& pair, const FieInitContext& context);

    QString doGetEditorTitle(const fw::Dictionary&) override { return QString(); }
    void doBindControls(const fw::Dictionary&, const FieBindContext&, AccessorDoc*) override {}
    void doUnbindControls() override;
    void doRegisterKVO() override;
    void doUnregisterKVO() override;
    // The sides show the model's values again.
    void valueChanged() override;
    void mssClipAndSetValue(const fw::Value&, const QString&, fw::Object*) override {}
    std::vector<fw::Ref<fw::View>> mssSubControls() override;
    std::vector<fw::Ref<FieBase>> fieldEditors() override;
    void resetInspectorHeight() override;
    FieBase* leftField() const { return _leftField.get(); }
    FieBase* rightField() const { return _rightField.get(); }

private:
    fw::Ref<FieBase> _makeSide(const char* abbreviation, const QString& key, const fw::Rect& frame,
                               const FieInitContext& context);
    fw::Ref<FieBase> _leftField;
    fw::Ref<FieBase> _rightField;
};

class FieGeometryField : public FiePair {
    FW_OBJECT(FieGeometryField, FiePair)
public:
    static const FiePairDefinition& definition();
    static float doGetReservedSpace(const FieInitContext& context) { return reservedSpaceOfPair(definition(), context); }
    const FiePairDefinition* pairDefinition() const override { return &definition(); }
};
