#pragma once
// Which attribute blocks a render buffer holds and where they are. Blocks are packed one after
// another, each vertexCount elements long, in the order positions, diffuse coordinates, detail
// coordinates, light-map coordinates, normals, colours; a present block's number in that order
// is its index here and its entry in the buffer's offset table.

#include <QtCore/QString>

#include <cstdint>

class BufferObject;

struct RenderBufferDescriptor {
    enum Flags : uint32_t {
        DiffuseTexCoords = 1,
        DetailTexCoords = 2,
        LightMapTexCoords = 4,
        Normals = 8,
        Colors = 16,
        Vertices = 32,
        DataPerVertex = 0x10000,
        DataPerTriangle = 0x20000,
    };

    uint32_t vertexCount = 0;
    uint32_t flags = 0;
    int32_t diffuseTexCoordsIndex = -1;
    int32_t detailTexCoordsIndex = -1;
    int32_t lightMapTexCoordsIndex = -1;
    int32_t verticesIndex = -1;
    int32_t normalsIndex = -1;
    int32_t colorsIndex = -1;

    static RenderBufferDescriptor With(uint32_t vertexCount, uint32_t flags)
    {
        RenderBufferDescriptor d;
        d.vertexCount = vertexCount;
        d.flags = flags;
        return d;
    }
    bool Has(uint32_t bit) const { return (flags & bit) != 0; }
    bool operator==(const RenderBufferDescriptor& o) const = default;
    // The bytes of all present blocks.
    uint32_t ByteSize() const;
    QString Describe() const;
};

// Lays `buffer` (made when null) out for `wanted` and brings `updated` to the new layout. With
// carry-over at the same vertex count the attributes both layouts hold keep their contents; a
// new colour block starts white otherwise.
BufferObject* LayoutRenderBuffer(const RenderBufferDescriptor& wanted, BufferObject* buffer,
                                 RenderBufferDescriptor& updated, bool carryOver);
