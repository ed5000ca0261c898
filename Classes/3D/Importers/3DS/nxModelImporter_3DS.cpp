/*
 * Reads a 3DS file from memory into a scene of plain records and passes that to BuildResources.
 * ReadScene calls ParseChunk once per chunk header. Nested chunks are not handled by recursion: a
 * container is simply entered, and its children follow as the next chunks. What they belong to is
 * kept in members, namely the current material, object and mesh and the id of the chunk before.
 * Short data is reported by throwing an integer, which ReadScene turns into an error text.
 */
#include "Classes/3D/Importers/3DS/nxModelImporter_3DS.h"

#include "Classes/3D/Resources/ObjectRootResource.h"
#include "Classes/Base/pilStream.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

#include <QtCore/QFile>

#include <algorithm>
#include <cstring>

using namespace nxFileFormat_3DS;

namespace {
// The integer codes of the readers: the data ends where a value starts, or in the middle of one.
constexpr int kEndOfData = 1234;
constexpr int kShortRead = 1;
constexpr size_t kHeaderSize = 6;

// The values as u16 returns them, low byte first in the file: VertexList 0x4110 is stored as the
// bytes 10 41. Ids not listed here are skipped by ParseChunk's default case.
enum ChunkId : uint16_t {
    Main = 0x4D4D,
    Version = 0x0002,
    EditorData = 0x3D3D,
    MasterScale = 0x0100,
    AmbientLight = 0x2100,
    MaterialBlock = 0xAFFF,
    MaterialName = 0xA000,
    AmbientColor = 0xA010,
    DiffuseColor = 0xA020,
    SpecularColor = 0xA030,
    Shininess = 0xA040,
    ShininessStrength = 0xA041,
    Transparency = 0xA050,
    TransparencyFalloff = 0xA052,
    ReflectionBlur = 0xA053,
    SelfIllumination = 0xA084,
    TwoSided = 0xA081,
    Shading = 0xA100,
    TextureMap = 0xA200,
    TextureFileName = 0xA300,
    ColorFloat = 0x0010,
    Color24 = 0x0011,
    PercentInt = 0x0030,
    NamedObject = 0x4000,
    TriangleMesh = 0x4100,
    VertexList = 0x4110,
    FaceList = 0x4120,
    FaceMaterialGroup = 0x4130,
    TexCoordList = 0x4140,
    MeshMatrix = 0x4160,
    MappingInfo = 0x4170,
    Keyframer = 0xB000,
    ObjectNodeBlock = 0xB002,
    KeyframeSegment = 0xB008,
    NodeHeader = 0xB010,
    Pivot = 0xB013,
    BoundingBox = 0xB014,
    PositionTrack = 0xB020,
    RotationTrack = 0xB021,
    ScaleTrack = 0xB022,
    NodeId = 0xB030,
};

// A colour chunk does not say what it colours; only the chunk read just before it, its container,
// tells. After DiffuseColor the first colour goes to diffuse. A second colour in the same
// container has a colour chunk before it, so it gets null and is read without being stored.
float* colorSlot(Material3DS* m, uint16_t previous)
{
    if (!m)
        return nullptr;
    switch (previous) {
    case AmbientColor:
        return m->ambient;
    case DiffuseColor:
        return m->diffuse;
    case SpecularColor:
        return m->specular;
    default:
        return nullptr;
    }
}

// Works like colorSlot for percentages: the value is kept only when it directly follows its
// container.
float* percentSlot(Material3DS* m, uint16_t previous)
{
    if (!m)
        return nullptr;
    switch (previous) {
    case Shininess:
        return &m->shininess;
    case ShininessStrength:
        return &m->shininessStrength;
    case Transparency:
        return &m->transparency;
    case TransparencyFalloff:
        return &m->transparencyFalloff;
    case ReflectionBlur:
        return &m->reflectionBlur;
    case SelfIllumination:
        return &m->selfIllumination;
    case TextureMap:
        return &m->textureMapAmount;
    default:
        return nullptr;
    }
}
}  // namespace

