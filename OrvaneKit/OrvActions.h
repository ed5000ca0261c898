#pragma once
// Registers an action (an operation taking the sender) of a class under its name, for
// target-action from buttons, toolbar items and menus.

#include "Platform/Core/Value.h"

template <class T>
void OrvAddAction(fw::Class& c, const char* name, void (T::*fn)(fw::Object*))
{
    c.addMethod(name, [fn](fw::Object* self, const fw::Arguments& args) {
        (static_cast<T*>(self)->*fn)(args.empty() ? nullptr : args[0].toObject());
        return fw::Value();
    });
}
