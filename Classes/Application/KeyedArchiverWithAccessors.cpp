#include "Classes/Application/KeyedArchiverWithAccessors.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"

#include "Platform/Core/Log.h"

namespace {
template <class Coder>
void setupCoderWithAccessors(fw::Class& c)
{
    c.addMethod("document", [](fw::Object* o, const fw::Arguments&) {
        return fw::Value(static_cast<fw::Object*>(static_cast<Coder*>(o)->document()));
    });
    c.addMethod("building", [](fw::Object* o, const fw::Arguments&) {
        return fw::Value(static_cast<fw::Object*>(static_cast<Coder*>(o)->building()));
    });
    c.addMethod("setBuilding:", [](fw::Object* o, const fw::Arguments& args) {
        static_cast<Coder*>(o)->setBuilding(args.empty() ? nullptr : args[0].as<Building>());
        return fw::Value();
    });
}
}  // namespace

FW_DEFINE_CLASS_WITH(KeyedArchiverWithAccessors, fw::KeyedArchiver, fw::NotArchivable,
                     setupCoderWithAccessors<KeyedArchiverWithAccessors>)

KeyedArchiverWithAccessors* KeyedArchiverWithAccessors::initForWritingWithDocument(MyDocument* document)
{
    _document = document;
    _building = nullptr;
    return this;
}

MyDocument* KeyedArchiverWithAccessors::document() const
{
    if (!_document)
        fw::logf("%s - %@ == NULL", "-[KeyedArchiverWithAccessors document]", "_document");
    return _document;
}

Building* KeyedArchiverWithAccessors::building() const
{
    if (!_building)
        fw::logf("%s - %@ == NULL", "-[KeyedArchiverWithAccessors building]", "building");
    return _building;
}