// Little-endian reads from the file's bytes; a short read throws the reader's integer code.
struct nxModelImporter_3DS::Cursor {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;

    // Gives 0 rather than a huge wrapped number if the position were ever past the end.
    size_t left() const { return pos < size ? size - pos : 0; }
    void need(size_t n, int code) const
    {
        if (left() < n)
            throw code;
    }
    // Tells a clean end from a broken value. With 10 bytes of data, a 4-byte read at position 10
    // throws kEndOfData and one at position 8 throws kShortRead.
    void needScalar(size_t n) const { need(n, pos >= size ? kEndOfData : kShortRead); }
    // Neither checks the size nor moves the position. The caller must have called need for these
    // bytes and must advance by itself.
    uint16_t u16raw() const { return uint16_t(data[pos] | (data[pos + 1] << 8)); }
    uint32_t u32raw() const
    {
        // Each byte is widened before the shift, so a high byte of 0x80 or more does not run into
        // the sign bit of an int.
        return uint32_t(data[pos]) | uint32_t(data[pos + 1]) << 8 | uint32_t(data[pos + 2]) << 16 |
               uint32_t(data[pos + 3]) << 24;
    }
    uint16_t u16()
    {
        needScalar(2);
        const uint16_t v = u16raw();
        pos += 2;
        return v;
    }
    int16_t i16() { return int16_t(u16()); }
    uint32_t u32()
    {
        needScalar(4);
        const uint32_t v = u32raw();
        pos += 4;
        return v;
    }
    int32_t i32() { return int32_t(u32()); }
    static float asFloat(uint32_t bits)
    {
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    float f32() { return asFloat(u32()); }
    // count values of 4 bytes; null target skips them.
    void floats(float* out, size_t count)
    {
        // Checks the whole run before the first value, so on short data nothing is written and the
        // position stays.
        need(count * 4, kShortRead);
        for (size_t i = 0; i < count; ++i, pos += 4)
            if (out)
                out[i] = asFloat(u32raw());
    }
    void skip(size_t count)
    {
        need(count, kShortRead);
        pos += count;
    }
    // Up to and including a zero byte, never past the limit (the chunk's end).
    QString string(size_t limit)
    {
        limit = std::min(limit, size);
        QByteArray bytes;
        while (pos < limit && data[pos] != 0) {
            const int c = data[pos++];
            // Codes up to 125 keep their value, and higher ones fold back into the range 32 to
            // 125: 126 becomes 32 and 200 becomes 106. The bytes are therefore plain ASCII when
            // they reach fromUtf8. Material, group and object names all pass through here, so
            // equal names in the file still compare equal.
            bytes.append(char(((c - 32) % 94) + 32));
        }
        if (pos < limit)
            ++pos;  // the zero byte
        return QString::fromUtf8(bytes);
    }
};

pilTransform3D<float> nxModelImporter_3DS::ImporterMatrix()
{
    // Each axis member holds where that file axis ends up: y goes to (0, -e, 1) and z to (0, 1,
    // e). The point (1, 2, 3) thus becomes about (1, 3, 2). The x axis and the translation keep
    // their defaults.
    const float e = 4.371139e-08f;
    pilTransform3D<float> m;
    m.yAxis = {0, -e, 1};
    m.zAxis = {0, 1, e};
    m.zw = -0.0f;
    return m;
}

nxModelImporter_3DS::nxModelImporter_3DS() : importerMatrix(ImporterMatrix()) {}

nxModelImporter_3DS::~nxModelImporter_3DS() = default;

ObjectRootResource* nxModelImporter_3DS::Import(pilStream* stream, unsigned int, DocumentHandle*, unsigned int option)
{
    if (!stream)
        return nullptr;
    // The whole file at once: the chunks are then read from memory.
    std::vector<uint8_t> bytes;
    constexpr unsigned int kBlock = 1u << 16;
    // A read shorter than the block is taken as the end of the stream. A stream of 150000 bytes
    // gives 65536, 65536 and 18928; one of exactly 65536 needs a second read that returns 0. The
    // second resize cuts off the part of the block that was not filled.
    for (;;) {
        const size_t at = bytes.size();
        bytes.resize(at + kBlock);
        const unsigned int n = stream->Read(bytes.data() + at, kBlock);
        bytes.resize(at + n);
        if (n < kBlock)
            break;
    }
    return ImportData(bytes.data(), bytes.size(), int(option));
}

ObjectRootResource* nxModelImporter_3DS::ImportData(const uint8_t* data, size_t size, int mode)
{
    texCoordMode = mode;
    Scene scene;
    if (!ReadScene(data, size, scene))
        return nullptr;
    return BuildResources(scene, mode, *this);
}

// Uses an importer of its own and sets its path, which lets BuildResources look for textures
// beside the model. The error text is written only on failure and may be null if the caller does
// not want it.
ObjectRootResource* nxModelImporter_3DS::ImportPath(const QString& path, int mode, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1").arg(path);
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    nxModelImporter_3DS importer;
    importer.path = path;
    ObjectRootResource* root =
        importer.ImportData(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), mode);
    if (!root && error)
        *error = importer.GetError();
    return root;
}

