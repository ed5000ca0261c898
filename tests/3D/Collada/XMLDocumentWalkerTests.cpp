// The depth-first walk by delegates, and the model readers' seam the Collada reader joins.

#include "Classes/3D/Importers/Collada/ConnectCollada.h"
#include "Classes/3D/Importers/Collada/XMLDocumentWalker.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Platform/Archive/XMLDocument.h"
#include "Platform/Core/Seam.h"

#include <gtest/gtest.h>

namespace {

// Writes down every call: "begin name", "end name", "make name"; the document is "#doc".
struct Recorder : XMLParserDelegate {
    std::vector<QString> calls;
    QString skip;                 // BeginElement answers false for this element
    bool caseSensitive = true;
    std::vector<size_t> attributeCounts;
    const XMLAttributes* ownerAttributes = nullptr;
    bool restored = true;
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, void*, const XMLAttributes& attributes,
                      bool& handled) override
    {
        EXPECT_FALSE(handled);
        handled = true;
        calls.push_back("begin " + (element ? element->name() : QStringLiteral("#doc")));
        if (element) {
            attributeCounts.push_back(attributes.Count());
            EXPECT_EQ(context.currentAttributes, &attributes);
        }
        return !element || element->name() != skip;
    }
    bool EndElement(XMLParserContext& context, const fw::XMLElement* element, void*, const XMLAttributes&) override
    {
        calls.push_back("end " + (element ? element->name() : QStringLiteral("#doc")));
        if (!element)
            restored = restored && context.currentAttributes == ownerAttributes;
        return true;
    }
    void* CreateElementObject(const QString& name) override
    {
        calls.push_back("make " + name);
        return nullptr;
    }
    bool IsCaseSensitive() const override { return caseSensitive; }
};

std::vector<QString> walk(const QByteArray& xml, Recorder& r)
{
    fw::Ref<fw::XMLDocument> d = fw::XMLDocument::documentWithData(xml);
    XMLDocumentWalker walker;
    XMLParserContext context;
    XMLAttributes owner;
    context.currentAttributes = &owner;
    context.walker = &walker;
    r.ownerAttributes = &owner;
    int root = 0;
    EXPECT_EQ(walker.Parse(d.get(), context, r, &root), &root);
    EXPECT_EQ(context.currentAttributes, &owner);
    return r.calls;
}

TEST(XMLDocumentWalker, VisitsElementsOnlyInDocumentOrder)
{
    Recorder r;
    EXPECT_EQ(walk("<r><!-- c --><?pi x?>text<a k=\"1\" l=\"2\"><b/></a></r>", r),
              (std::vector<QString>{"begin #doc", "make r", "begin r", "make a", "begin a", "make b", "begin b", "end b",
                                    "end a", "end r", "end #doc"}));
    EXPECT_EQ(r.attributeCounts, (std::vector<size_t>{0, 2, 0}));
    EXPECT_TRUE(r.restored);
}

TEST(XMLDocumentWalker, SkipsTheChildrenOfAnElementBegunWithFalseButEndsIt)
{
    Recorder r;
    r.skip = "a";
    EXPECT_EQ(walk("<r><a><b/></a></r>", r), (std::vector<QString>{"begin #doc", "make r", "begin r", "make a", "begin a",
                                                                   "end a", "end r", "end #doc"}));
}

TEST(XMLDocumentWalker, LowerCasesNamesForACaseInsensitiveDelegate)
{
    Recorder r;
    r.caseSensitive = false;
    EXPECT_EQ(walk("<Material/>", r), (std::vector<QString>{"begin #doc", "make material", "begin Material", "end Material", "end #doc"}));
}

TEST(XMLDocumentWalker, WithoutADocumentNothingIsCalled)
{
    Recorder r;
    XMLDocumentWalker walker;
    XMLParserContext context;
    int root = 0;
    EXPECT_EQ(walker.Parse(nullptr, context, r, &root), nullptr);
    EXPECT_TRUE(r.calls.empty());
}

struct Other3DS : IModelReaders {
    int calls = 0;
    ObjectRootResource* ReadCollada(const QString&, const UpdateSceneObjectParams*, std::map<QString, MConfig*>&, bool&) override
    {
        ADD_FAILURE() << "the Collada reader should answer";
        return nullptr;
    }
    ObjectRootResource* Import3DS(const QString&, MyDocument*, uint32_t*) override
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
    connectColladaServices();
    EXPECT_NE(&fw::Seam<IModelReaders>::get(), &other);
    fw::Seam<IModelReaders>::get().Import3DS("/none.3ds", nullptr, nullptr);
    EXPECT_EQ(other.calls, 1);
    std::map<QString, MConfig*> configs;
    bool noDocument = false;
    EXPECT_EQ(fw::Seam<IModelReaders>::get().ReadCollada("/no/such/file.dae", nullptr, configs, noDocument), nullptr);
    EXPECT_TRUE(noDocument);
    // The run's readers again, following nothing before them as the start-up connected them.
    fw::Seam<IModelReaders>::install(nullptr);
    connectColladaServices();
    EXPECT_TRUE(fw::Seam<IModelReaders>::connected());
}

}  // namespace
