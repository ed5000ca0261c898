#pragma once
// The reader of 3DS files: the little-endian chunk stream is read into the plain records of
// nxFileFormat_3DS (ParseChunk), which BuildResources turns into an object root with material
// and mesh nodes. The file's z axis (up) becomes the system's height (y); the exchange is a
// mirror, which the builder undoes by reversing every triangle. No unit is applied.

#include "Classes/3D/Importers/3DS/nxFileFormat_3DS.h"
#include "Classes/Base/pilContentImporter.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class MeshCreator;
class DocumentHandle;
class ObjectRootResource;

class nxModelImporter_3DS : public pilContentImporter<ObjectRootResource, DocumentHandle> {
public:
    // How the file's texture coordinates of a mesh with material groups are used.
    enum TexCoordMode { TexCoords = 0, DetailTexCoords = 1, BothTexCoords = 2, GeneratedTexCoords = 3 };

    nxModelImporter_3DS();
    ~nxModelImporter_3DS() override;

    // The object root (retain count 0, its children acquired), or null when the data is not a
    // whole 3DS model; option is the texture-coordinate mode.
    ObjectRootResource* Import(pilStream* stream, unsigned int flags, DocumentHandle* document,
                               unsigned int option) override;
    ObjectRootResource* ImportData(const uint8_t* data, size_t size, int texCoordMode);
    // The file at the path, or null (the error says why).
    static ObjectRootResource* ImportPath(const QString& path, int texCoordMode, QString* error);

    // Reads the chunks into the scene; false, with the error, when the data breaks off inside
    // what a chunk reads or does not start with the main chunk.
    bool ReadScene(const uint8_t* data, size_t size, nxFileFormat_3DS::Scene& scene);
    const QString& GetError() const { return error; }

    // One mesh node's builder and render flags, with the material of the file it goes under
    // (-1: directly under the root).
    struct BuiltMesh {
        std::unique_ptr<MeshCreator> builder;
        uint32_t renderFlags = 0;
        int material = -1;
    };
    struct BuildReport {
        std::vector<BuiltMesh> meshes;
        int droppedFaces = 0;  // faces or group entries whose indices lie outside their arrays
    };
    static BuildReport BuildMeshes(const nxFileFormat_3DS::Scene& scene, int texCoordMode,
                                   const pilTransform3D<float>& importerMatrix);
    static ObjectRootResource* BuildResources(const nxFileFormat_3DS::Scene& scene, int texCoordMode,
                                              const nxModelImporter_3DS& importer);

    // The file's (x, y, z) is read as (x, z - e*y, y + e*z), e the single-precision cos 90°.
    static pilTransform3D<float> ImporterMatrix();
    const pilTransform3D<float>& GetImporterMatrix() const { return importerMatrix; }

private:
    struct Cursor;
    // False when the reading ends here (end of data, or a chunk that would not move on).
    bool ParseChunk(Cursor& in, nxFileFormat_3DS::Scene& scene);
    void readTrack(Cursor& in, int valuesPerKey);

    pilTransform3D<float> importerMatrix;
    int texCoordMode = 0;
    uint16_t chunkId = 0;
    uint32_t chunkLength = 0;
    size_t chunkEnd = 0;
    uint16_t previousChunkId = 0;
    bool mainChunk = false;
    nxFileFormat_3DS::Material3DS* currentMaterial = nullptr;
    nxFileFormat_3DS::Object* currentObject = nullptr;
    nxFileFormat_3DS::Mesh* currentMesh = nullptr;
    nxFileFormat_3DS::Object* nodeObject = nullptr;
    QString error;
};
