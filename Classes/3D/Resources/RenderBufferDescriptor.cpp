/*
 * Works out the packed layout of a render buffer from flags and a vertex count, and rebuilds a
 * buffer to match. Sizes, offsets, index numbers and carried-over copies all come from walking
 * kBlocks, so its order is the layout. A rebuild saves the old bytes, resizes, writes the offset
 * table and indices, and then fills the blocks.
 */
#include "Classes/3D/Resources/RenderBufferDescriptor.h"

#include "Classes/3D/Resources/BufferObject.h"
#include "Platform/Core/Format.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Ties a flag to its bytes per vertex and to the descriptor field that receives the block's index.
// The loops over six entries and the colour fill's offsets[5] rely on the number and order of the
// rows.
struct Block {
    uint32_t bit;
    uint32_t elementSize;
    int32_t RenderBufferDescriptor::*index;
};

// Block order in the buffer.
constexpr Block kBlocks[] = {
    {RenderBufferDescriptor::Vertices, 12, &RenderBufferDescriptor::verticesIndex},
    {RenderBufferDescriptor::DiffuseTexCoords, 8, &RenderBufferDescriptor::diffuseTexCoordsIndex},
    {RenderBufferDescriptor::DetailTexCoords, 8, &RenderBufferDescriptor::detailTexCoordsIndex},
    {RenderBufferDescriptor::LightMapTexCoords, 8, &RenderBufferDescriptor::lightMapTexCoordsIndex},
    {RenderBufferDescriptor::Normals, 12, &RenderBufferDescriptor::normalsIndex},
    {RenderBufferDescriptor::Colors, 3, &RenderBufferDescriptor::colorsIndex},
};

// Byte offset of each present block of a descriptor, by block order; -1 when absent.
void blockOffsets(const RenderBufferDescriptor& d, int64_t (&out)[6])
{
    int64_t at = 0;
    for (int i = 0; i < 6; ++i) {
        // With 4 vertices and positions, normals and colours present, the offsets are 0, 48 and 96
        // and the total is 108 bytes. The 3-byte colours come last, so every block starts at a
        // multiple of four.
        if (d.Has(kBlocks[i].bit)) {
            out[i] = at;
            at += int64_t(kBlocks[i].elementSize) * d.vertexCount;
        } else {
            out[i] = -1;
        }
    }
}

}  // namespace

uint32_t RenderBufferDescriptor::ByteSize() const
{
    uint32_t total = 0;
    // DataPerVertex and DataPerTriangle have no row in the table and add no bytes.
    for (const Block& b : kBlocks)
        if (Has(b.bit))
            total += b.elementSize * vertexCount;
    return total;
}

QString RenderBufferDescriptor::Describe() const
{
    // This order is that of the printed words, not of the blocks.
    static const struct {
        uint32_t bit;
        const char* word;
    } words[] = {{DiffuseTexCoords, "DiffuseTexCoords"}, {DetailTexCoords, "DetailTexCoords"},
                 {LightMapTexCoords, "LightMapTexCoords"}, {Normals, "Normals"}, {Colors, "Colors"},
                 {Vertices, "Vertices"}, {DataPerVertex, "DataPerVertex"}, {DataPerTriangle, "DataPerTriangle"}};
    QString set;
    for (const auto& w : words)
        if (Has(w.bit))
            set += QString::fromLatin1(w.word) + " ";
    QString text;
    text += fw::format("vertexCount %i\r", int(vertexCount));
    text += fw::format("flags %@\r", fw::format("{ %@}", set));
    text += fw::format("diffuseTexCoordsIndex %i\r", diffuseTexCoordsIndex);
    text += fw::format("detailTexCoordsIndex %i\r", detailTexCoordsIndex);
    text += fw::format("lightMapTexCoordsIndex %i\r", lightMapTexCoordsIndex);
    text += fw::format("verticesIndex %i\r", verticesIndex);
    text += fw::format("normalsIndex %i\r", normalsIndex);
    text += fw::format("colorsIndex %i", colorsIndex);
    return text;
}

BufferObject* LayoutRenderBuffer(const RenderBufferDescriptor& wanted, BufferObject* buffer,
                                 RenderBufferDescriptor& updated, bool carryOver)
{
    const uint32_t total = wanted.ByteSize();
    // Nothing to store empties the existing buffer but keeps the object. The descriptor is copied
    // as given, without numbering its indices.
    if (buffer && total == 0) {
        buffer->OffsetTable().clear();
        buffer->Resize(0);
        updated = wanted;
        return buffer;
    }
    // The old layout is needed to find the blocks in the saved bytes, after updated has been
    // overwritten.
    const RenderBufferDescriptor old = updated;
    uint8_t* copy = nullptr;
    // The bytes are saved before the resize. If the read lock yields nothing, copy stays null and
    // the contents are not carried over.
    if (buffer && carryOver && old.vertexCount == wanted.vertexCount && buffer->GetSize() > 0) {
        if (void* data = buffer->LockRead()) {
            copy = static_cast<uint8_t*>(std::malloc(buffer->GetSize()));
            std::memcpy(copy, data, buffer->GetSize());
            buffer->UnlockRead();
        }
    }
    if (!buffer)
        buffer = BufferObject_Fallback::Create();
    buffer->OffsetTable().clear();
    buffer->Resize(total);

    RenderBufferDescriptor d;
    d.vertexCount = wanted.vertexCount;
    d.flags = wanted.flags;
    int64_t offsets[6];
    blockOffsets(d, offsets);
    int next = 0;
    buffer->OffsetTable().reserve(size_t(std::count_if(std::begin(offsets), std::end(offsets), [](int64_t o) { return o >= 0; })));
    for (int i = 0; i < 6; ++i)
        if (offsets[i] >= 0) {
            // Present blocks are numbered without gaps, matching their offset table entries:
            // positions, normals and colours alone get 0, 1 and 2, and absent ones keep -1.
            d.*kBlocks[i].index = next++;
            buffer->OffsetTable().push_back(uint32_t(offsets[i]));
        }
    updated = d;

    if (copy) {
        int64_t oldOffsets[6];
        blockOffsets(old, oldOffsets);
        if (uint8_t* data = static_cast<uint8_t*>(buffer->LockWrite())) {
            for (int i = 0; i < 6; ++i)
                if (offsets[i] >= 0 && oldOffsets[i] >= 0)
                    std::memcpy(data + offsets[i], copy + oldOffsets[i],
                                size_t(kBlocks[i].elementSize) * std::min(old.vertexCount, d.vertexCount));
            buffer->UnlockWrite(true);
        }
        std::free(copy);
    } else if (d.Has(RenderBufferDescriptor::Colors)) {
        if (uint8_t* data = static_cast<uint8_t*>(buffer->LockWrite())) {
            // All three bytes at 255 make white. The offset cannot be -1 here because the Colors
            // flag was tested.
            std::memset(data + offsets[5], 255, size_t(3) * d.vertexCount);
            buffer->UnlockWrite(true);
        }
    }
    return buffer;
}
