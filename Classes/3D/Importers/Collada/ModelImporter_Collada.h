#pragma once
// Reads one Collada document into a model resource tree: the document-level delegate of the walk
// checks the root and version, reads the asset's up axis and unit, hands every library entry to
// the element reader of its kind, and at the end builds the tree from the instantiated visual scene.

#include "Classes/3D/Importers/Collada/ColladaMaterials.h"
#include "Classes/3D/Importers/Collada/ColladaScene.h"
#include "Platform/Core/Object.h"

#include <map>
#include <set>

namespace fw {
class XMLDocument;
}
class MConfig;
class DocumentHandle;
class ObjectRootResource;
struct UpdateSceneObjectParams;
class ColladaElement_Image;
class ColladaElement_Material;
class ColladaElement_Effect;

struct ModelImporterColladaContext : XMLParserContext {
    int colladaVersion = -1;  // 0: 1.4, 1: 1.5, -1: another
    ModelImporter_Collada* importer = nullptr;
    const UpdateSceneObjectParams* loadParameters = nullptr;
    float unitScale = 1.0f;
    bool createTemporaryConfigs = false;
    std::map<QString, MConfig*> temporaryConfigs;
    // Where the built scene goes when the document ends (not owned); none builds nothing.
    ObjectRootResource* root = nullptr;

    // Keeps the first configuration of a name.
    void RegisterTempConfig(MConfig* config, const QString& name);
    MConfig* FindTempConfig(const QString& name) const;
};

// What the resource tree is built with.
// The most one file may make: past these its read fails naming the limit, so that a small file of
// nodes placing each other many times cannot take the machine's time and memory.
struct ColladaLimits {
    static constexpr uint64_t Placements = 200000;      // nodes and geometries placed in the scene
    static constexpr uint64_t Triangles = 20000000;     // in the scene, a geometry counted at each placement
    static constexpr uint64_t Vertices = 30000000;      // of the meshes built (corners)
};

struct ColladaBuildFrame {
    // Counts one placement of a node or of a geometry with its triangles; fails past a limit.
    void Place(uint64_t triangles = 0);
    // Counts the corners and triangles of a mesh built; fails past a limit.
    void Built(uint64_t vertices, uint64_t triangles);
    uint64_t placements = 0, worldTriangles = 0, builtVertices = 0, builtTriangles = 0;
    // The triangles of each geometry resource built, counted again at each placement.
    std::map<const ObjectNodeResource*, uint64_t> geometryTriangles;

    ColladaElement_VisualScene* visualScene = nullptr;
    ColladaElement_Controller* controller = nullptr;
    ModelImporter_Collada* importer = nullptr;
    ModelImporterColladaContext* context = nullptr;
    // The nodes whose resources are being built, to stop a node instancing itself or an ancestor.
    std::vector<const ColladaElement_Node*> building;
    // A geometry placed again with the same bindings (a node instanced twice) shares its resource:
    // each placement is a node of its own, the meshes and their octrees are built once.
    std::map<std::pair<const ColladaElement_Geometry*, const ColladaElement_GeometryInstance*>, ObjectNodeResource*>
        builtGeometries;
};

class ModelImporter_Collada : public XMLParserDelegate {
public:
    enum Section { None, Asset, Images, Materials, Effects, Geometries, Nodes, VisualScenes, Controllers, Lights, Scene };
    enum UpAxis { X_UP, Y_UP, Z_UP };

    explicit ModelImporter_Collada(DocumentHandle* document = nullptr) : document(document) {}
    ~ModelImporter_Collada() override;

    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    bool EndElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                    const XMLAttributes& attributes) override;

    // Lookups by reference: a reference that is not local fails with 6.
    ColladaElement_Image* FindImage(const ColladaElement_Reference& reference) const;
    ColladaElement_Material* FindMaterial(const ColladaElement_Reference& reference) const;
    ColladaElement_Effect* FindEffect(const ColladaElement_Reference& reference) const;
    ColladaElement_Geometry* FindGeometry(const ColladaElement_Reference& reference) const;
    ColladaElement_Light* FindLight(const ColladaElement_Reference& reference) const;
    // By id text; one leading "#" is dropped.
    ColladaElement_Controller* FindController(const QString& id) const;
    // Library nodes first, then the visual scene's nodes at any depth.
    ColladaElement_Node* FindNode(const QString& id, const ColladaBuildFrame& frame) const;

    DocumentHandle* GetDocument() const { return document; }
    UpAxis GetUpAxis() const { return upAxis; }

    // The whole load: null without a document; throws pilException when the document is malformed.
    static ObjectRootResource* Read(const fw::XMLDocument* document, const QString& completePath,
                                    const UpdateSceneObjectParams* params, std::map<QString, MConfig*>& temporaryConfigs);
    // Reads the file (UTF-8 with or without a byte-order mark, or UTF-16); null when it does not parse.
    static fw::Ref<fw::XMLDocument> ReadDocument(const QString& completePath);

private:
    bool beginInSection(ModelImporterColladaContext& context, const fw::XMLElement& element, const QString& name,
                        bool& handled);
    ObjectNodeResource* buildScene(ModelImporterColladaContext& context);
    template <class T>
    static T* find(const std::map<QString, std::unique_ptr<T>>& table, const ColladaElement_Reference& reference);

    DocumentHandle* document;
    bool rootSeen = false;
    Section section = None;
    std::map<QString, std::unique_ptr<ColladaElement_Image>> images;
    std::map<QString, std::unique_ptr<ColladaElement_Material>> materials;
    std::map<QString, std::unique_ptr<ColladaElement_Effect>> effects;
    std::map<QString, std::unique_ptr<ColladaElement_Controller>> controllers;
    std::map<QString, std::unique_ptr<ColladaElement_Light>> lights;
    std::map<QString, std::unique_ptr<ColladaElement_VisualScene>> visualScenes;
    std::unique_ptr<ColladaElement_NamedReference> visualSceneReference;
    int generatedGeometryCount = 0;
    std::map<QString, std::unique_ptr<ColladaElement_Geometry>> geometries;
    std::vector<std::unique_ptr<ColladaElement_Node>> libraryNodes;
    UpAxis upAxis = Y_UP;
};