// Appends to the scene without clearing it first, and on failure leaves in it what was read up to
// then.
bool nxModelImporter_3DS::ReadScene(const uint8_t* data, size_t size, Scene& scene)
{
    mainChunk = false;
    previousChunkId = 0;
    // These pointers lead into the scene of the last call and are valid only as long as it lives,
    // so each reading starts by clearing them.
    currentMaterial = nullptr;
    currentObject = nullptr;
    currentMesh = nullptr;
    nodeObject = nullptr;
    error.clear();
    Cursor in{data, size};
    try {
        while (ParseChunk(in, scene)) {
        }
    } catch (int code) {
        error = code == kEndOfData || code == kShortRead
                    ? QStringLiteral("the file ends inside chunk 0x%1 at byte %2").arg(chunkId, 4, 16, QLatin1Char('0')).arg(in.pos)
                    : QStringLiteral("the file does not start with a 3DS main chunk");
        return false;
    }
    // Reached without a main chunk when the data is too short for a first header or that chunk's
    // length is below 6. A wrong first id has already thrown.
    if (!mainChunk) {
        error = size == 0 ? QStringLiteral("the file is empty") : QStringLiteral("the file holds no 3DS main chunk");
        return false;
    }
    return true;
}

// Reads one header and what belongs directly to that chunk. Nothing moves the position to chunkEnd
// afterwards, so each case has to consume exactly its own fields; the next call expects a header
// there. This is also what lets child chunks follow a container, a name or a face list.
bool nxModelImporter_3DS::ParseChunk(Cursor& in, Scene& scene)
{
    // A header the data ends in ends the reading normally.
    if (in.left() < kHeaderSize)
        return false;
    chunkId = in.u16();
    chunkLength = in.u32();
    if (!mainChunk && chunkId != Main)
        throw 2;
    // Skipping a chunk shorter than its header would go back onto it and read it for ever.
    if (chunkLength < kHeaderSize) {
        fw::logf("%s - %@ : %i", "ParseChunk", "chunk shorter than its header", int(chunkId));
        return false;
    }
    // The length includes the 6-byte header: a chunk starting at byte 100 with length 20 has its
    // data from 106 and ends at 120.
    chunkEnd = in.pos + (chunkLength - kHeaderSize);
    const size_t skipTo = std::min(chunkEnd, in.size);
    // A length that reaches past the data moves only to its end, and the next call then stops
    // normally. The position never goes back.
    auto skipChunk = [&] { in.pos = std::max(in.pos, skipTo); };
    switch (chunkId) {
    case Main:
        mainChunk = true;
        break;
    case Version:
        in.i32();
        break;
    case MasterScale:
        scene.masterScale = in.f32();
        break;
    case AmbientLight:
        skipChunk();
        break;
    // Containers without fields of their own: the position stays at the first child, and the id is
    // remembered for colorSlot and percentSlot.
    case EditorData:
    case MaterialBlock:
    case AmbientColor:
    case DiffuseColor:
    case SpecularColor:
    case Shininess:
    case ShininessStrength:
    case Transparency:
    case TransparencyFalloff:
    case ReflectionBlur:
    case SelfIllumination:
    case TextureMap:
    case Keyframer:
    case ObjectNodeBlock:
        break;
    // The name, not the enclosing block, starts a new record. Later material chunks fill this one
    // until the next name arrives.
    case MaterialName:
        scene.materials.emplace_back();
        currentMaterial = &scene.materials.back();
        currentMaterial->name = in.string(chunkEnd);
        break;
    case TwoSided:
        if (currentMaterial)
            currentMaterial->twoSided = true;
        break;
    case Shading: {
        // Read even without a material, because the position must pass the value either way.
        const uint16_t s = in.u16();
        if (currentMaterial)
            currentMaterial->shading = s;
        break;
    }
    case TextureFileName: {
        QString name = in.string(chunkEnd);
        if (currentMaterial)
            currentMaterial->textureFileName = std::move(name);
        break;
    }
    case ColorFloat: {
        float c[3];
        in.floats(c, 3);
        if (float* slot = colorSlot(currentMaterial, previousChunkId))
            std::copy(c, c + 3, slot);
        break;
    }
    case Color24: {
        in.need(3, kShortRead);
        float c[3];
        // Bytes 0 to 255 become 0 to 1; 51 gives 0.2.
        for (float& v : c)
            v = float(in.data[in.pos++]) / 255.0f;
        if (float* slot = colorSlot(currentMaterial, previousChunkId))
            std::copy(c, c + 3, slot);
        break;
    }
    case PercentInt: {
        const float p = float(in.i16()) / 32767.0f;
        if (float* slot = percentSlot(currentMaterial, previousChunkId))
            *slot = p;
        else
            fw::logOnce(QStringLiteral("nxModelImporter_3DS.percentage"),
                        QStringLiteral("nxModelImporter_3DS::parseChunk() -> _3DS_PERCENTAGE doesn't know previous ID..."));
        break;
    }
    case NamedObject:
        scene.objects.emplace_back();
        currentObject = &scene.objects.back();
        currentObject->name = in.string(chunkEnd);
        break;
    case TriangleMesh:
        if (currentObject) {
            currentObject->meshes.emplace_back();
            currentMesh = &currentObject->meshes.back();
            // Stands for a mesh whose file gives no matrix; a MeshMatrix chunk replaces it.
            currentMesh->matrix = importerMatrix;
        }
        break;
    case VertexList: {
        // Until the first triangle mesh there is nowhere to put the list, so the chunk is passed
        // over whole.
        if (!currentMesh) {
            skipChunk();
            break;
        }
        const uint16_t count = in.u16();
        // Checked before the resize, so a count that the data cannot hold leaves the mesh as it
        // was. 1000 vertices need 12000 bytes.
        in.need(size_t(count) * 12, kShortRead);
        std::vector<Vertex3f>& vertices = currentMesh->vertices;
        vertices.resize(count);
        for (uint16_t i = 0; i < count; ++i) {
            float p[3];
            in.floats(p, 3);
            vertices[i] = importerMatrix.TransformPoint({p[0], p[1], p[2]});
        }
        break;
    }
    case FaceList: {
        if (!currentMesh) {
            skipChunk();
            break;
        }
        const uint16_t count = in.u16();
        // Four 16-bit values per face, which the raw reads below rely on. Corner indices are
        // stored as they come, and BuildMeshes drops the bad ones.
        in.need(size_t(count) * 8, kShortRead);
        std::vector<Face>& faces = currentMesh->faces;
        faces.resize(count);
        for (Face& f : faces) {
            f.a = in.u16raw();
            in.pos += 2;
            f.b = in.u16raw();
            in.pos += 2;
            f.c = in.u16raw();
            in.pos += 2;
            f.flags = in.u16raw();
            in.pos += 2;
        }
        break;
    }
    case FaceMaterialGroup: {
        if (!currentMesh) {
            skipChunk();
            break;
        }
        Mesh::MaterialGroup group;
        group.materialName = in.string(chunkEnd);
        const uint16_t count = in.u16();
        // The entries are positions in the mesh's face list, also left for BuildMeshes to check.
        in.need(size_t(count) * 2, kShortRead);
        group.faces.resize(count);
        for (uint16_t& f : group.faces) {
            f = in.u16raw();
            in.pos += 2;
        }
        currentMesh->materialGroups.push_back(std::move(group));
        break;
    }
    case TexCoordList: {
        if (!currentMesh) {
            skipChunk();
            break;
        }
        const uint16_t count = in.u16();
        in.need(size_t(count) * 8, kShortRead);
        currentMesh->texCoords.resize(count);
        for (TexCoord2f& t : currentMesh->texCoords) {
            float uv[2];
            in.floats(uv, 2);
            t = {uv[0], uv[1]};
        }
        currentMesh->hasTexCoords = true;
        break;
    }
    case MeshMatrix: {
        if (!currentMesh) {
            skipChunk();
            break;
        }
        float m[12];
        in.floats(m, 12);
        pilTransform3D<float>& t = currentMesh->matrix;
        // Three axes and then the translation, 12 values as the file has them. The w parts are set
        // too, so nothing remains of the importer matrix the mesh started with.
        t.xAxis = {m[0], m[1], m[2]};
        t.yAxis = {m[3], m[4], m[5]};
        t.zAxis = {m[6], m[7], m[8]};
        t.translation = {m[9], m[10], m[11]};
        t.xw = t.yw = t.zw = 0;
        t.tw = 1;
        break;
    }
    case MappingInfo:
        in.u16();
        in.skip(84);
        break;
    case KeyframeSegment:
        in.i32();
        in.i32();
        break;
    case NodeHeader: {
        const QString name = in.string(chunkEnd);
        in.u16();
        in.u16();
        in.u16();
        nodeObject = nullptr;
        // Of several objects with the same name the first is taken. A missing one is logged and
        // the reading goes on.
        for (Object& o : scene.objects)
            if (o.name == name) {
                nodeObject = &o;
                break;
            }
        if (!nodeObject)
            fw::logf("%s - %@ : %@", "ParseChunk", "3DS Format Error: didn't find keyframed object", name);
        break;
    }
    case Pivot:
        in.floats(nullptr, 3);
        break;
    case BoundingBox:
        in.floats(nullptr, 6);
        break;
    case PositionTrack:
    case ScaleTrack:
        readTrack(in, 3);
        break;
    case RotationTrack:
        readTrack(in, 4);
        break;
    case NodeId:
        in.u16();
        break;
    default:
        skipChunk();
        break;
    }
    // Set last, so that the cases above still see the chunk before this one. Skipped chunks count
    // as well.
    previousChunkId = chunkId;
    return true;
}

// Steps over an animation track without keeping its values, so that the position lands on the next
// header. A large key count cannot run on past the data, since each key reads at least 6 bytes and
// the reads throw at the end.
void nxModelImporter_3DS::readTrack(Cursor& in, int valuesPerKey)
{
    in.u16();
    in.u32();
    in.u32();
    const uint32_t keys = in.u32();
    for (uint32_t k = 0; k < keys; ++k) {
        in.i32();
        const uint16_t flags = in.u16();
        // Each of the five lowest flag bits stands for one extra float before the key's values.
        // With flags 5 and three values a key takes 4 + 2 + 8 + 12 = 26 bytes.
        for (uint16_t bit = 1; bit <= 16; bit <<= 1)
            if (flags & bit)
                in.f32();
        in.floats(nullptr, size_t(valuesPerKey));
    }
}
