#pragma once
// Calls from the transactions and the building into the plan objects (walls, nodes, gaps,
// furniture, stairs, room surfaces, the camera representation, the plan view). The plan
// objects sit above this folder and answer these operations by name through their class's
// method table; an object that does not answer one gets no call, and the missing
// operation is logged once per class.

#include "Platform/Core/Array.h"
#include "Platform/Core/Object.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace PlanItem {

// Sends the operation when the object answers it (a method, or a key for operations without
// arguments); otherwise logs once per class and operation and answers null.
fw::Value send(fw::Object* item, const char* selector, const fw::Arguments& args = {});
bool answers(fw::Object* item, const char* selector);
// The operations send answers through the plan objects' and rooms' own C++ operations.
QStringList answeredByPlanObjects();

// Whether the object's class, or one of its superclasses, is named so.
bool isKindOfClassNamed(const fw::Object* item, const QString& className);
bool isMemberOfClassNamed(const fw::Object* item, const QString& className);

// Logs once that a collaborator the operation needs is not there (yet).
void logAbsentOnce(const char* function, const char* what);

// Frequently used operations (the names the plan objects register).
QString unique(fw::Object* item);
bool flag(fw::Object* item, const char* selector);  // a boolean operation; false when not answered
void invalidateBounds(fw::Object* item);
bool checkPointInObject(fw::Object* item, double x, double y);

// Objects of classes that come with other subsystems, made and called by class name. Until the
// class is there (or answers the operation) these log once and answer null.
fw::Ref<fw::Object> makeObject(const char* function, const char* className, const char* initialiser,
                               const fw::Arguments& args);
fw::Value sendToClass(const char* function, const char* className, const char* selector, const fw::Arguments& args);

}  // namespace PlanItem
