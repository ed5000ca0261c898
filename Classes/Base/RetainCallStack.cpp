#include "Classes/Base/RetainCallStack.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(RetainCallStack, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(DebugRetainTemplate, fw::Object, fw::NotArchivable)

void RetainCallStack::pushCall(const QString& call)
{
    _stack->addObject(call);
    _summary->addObject(call);
}

QString RetainCallStack::popCall()
{
    if (_stack->isEmpty())
        return QString();
    QString call = _stack->lastObject().toString();
    _stack->removeLastObject();
    return call;
}

QString RetainCallStack::topCall() const
{
    return _stack->lastObject().toString();
}

QString RetainCallStack::summary() const
{
    QString s = fw::format("SUMMARY count = %i; ", _summary->count());
    for (const fw::Value& call : _summary->allObjects())
        s += fw::format("%@; ", call);
    return s;
}

namespace DebugRetainCall {

RetainCallStack* _retainCallStackForObject(fw::Object*)
{
    fw::logf("%s - call forbidden! '%@'", "-[NSObject(DebugRetainCall) _retainCallStackForObject:]",
             "ENABLE_DEBUG_RETAIN_CALLS == NO");
    return nullptr;
}

void pushRetainCall(fw::Object* object, const QString& call)
{
    if (RetainCallStack* s = _retainCallStackForObject(object))
        s->pushCall(call);
}

QString popRetainCall(fw::Object* object)
{
    RetainCallStack* s = _retainCallStackForObject(object);
    return s ? s->popCall() : QString();
}

QString topRetainCall(fw::Object* object)
{
    RetainCallStack* s = _retainCallStackForObject(object);
    return s ? s->topCall() : QString();
}

QString summary(fw::Object* object)
{
    RetainCallStack* s = _retainCallStackForObject(object);
    return s ? s->summary() : QString();
}

void logRetainCount(fw::Object* object)
{
    if (object)
        fw::logf("%@ - retainCount %i", object->className(), object->retainCount());
}

}  // namespace DebugRetainCall

void DebugRetainTemplate::retainTraced()
{
    QString call = DebugRetainCall::popRetainCall(this);
    retain();
    if (call.isNull())
        fw::logf("%s - %@ == NULL", "-[DebugRetainTemplate retain]", "call");
    else
        fw::logf("  + %@ %i", call, retainCount());
}

void DebugRetainTemplate::releaseTraced()
{
    QString call = DebugRetainCall::popRetainCall(this);
    int after = retainCount() - 1;
    if (call.isNull())
        fw::logf("%s - %@ == NULL", "-[DebugRetainTemplate release]", "call");
    else
        fw::logf("  - %@ %i", call, after);
    release();
}
