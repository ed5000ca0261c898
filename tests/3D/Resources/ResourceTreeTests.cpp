/*
 * Checks how reference-counted resources load, build scene nodes and go away again. Nodes hold the
 * resources they were made from, so deleting a node drops holds, and a model without holders
 * unloads or is deleted. The model tests put Kinds and Readers in place through Seam scopes, which
 * must outlive the calls that use them. ModelResourceCache is one shared object, so entries left
 * by one test would be seen by the next.
 */
#include "Classes/3D/Resources/MaterialNodeResource.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Resources/ModelResource.h"
#include "Classes/3D/Resources/ObjectRootResource.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Resources/UpdateSceneObjectParams.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <atomic>
#include <thread>

namespace {

// Counts the loads and unloads a resource sees.
class CountingResource : public Resource {
public:
    CountingResource() : Resource(false) {}
    void Load(const UpdateSceneObjectParams* p) override
    {
        ++loads;
        lastParams = p;
    }
    void Unload() override { ++unloads; }
    // Plain integers are enough even in the threaded test, because its outer hold keeps loading
    // and unloading out of the threads.
    int loads = 0, unloads = 0;
    const UpdateSceneObjectParams* lastParams = nullptr;
};

// A group resource whose node can be refused.
class Group : public ObjectNodeResource {
public:
    explicit Group(bool makesNode = true) : makes(makesNode) {}
    // A null result makes the tree walk leave out this resource together with everything below it.
    ObjectNode* UpdateSceneObject_Internal(const UpdateSceneObjectParams* p) override
    {
        return makes ? ObjectNodeResource::UpdateSceneObject_Internal(p) : nullptr;
    }
    bool makes;
};

// Stand-ins for the scene node kinds and the model readers: root nodes are plain nodes that
// hold the model with one retain, and the Collada reader builds a root with one group, counting
// its reads.
struct Kinds : ISceneNodeKinds {
    // Stands for one root node's share in a model: the hold is taken in SetObjectRootResource and
    // given back when the node's instance data is destroyed.
    struct RootHold : ObjectNodeResourceInstanceData {
        RootHold(ObjectRootResource* root) : ObjectNodeResourceInstanceData(root) {}
        ~RootHold() override
        {
            // The model stays null until SetObjectRootResource has run, so a root deleted before
            // that has nothing to release.
            if (model)
                model->Release();
        }
        ModelResource* model = nullptr;
    };
    ObjectNode* CreateMeshNode(int, MeshNodeResource* r, uint32_t) override { return ObjectNode::Create(r); }
    uint32_t GetMeshRenderFlags(ObjectNode*) override { return 0; }
    void SetMeshRenderFlags(ObjectNode*, uint32_t) override {}
    ObjectNode* CreateMaterialNode(int, LibDataMaterialMappings*, MaterialNodeResource* r) override
    {
        return ObjectNode::Create(r);
    }
    void SetMaterialNodeMaterial(ObjectNode*, const SmartPointer<Material>&) override { ++materialsSet; }
    QString GetMaterialNodeName(ObjectNode*) override { return "wood"; }
    ObjectNode* CreateObjectRootNode(ObjectRootResource* r) override
    {
        ObjectNode* n = ObjectNode::Create();
        n->SetInstanceData(new RootHold(r));
        return n;
    }
    void SetObjectRootResource(ObjectNode* node, ModelResource* model) override
    {
        // Meant to run once per root, after CreateObjectRootNode has attached the RootHold that
        // the cast relies on. The destructor gives back exactly one hold.
        model->Acquire();
        static_cast<RootHold*>(node->GetInstanceData())->model = model;
    }
    int materialsSet = 0;
};

struct Readers : IModelReaders {
    ObjectRootResource* ReadCollada(const QString&, const UpdateSceneObjectParams*, std::map<QString, MConfig*>&,
                                    bool& noDocument) override
    {
        // The count tells a cached model from one read again. Each read returns a new root with
        // one Group, which is why a loaded chair has one sub node.
        ++reads;
        noDocument = false;
        auto* root = new ObjectRootResource;
        root->AddChild(new Group);
        return root;
    }
    ObjectRootResource* Import3DS(const QString&, DocumentHandle*, uint32_t*) override
    {
        ++reads;
        return new ObjectRootResource;
    }
    TemplateObjectRootNode* ReadDVT(const QString&) override { return nullptr; }
    void DeleteTemplateRoot(TemplateObjectRootNode*) override {}
    ObjectNode* TemplateRootSceneObject(TemplateObjectRootNode*, const UpdateSceneObjectParams*) override
    {
        return nullptr;
    }
    std::atomic<int> reads{0};
    // The model files of these tests are plain paths.
    struct Paths : IDocumentModelPaths {
        QString CompletePath(const FilePath& p, DocumentHandle*) override { return p.GetRelativePath(); }
    } paths;
    // Declared after paths because it takes its address; members are destroyed in reverse, so the
    // seam is undone before paths goes.
    fw::Seam<IDocumentModelPaths>::Scope pathsScope{&paths};
};

}  // namespace

