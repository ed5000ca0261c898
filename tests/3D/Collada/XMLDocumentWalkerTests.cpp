// The depth-first walk by delegates, and the model readers' seam the Collada reader joins.

#include "Classes/3D/Importers/Collada/ColladaElement.h"
#include "Classes/3D/Importers/Collada/ConnectCollada.h"
#include "Classes/3D/Importers/Collada/XMLDocumentWalker.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Platform/Archive/XMLDocument.h"
#include "Platform/Core/Seam.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Does nothing itself; Recorder only compares its address to see which object the walker hands
// back.
struct WalkMadeElement : ColladaElement {
    bool BeginElement(XMLParserContext&, const fw::XMLElement*, ColladaElement*, const XMLAttributes&, bool&) override
    {
        return true;
    }
};

// Writes down every call: "begin name", "end name", "make name"; the document is "#doc". Elements
// named in `make` get an element object, which must come back with that element's begin and end.
struct Recorder : XMLParserDelegate {
    QString make;
    // Owns the objects; the walker gets raw pointers, which stay good while the vector grows
    // because each object has its own allocation.
    std::vector<std::unique_ptr<ColladaElement>> made;
    std::vector<QString> objectsSeen;  // "name: made" or "name: none" per begin and end
    std::vector<QString> calls;
    QString skip;                 // BeginElement answers false for this element
    bool caseSensitive = true;
    std::vector<size_t> attributeCounts;
    // The attributes the caller had set before the walk, compared when the document ends.
    const XMLAttributes* ownerAttributes = nullptr;
    bool restored = true;
    QString objectOf(const fw::XMLElement* element, const ColladaElement* object) const
    {
        const QString name = element ? element->name() : QStringLiteral("#doc");
        if (!object)
            return name + ": none";
        for (const auto& m : made)
            if (m.get() == object)
                return name + ": made";
        // A pointer this recorder never made; the word shows up in objectsSeen and fails the
        // comparison there.
        return name + ": stray";
    }
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override
    {
        objectsSeen.push_back(objectOf(element, object));
        EXPECT_FALSE(handled);
        // Set so that the check above also catches a flag carried over from one element to the
        // next: each call must come in with false.
        handled = true;
        calls.push_back("begin " + (element ? element->name() : QStringLiteral("#doc")));
        if (element) {
            attributeCounts.push_back(attributes.Count());
            // During an element's begin, the context must point at the very attributes passed
            // along, not at a copy.
            EXPECT_EQ(context.currentAttributes, &attributes);
        }
        return !element || element->name() != skip;
    }
    bool EndElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                    const XMLAttributes&) override
    {
        objectsSeen.push_back(objectOf(element, object));
        calls.push_back("end " + (element ? element->name() : QStringLiteral("#doc")));
        // A null element stands for the document. By its end call the context must already point
        // at the caller's attributes again.
        if (!element)
            restored = restored && context.currentAttributes == ownerAttributes;
        return true;
    }
    ColladaElement* CreateElementObject(const QString& name) override
    {
        // Written down before the name is tested, so a "make" entry means the walker asked, not
        // that an object was made.
        calls.push_back("make " + name);
        if (name != make)
            return nullptr;
        made.push_back(std::make_unique<WalkMadeElement>());
        return made.back().get();
    }
    bool IsCaseSensitive() const override { return caseSensitive; }
};

std::vector<QString> walk(const QByteArray& xml, Recorder& r)
{
    // Held here for the whole walk, since Parse gets only the raw pointer.
    fw::Ref<fw::XMLDocument> d = fw::XMLDocument::documentWithData(xml);
    XMLDocumentWalker walker;
    XMLParserContext context;
    XMLAttributes owner;
    // Gives the context a known address to return to; Recorder checks it at the document's end,
    // and the line after Parse once more when the walk is over.
    context.currentAttributes = &owner;
    context.walker = &walker;
    r.ownerAttributes = &owner;
    EXPECT_TRUE(walker.Parse(d.get(), context, r));
    EXPECT_EQ(context.currentAttributes, &owner);
    return r.calls;
}

TEST(XMLDocumentWalker, VisitsElementsOnlyInDocumentOrder)
{
    Recorder r;
    // The comment, the processing instruction and the text leave no entry. Each element is asked
    // for its object before its begin, and ends after its children.
    EXPECT_EQ(walk("<r><!-- c --><?pi x?>text<a k=\"1\" l=\"2\"><b/></a></r>", r),
              (std::vector<QString>{"begin #doc", "make r", "begin r", "make a", "begin a", "make b", "begin b", "end b",
                                    "end a", "end r", "end #doc"}));
    // One count per element in begin order: r has 0, a has 2 (k and l), b has 0. The document's
    // own begin adds none.
    EXPECT_EQ(r.attributeCounts, (std::vector<size_t>{0, 2, 0}));
    EXPECT_TRUE(r.restored);
}

