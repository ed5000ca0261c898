#pragma once
// Retain tracing: the call texts pushed for one object, in order and counted. Retain tracing is
// switched off, so the per-object stacks of DebugRetainCall are never made.

#include "Platform/Core/Array.h"
#include "Platform/Core/Set.h"

class RetainCallStack : public fw::Object {
    FW_OBJECT(RetainCallStack, fw::Object)
public:
    void pushCall(const QString& call);
    QString popCall();  // the last call pushed; null when none
    QString topCall() const;
    // "SUMMARY count = <distinct calls>; " then "<call>; " for each.
    QString summary() const;

private:
    fw::Ref<fw::Array> _stack = fw::Array::create();
    fw::Ref<fw::CountedSet> _summary = fw::make<fw::CountedSet>();
};

// The retain-tracing extension of every object.
namespace DebugRetainCall {
RetainCallStack* _retainCallStackForObject(fw::Object* object);  // none: tracing is off
void pushRetainCall(fw::Object* object, const QString& call);
QString popRetainCall(fw::Object* object);
QString topRetainCall(fw::Object* object);
QString summary(fw::Object* object);
void logRetainCount(fw::Object* object);
}  // namespace DebugRetainCall

// A base class for objects under retain tracing: its traced retain and release log the call
// popped for them with the new count.
class DebugRetainTemplate : public fw::Object {
    FW_OBJECT(DebugRetainTemplate, fw::Object)
public:
    void retainTraced();
    void releaseTraced();
};