TEST(Resource, AcquireLoadsFirstReleaseUnloadsLast)
{
    auto* r = new CountingResource;
    const UpdateSceneObjectParams params(0, nullptr, false, nullptr);
    r->Acquire(&params);
    // A second hold loads nothing, so lastParams still points at the params of the first.
    r->Acquire();
    EXPECT_EQ(r->loads, 1);
    EXPECT_EQ(r->lastParams, &params);
    r->Release();
    EXPECT_EQ(r->unloads, 0);
    EXPECT_EQ(r->GetRetainCount(), 1);

    // Counts stay right when many threads take and drop holds at once.
    std::vector<std::thread> threads;
    // The test keeps one hold throughout, so the count never reaches zero during the 16000 pairs
    // and no thread can trigger an unload or the deletion.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([r] {
            for (int i = 0; i < 2000; ++i) {
                r->Acquire();
                r->Release();
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(r->GetRetainCount(), 1);
    EXPECT_EQ(r->loads - r->unloads, 1);
    r->Release();  // deletes it: no cache keeps it
}

TEST(ResourceTree, WalkMakesOneNodePerResourceAndSkipsRefusals)
{
    // Of the three children added below only kept yields a node: one refuses and one cannot make
    // nodes.
    auto* root = new Group;
    auto* refused = new Group(false);
    refused->AddChild(new Group);  // never reached
    auto* kept = new Group;
    kept->SetTransform(pilTransform3D<float>::Translation({3, 0, 0}));
    root->AddChild(refused);
    root->AddChild(kept);
    root->AddChild(new CountingResource);  // not a node kind: skipped
    root->Acquire();

    ObjectNode* a = root->UpdateSceneObject(nullptr);
    // The second walk builds a separate tree from the same resources, so each kept resource gains
    // one more hold.
    ObjectNode* b = root->UpdateSceneObject(nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->GetSubNodes().GetCount(), 1);
    EXPECT_EQ(a->GetSubNodes().GetFirst()->GetTransform().translation.x, 3.0f);
    EXPECT_EQ(kept->GetRetainCount(), 3);  // its parent and two nodes
    a->Delete();
    b->Delete();
    EXPECT_EQ(kept->GetRetainCount(), 1);
    root->Release();
}

TEST(ModelResourceCache, ModelLoadedOnceUntilTheLastRootGoes)
{
    Kinds kinds;
    Readers readers;
    fw::Seam<ISceneNodeKinds>::Scope k(&kinds);
    fw::Seam<IModelReaders>::Scope rd(&readers);
    ModelResourceCache& cache = ModelResourceCache::Shared();
    // Empties what earlier tests may have left, since the counts below assume a cache that holds
    // nothing.
    cache.RemoveAllForTesting();

    ObjectNode* first = cache.LoadModelFromFile(0, "/models/chair.dae", false, nullptr, nullptr, nullptr, 0);
    ObjectNode* second = cache.LoadModelFromFile(0, "/models/chair.dae", false, nullptr, nullptr, nullptr, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(readers.reads, 1);
    EXPECT_EQ(first->GetSubNodes().GetCount(), 1);
    auto* model = static_cast<ModelResource_Collada*>(
        cache.GetModelResource(FilePath(FilePathBaseId::Untranslated, "/models/chair.dae"), false, nullptr, nullptr, 0));
    ASSERT_NE(model, nullptr);
    // The lookup itself takes no hold: the two are those of the first and second roots.
    EXPECT_EQ(model->GetRetainCount(), 2);
    first->Delete();
    EXPECT_NE(model->GetData(), nullptr);  // still loaded for the second root
    second->Delete();
    // The pointer is still valid at zero holders because the cache keeps a model that was not
    // imported.
    EXPECT_EQ(model->GetRetainCount(), 0);
    EXPECT_EQ(model->GetData(), nullptr);  // unloaded, still cached
    EXPECT_EQ(cache.GetCount(), 1);
    ObjectNode* again = cache.LoadModelFromFile(0, "/models/chair.dae", false, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(readers.reads, 2);  // read anew after a period without holders
    again->Delete();

    // An import is deleted when unused: the next request makes a new resource.
    ObjectNode* imported = cache.LoadModelFromFile(1, "/models/lamp.dae", true, nullptr, nullptr, nullptr, 1);
    // The chair stays cached without holders and the lamp is added to it, making two.
    EXPECT_EQ(cache.GetCount(), 2);
    imported->Delete();
    EXPECT_EQ(cache.GetCount(), 1);

    // A forced reload of a cached Collada file makes a new resource under the same key, which
    // the cache finds from then on; the old one, without holders, goes at once (the sanitizer
    // build would report it lost otherwise). A 3DS file stays the cached one.
    const int before = cache.GetCount();
    ModelResource* d1 = cache.GetModelResource(FilePath(FilePathBaseId::Untranslated, "/m/a.dae"), false, nullptr, nullptr, 0);
    ModelResource* d2 = cache.GetModelResource(FilePath(FilePathBaseId::Untranslated, "/m/a.dae"), false, nullptr, nullptr, 1);
    EXPECT_NE(d1, d2);
    EXPECT_EQ(cache.GetModelResource(FilePath(FilePathBaseId::Untranslated, "/m/a.dae"), false, nullptr, nullptr, 0), d2);
    // Only one entry is added for the two requests, as d2 took the place of d1 under the shared
    // key.
    EXPECT_EQ(cache.GetCount(), before + 1);
    ModelResource* t1 = cache.GetModelResource(FilePath(FilePathBaseId::Untranslated, "/m/a.3ds"), false, nullptr, nullptr, 0);
    ModelResource* t2 = cache.GetModelResource(FilePath(FilePathBaseId::Untranslated, "/m/a.3ds"), false, nullptr, nullptr, 1);
    EXPECT_EQ(t1, t2);
    // This only forgets the entries, so the test deletes the resources itself. d1 is left out
    // because the cache has already dropped it, and t2 is the same object as t1.
    cache.RemoveAllForTesting();
    delete d2;
    delete t1;
    delete model;
}

TEST(ModelResourceCache, UnknownExtensionsAndImportableTypes)
{
    // Besides the readers this supplies the path seam, through which the file name reaches the log
    // unchanged.
    Readers readers;
    fw::Seam<IModelReaders>::Scope rd(&readers);
    fw::LogCapture log;
    EXPECT_EQ(ModelResourceCache::Shared().LoadModelFromFile(0, "/nowhere/chair.obj", false, nullptr, nullptr, nullptr, 0),
              nullptr);
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "LoadModelFromFile - /nowhere/chair.obj");
    EXPECT_EQ(lines[1], "LoadModelFromFile - exists : NO");
    EXPECT_EQ(lines[2], "LoadModelFromFile - modelResource == NULL ( /nowhere/chair.obj )");
    // Case does not matter and only dae counts as importable; 3ds is refused here although the
    // cache has a resource for it.
    struct {
        const char* ext;
        bool importable;
    } cases[] = {{"dae", true}, {"DAE", true}, {"Dae", true}, {"3ds", false}, {"xml", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ModelResourceCache::IsImportableExtension(c.ext), c.importable) << c.ext;
}

TEST(MaterialNodeResource, AccessorsAndTemporaryConfigs)
{
    fw::LogCapture log;
    EXPECT_EQ(MaterialNodeResource::MConfigAccessor::FindInstance(5), nullptr);
    EXPECT_TRUE(log.lines().contains("FindInstance - unknown type : 5"));
    // Asking twice for a known type must give the same accessor and not a new one each time.
    EXPECT_EQ(MaterialNodeResource::MConfigAccessor::FindInstance(1),
              MaterialNodeResource::MConfigAccessor::FindInstance(1));

    Kinds kinds;
    fw::Seam<ISceneNodeKinds>::Scope k(&kinds);
    const SmartPointer<Material> wood(new Material(nullptr, 0.5f, 0.3f, 0.1f));
    // The resource copies the smart pointer behind this address, which raises the count of wood
    // from 1 to 2.
    auto* r = new MaterialNodeResource(MaterialNodeResource::Collada, "wood", &wood);
    auto* root = new ObjectNodeResource;
    root->AddChild(r);
    pilMutableArray<MaterialNodeResource*> found;
    root->CollectMaterialNodes(found);
    ASSERT_EQ(found.GetCount(), 1);
    EXPECT_EQ(found[0], r);

    // The import dialog's build takes the material read from the file and asks no accessor.
    const UpdateSceneObjectParams importing(1, nullptr, true, nullptr);
    ObjectNode* n = r->UpdateSceneObject(&importing);
    EXPECT_EQ(kinds.materialsSet, 1);
    auto* data = static_cast<MaterialNodeResourceInstanceData*>(n->GetInstanceData());
    EXPECT_EQ(data->GetMaterial().Get(), wood.Get());
    // Deleting the node brings this back to 2, and the resource's share goes with the tree below.
    EXPECT_EQ(wood.GetCount(), 3);  // ours, the resource's, the node's
    n->Delete();
    // The root has had no holder so far. Taking and dropping a first hold is what deletes it,
    // along with its child and the child's share in wood.
    root->Acquire();
    root->Release();
    EXPECT_EQ(wood.GetCount(), 1);
}
