#include "Classes/Application/KeyedUnarchiverWithAccessors.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"

#include "Platform/Core/Log.h"

namespace {
void setupUnarchiverWithAccessors(fw::Class& c)
{
    c.addMethod("document", [](fw::Object* o, const fw::Arguments&) {
        return fw::Value(static_cast<fw::Object*>(static_cast<KeyedUnarchiverWithAccessors*>(o)->document()));
    });
    c.addMethod("building", [](fw::Object* o, const fw::Arguments&) {
        return fw::Value(static_cast<fw::Object*>(static_cast<KeyedUnarchiverWithAccessors*>(o)->building()));
    });
    c.addMethod("setBuilding:", [](fw::Object* o, const fw::Arguments& args) {
        static_cast<KeyedUnarchiverWithAccessors*>(o)->setBuilding(args.empty() ? nullptr : args[0].as<Building>());
        return fw::Value();
    });
}
}  // namespace

FW_DEFINE_CLASS_WITH(KeyedUnarchiverWithAccessors, fw::KeyedUnarchiver, fw::NotArchivable,
                     setupUnarchiverWithAccessors)

bool KeyedUnarchiverWithAccessors::initForReadingWithData(const QByteArray& data, MyDocument* document)
{
    _document = document;
    _building = nullptr;
    return fw::KeyedUnarchiver::initForReadingWithData(data);
}

MyDocument* KeyedUnarchiverWithAccessors::document() const
{
    if (!_document)
        fw::logf("%s - %@ == NULL", "-[KeyedUnarchiverWithAccessors document]", "_document");
    return _document;
}

Building* KeyedUnarchiverWithAccessors::building() const
{
    if (!_building)
        fw::logf("%s - %@ == NULL", "-[KeyedUnarchiverWithAccessors building]", "building");
    return _building;
}
