/*
 * Builds 3DS files in memory from nested chunks and runs them through the importer. Helpers such
 * as material, group and cubeObject return chunks that nest into each other, and file() wraps them
 * and turns the tree into bytes. Those bytes then go to readScene for parsing alone, to build()
 * for parsing and mesh building, or to importBytes for a complete resource tree. What importBytes
 * returns is a raw pointer, which Imported holds and releases.
 */
#pragma once
// Small 3DS files written chunk by chunk for the reader's tests, and the reader's result held
// and let go of.

#include "Classes/3D/Importers/3DS/nxModelImporter_3DS.h"
#include "Classes/3D/Resources/MaterialNodeResource.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Resources/ObjectRootResource.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace threeds_test {

// A chunk: its own data, then its sub-chunks; the length covers both and the header.
struct Chunk {
    uint16_t id = 0;
    QByteArray data;
    std::vector<Chunk> children;

    Chunk(uint16_t i, QByteArray d = {}, std::vector<Chunk> c = {}) : id(i), data(std::move(d)), children(std::move(c)) {}
    // For chunks that hold nothing but other chunks. The list has no default, so Chunk(0xA081) can
    // only mean the constructor above.
    Chunk(uint16_t i, std::vector<Chunk> c) : id(i), children(std::move(c)) {}

    QByteArray bytes() const
    {
        QByteArray body = data;
        for (const Chunk& c : children)
            body += c.bytes();
        QByteArray out;
        appendU16(out, id);
        // The 6 bytes are the header, two for the id and four for the length. An empty chunk
        // therefore has length 6, and one holding a single 16-bit number has 8. Children are
        // turned into bytes first, so their sizes are already part of the body.
        appendU32(out, uint32_t(body.size() + 6));
        return out + body;
    }
    static void appendU16(QByteArray& out, uint16_t v)
    {
        // Low byte first, whatever the byte order of the machine running the tests.
        out.append(char(v & 0xFF));
        out.append(char(v >> 8));
    }
    static void appendU32(QByteArray& out, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
    }
};

inline QByteArray u16s(std::initializer_list<uint16_t> values)
{
    QByteArray out;
    for (uint16_t v : values)
        Chunk::appendU16(out, v);
    return out;
}

inline QByteArray floats(std::initializer_list<float> values)
{
    QByteArray out;
    for (float f : values) {
        uint32_t bits;
        // Copies the bit pattern instead of converting the number: 1.0f becomes 0x3F800000 and is
        // written as 00 00 80 3F.
        std::memcpy(&bits, &f, 4);
        Chunk::appendU32(out, bits);
    }
    return out;
}

// The zero is added explicitly because a QByteArray's own terminator is not part of its size and
// would be lost when joining.
inline QByteArray cstr(const QByteArray& s) { return s + QByteArray(1, '\0'); }

// A whole file: the main chunk around the editor data (and whatever else is given).
inline QByteArray file(std::vector<Chunk> editor, std::vector<Chunk> afterEditor = {})
{
    // The length 4 is needed, as a plain string constructor would stop at the first zero byte.
    std::vector<Chunk> main{Chunk(0x0002, QByteArray("\x03\0\0\0", 4)), Chunk(0x3D3D, std::move(editor))};
    for (Chunk& c : afterEditor)
        main.push_back(std::move(c));
    return Chunk(0x4D4D, std::move(main)).bytes();
}

inline Chunk material(const QByteArray& name, std::vector<Chunk> more = {})
{
    // The name goes first, and further material chunks follow in the order given.
    std::vector<Chunk> parts{Chunk(0xA000, cstr(name))};
    for (Chunk& c : more)
        parts.push_back(std::move(c));
    return Chunk(0xAFFF, std::move(parts));
}

// The eight corners of a unit cube and its twelve triangles, outward in the file's own winding.
inline Chunk cubeVertices()
{
    QByteArray d = u16s({8});
    for (int i = 0; i < 8; ++i)
        d += floats({float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)});
    return Chunk(0x4110, d);
}

inline QByteArray cubeFaceData()
{
    // Two faces in a row make one side of the cube: 0 and 1 are z = 0, 2 and 3 are z = 1, then y =
    // 0, y = 1, x = 0 and x = 1. Tests rely on this order and on face 0 being (0, 2, 1).
    static const uint16_t faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                          {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    QByteArray d = u16s({12});
    for (const auto& f : faces)
        d += u16s({f[0], f[1], f[2], 0});
    return d;
}

// Face numbers are written unchecked, so a test can name a face that does not exist.
inline Chunk group(const QByteArray& materialName, const std::vector<uint16_t>& faces)
{
    QByteArray d = cstr(materialName) + u16s({uint16_t(faces.size())});
    for (uint16_t f : faces)
        d += u16s({f});
    return Chunk(0x4130, d);
}

inline std::vector<uint16_t> allCubeFaces() { return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}; }

inline Chunk object(const QByteArray& name, std::vector<Chunk> meshParts)
{
    return Chunk(0x4000, cstr(name), {Chunk(0x4100, std::move(meshParts))});
}

inline Chunk cubeObject(const QByteArray& name, std::vector<Chunk> groups)
{
    // Groups are children of the face chunk and come after its face data; an empty list gives a
    // mesh without groups.
    return object(name, {cubeVertices(), Chunk(0x4120, cubeFaceData(), std::move(groups))});
}

// The result of one import, released at the end of the test.
class Imported {
public:
    // Takes one reference and gives it back in the destructor. Null is accepted, so a failed
    // import can be held and tested with the bool operator. Copying is ruled out because a second
    // release would have no matching acquire.
    explicit Imported(ObjectRootResource* r) : root(r)
    {
        if (root)
            root->Acquire();
    }
    ~Imported()
    {
        if (root)
            root->Release();
    }
    Imported(const Imported&) = delete;
    Imported& operator=(const Imported&) = delete;
    ObjectRootResource* get() const { return root; }
    explicit operator bool() const { return root != nullptr; }

private:
    ObjectRootResource* root;
};

inline ObjectRootResource* importBytes(const QByteArray& bytes, int mode = 0, QString* error = nullptr)
{
    nxModelImporter_3DS importer;
    ObjectRootResource* root =
        importer.ImportData(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), mode);
    if (error)
        *error = importer.GetError();
    return root;
}

inline bool readScene(const QByteArray& bytes, nxFileFormat_3DS::Scene& scene, QString* error = nullptr)
{
    nxModelImporter_3DS importer;
    const bool ok = importer.ReadScene(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), scene);
    if (error)
        *error = importer.GetError();
    return ok;
}

inline nxModelImporter_3DS::BuildReport build(const QByteArray& bytes, int mode = 0)
{
    nxFileFormat_3DS::Scene scene;
    readScene(bytes, scene);
    // The importer's own matrix is used, so the meshes are already in the turned axes where the
    // file's z is height.
    return nxModelImporter_3DS::BuildMeshes(scene, mode, nxModelImporter_3DS::ImporterMatrix());
}

// Triangles of every mesh node below the resource (three corners each in the buffer).
inline size_t triangleCount(Resource* r)
{
    // The two casts are tested one after the other because a mesh node may have children of its
    // own. A null resource matches neither and counts as 0.
    size_t n = 0;
    if (auto* mesh = dynamic_cast<MeshNodeResource*>(r))
        n += mesh->GetDescriptor().vertexCount / 3;
    if (auto* node = dynamic_cast<ObjectNodeResource*>(r))
        for (Resource* c : node->GetChildren())
            n += triangleCount(c);
    return n;
}

}  // namespace threeds_test
