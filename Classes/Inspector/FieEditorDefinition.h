#pragma once
// The registry of field editors: which field editor class an editor type of a template attribute
// names, and the interface description (a small dictionary naming the editor by the abbreviation
// under "editorClass", with its titles and options) that the attribute becomes.

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QHash>

#include <functional>

class FieBase;
struct FieInitContext;

// How one editor type becomes a description; null for a type shown by no field.
class FieEditorDefEntry : public fw::Object {
    FW_OBJECT(FieEditorDefEntry, fw::Object)
public:
    using Getter = std::function<fw::Ref<fw::Dictionary>(const fw::Dictionary& attribute)>;
    FieEditorDefEntry* init();  // not to be used
    FieEditorDefEntry* initWithFieEditorClass(const QString& abbreviation, Getter getter);
    // The abbreviation of the registered class; empty for a type without one.
    QString fieEditorClass() const { return _fieEditorClass; }
    virtual fw::Ref<fw::Dictionary> fetchUIProperties(const fw::Dictionary& attribute) const;

private:
    QString _fieEditorClass;
    Getter _uiPropertiesGetter;
};

// The "Hidden" type: no class, no description.
class FieEditorDefEntry_Hidden : public FieEditorDefEntry {
    FW_OBJECT(FieEditorDefEntry_Hidden, FieEditorDefEntry)
public:
    fw::Ref<fw::Dictionary> fetchUIProperties(const fw::Dictionary&) const override { return {}; }
};

class FieEditorDefinition : public fw::Object {
    FW_OBJECT(FieEditorDefinition, fw::Object)
public:
    static FieEditorDefinition* shared();

    // A new description for the attribute; null for "Hidden", for an attribute without an editor
    // type and (logged) for an unknown type.
    fw::Ref<fw::Dictionary> uiProperties(const fw::Dictionary& attribute) const;
    // The abbreviation of the class registered for the type; empty when it has none or is unknown.
    QString fieEditorClassForEditorType(const QString& editorType) const;
    QStringList editorTypes() const { return _entries.keys(); }

    // The title of an attribute as the inspector shows it.
    static QString localizedTitle(const fw::Dictionary& attribute);

private:
    void _fill();
    void _addEntryHidden();
    void _addEntryWithKey(const QString& type, const QString& abbreviation, FieEditorDefEntry::Getter getter);
    QHash<QString, fw::Ref<FieEditorDefEntry>> _entries;
};

// The field editor classes by their abbreviation ("ExactSlider" is FieExactSlider).
class FieClassDefinition {
public:
    struct EditorClass {
        QString abbreviation;
        fw::Ref<FieBase> (*make)() = nullptr;
        // Height of an editor for the context.
        float (*reservedSpace)(const FieInitContext&) = nullptr;
        float (*upperMargin)(bool first) = nullptr;
        float (*lowerMargin)() = nullptr;
        float (*rightMargin)() = nullptr;
        bool isValid() const { return make != nullptr; }
    };
    // The class for the abbreviation; invalid when there is none.
    static EditorClass instantiateFieEditorClass(const QString& abbreviation);
    // A new editor of the context's class with its frame, stretching with its host's width.
    static fw::Ref<FieBase> instantiateFieEditor(const fw::Rect& frame, const FieInitContext& context);
    static void registerEditorClass(const EditorClass& c);
    static QStringList registeredAbbreviations();
};

// Registers a field editor class under its abbreviation at start-up.
template <class T>
struct FieRegistration {
    explicit FieRegistration(const char* abbreviation)
    {
        FieClassDefinition::EditorClass c;
        c.abbreviation = QString::fromLatin1(abbreviation);
        c.make = []() -> fw::Ref<FieBase> { return fw::make<T>(); };
        c.reservedSpace = &T::doGetReservedSpace;
        c.upperMargin = &T::doGetUpperMargin;
        c.lowerMargin = &T::doGetLowerMargin;
        c.rightMargin = &T::doGetRightMargin;
        FieClassDefinition::registerEditorClass(c);
    }
};
#define FIE_REGISTER(Cls, abbreviation) static const FieRegistration<Cls> fieRegistration_##Cls(abbreviation);
