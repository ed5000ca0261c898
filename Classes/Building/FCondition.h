#pragma once
// Filters that a point query asks whether it may return an item.

namespace fw { class Object; }

class FCondition {
public:
    virtual ~FCondition() = default;
    virtual bool AcceptSelectable(fw::Object* item) = 0;
};

class AcceptEverythingFCondition : public FCondition {
public:
    bool AcceptSelectable(fw::Object*) override { return true; }
    static AcceptEverythingFCondition* Instance();
};

// One shared instance: a result is valid only until the next call of Instance.
class ExcludeFCondition : public FCondition {
public:
    bool AcceptSelectable(fw::Object* item) override { return item != excluded; }
    static ExcludeFCondition* Instance(fw::Object* item);
    fw::Object* excluded = nullptr;  // not retained
};

class FConditionIsStackUnderlay : public FCondition {
public:
    bool AcceptSelectable(fw::Object* item) override;
};
