#pragma once
// Objects that archive themselves in keyed archives implement this beside fw::Object and
// declare their class archivable (FW_DEFINE_CLASS(..., fw::Archivable)).

namespace fw {

class KeyedArchiver;
class KeyedUnarchiver;

class Coding {
public:
    virtual ~Coding() = default;
    // Writes the object's keys; subclasses call their superclass's operation first.
    virtual void encodeWithCoder(KeyedArchiver& coder) = 0;
    // The initialiser for a freshly made object (Class::createInstance). Answers false when
    // the archive cannot make a sound object; the unarchiver then fails as a whole and the
    // object is dropped. Subclasses call their superclass's initialiser first.
    virtual bool initWithCoder(KeyedUnarchiver& coder) = 0;
};

}  // namespace fw