TEST(XMLDocumentWalker, HandsTheObjectMadeForAnElementToItsBeginAndEndOnly)
{
    Recorder r;
    r.make = "a";
    walk("<r><a><b/></a><a/></r>", r);
    // The entries below say only "made", not which object, so this count is what shows that the
    // second a got one of its own.
    EXPECT_EQ(r.made.size(), 2u);
    // b sees none although the object of the a around it is still open: objects aren't passed down
    // to children.
    EXPECT_EQ(r.objectsSeen, (std::vector<QString>{"#doc: none", "r: none", "a: made", "b: none", "b: none", "a: made",
                                                   "a: made", "a: made", "r: none", "#doc: none"}));
}

TEST(XMLDocumentWalker, SkipsTheChildrenOfAnElementBegunWithFalseButEndsIt)
{
    Recorder r;
    r.skip = "a";
    // There is no "make b" either: below a skipped element the delegate isn't even asked for
    // objects.
    EXPECT_EQ(walk("<r><a><b/></a></r>", r), (std::vector<QString>{"begin #doc", "make r", "begin r", "make a", "begin a",
                                                                   "end a", "end r", "end #doc"}));
}

TEST(XMLDocumentWalker, LowerCasesNamesForACaseInsensitiveDelegate)
{
    Recorder r;
    r.caseSensitive = false;
    // Only the name given to CreateElementObject is lower-cased; the element itself still answers
    // "Material" at begin and end.
    EXPECT_EQ(walk("<Material/>", r), (std::vector<QString>{"begin #doc", "make material", "begin Material", "end Material", "end #doc"}));
}

TEST(XMLDocumentWalker, WithoutADocumentNothingIsCalled)
{
    Recorder r;
    XMLDocumentWalker walker;
    XMLParserContext context;
    // Not even the begin and end of "#doc" are sent; the false result is all the caller gets.
    EXPECT_FALSE(walker.Parse(nullptr, context, r));
    EXPECT_TRUE(r.calls.empty());
}

// Plays the readers installed before the Collada reader. It counts the 3DS imports that reach it
// and fails the test if a Collada read does.
struct Other3DS : IModelReaders {
    int calls = 0;
    ObjectRootResource* ReadCollada(const QString&, const UpdateSceneObjectParams*, std::map<QString, MConfig*>&, bool&) override
    {
        ADD_FAILURE() << "the Collada reader should answer";
        return nullptr;
    }
    ObjectRootResource* Import3DS(const QString&, DocumentHandle*, uint32_t*) override
    {
        ++calls;
        return nullptr;
    }
    TemplateObjectRootNode* ReadDVT(const QString&) override { return nullptr; }
    void DeleteTemplateRoot(TemplateObjectRootNode*) override {}
    ObjectNode* TemplateRootSceneObject(TemplateObjectRootNode*, const UpdateSceneObjectParams*) override { return nullptr; }
};

TEST(ColladaServices, TheReaderJoinsTheModelReadersAndPassesOtherKindsOn)
{
    Other3DS other;
    fw::Seam<IModelReaders>::install(&other);
    // Must follow the install above: the Collada reader passes other kinds on to the readers it
    // finds in the seam when it connects.
    connectColladaServices();
    EXPECT_NE(&fw::Seam<IModelReaders>::get(), &other);
    fw::Seam<IModelReaders>::get().Import3DS("/none.3ds", nullptr, nullptr);
    EXPECT_EQ(other.calls, 1);
    std::map<QString, MConfig*> configs;
    // Starts false, so the true expected below must have been set by the reader for the file that
    // doesn't exist.
    bool noDocument = false;
    EXPECT_EQ(fw::Seam<IModelReaders>::get().ReadCollada("/no/such/file.dae", nullptr, configs, noDocument), nullptr);
    EXPECT_TRUE(noDocument);
    // The run's readers again, following nothing before them as the start-up connected them.
    fw::Seam<IModelReaders>::install(nullptr);
    // Connected afresh because `other` ends with this test; a reader still passing on to it would
    // be left with a dangling pointer.
    connectColladaServices();
    EXPECT_TRUE(fw::Seam<IModelReaders>::connected());
}

}  // namespace
