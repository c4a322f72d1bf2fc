/*
 * Keeps the GL copies of meshes, textures and cubemaps in step with their CPU data. Each call asks
 * slotNames for the names held in the asset's slot, returns at once if the uploaded version
 * matches, and otherwise creates names where needed and uploads everything again. A slot filled
 * under an earlier GPU context is replaced, not reused. Calls may change the current texture,
 * buffer and vertex array bindings.
 */
#include "platform/engine/render/gpu_resources.h"

#include <epoxy/gl.h>
#include <vector>

#include "platform/engine/render/detail/gpu_context.h"

namespace engine::detail {
namespace {

// A GPU copy owned through GpuSlot::handle: frees its names if the context
// that made them is still attached.
template <class Names>
struct Owned {
    Names names;
    // Taken when the names are made, and compared later to see whether they still belong to the
    // attached context.
    std::uint64_t generation = gpuContextGeneration();
};

// Returns the names in the slot, making a zeroed set when there is none or when the context has
// changed. `free` is kept in the handle's deleter, so it must not refer to anything short-lived.
// The reference holds until the slot's handle is replaced or reset.
template <class Names, class Free>
Names& slotNames(GpuSlot& slot, Free free) {
    auto* owned = static_cast<Owned<Names>*>(slot.handle.get());
    if (!owned || owned->generation != gpuContextGeneration()) {
        slot.handle = std::shared_ptr<void>(new Owned<Names>(), [free](void* p) {
            auto* o = static_cast<Owned<Names>*>(p);
            // After a context change the same numbers may name other objects, so only the memory
            // is freed then.
            if (o->generation == gpuContextGeneration())
                free(o->names);
            delete o;
        });
        // Makes the caller's version test fail and so forces an upload. This relies on a drawn
        // asset's version never being 0.
        slot.uploadedVersion = 0;
        owned = static_cast<Owned<Names>*>(slot.handle.get());
    }
    return owned->names;
}

struct TextureName {
    GLuint id = 0;
};

}  // namespace

const GpuMesh& gpuMesh(const Mesh& mesh) {
    GpuSlot& slot = mesh.gpu();
    GpuMesh& names = slotNames<GpuMesh>(slot, [](GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vertexArray);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    });
    if (slot.uploadedVersion == mesh.version())
        return names;
    // Names are made once per slot; a later version refills the same buffers.
    if (names.vertexArray == 0) {
        glGenVertexArrays(1, &names.vertexArray);
        glGenBuffers(1, &names.vertexBuffer);
        glGenBuffers(1, &names.indexBuffer);
    }
    // Meshes without a second uv set repeat the first, so the vertex layout stays the same for
    // all. Normals and uvs are read for every position, so those arrays must be as long.
    const auto& uv2 = mesh.uv2s().empty() ? mesh.uvs() : mesh.uv2s();
    std::vector<float> interleaved;
    interleaved.reserve(mesh.vertexCount() * 10);
    for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
        const auto& p = mesh.positions()[i];
        const auto& n = mesh.normals()[i];
        const auto& t = mesh.uvs()[i];
        interleaved.insert(interleaved.end(),
                           {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, uv2[i].x, uv2[i].y});
    }
    // Bound before the buffers because the vertex array records the index buffer binding and the
    // attribute pointers.
    glBindVertexArray(names.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, names.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, names.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    const GLsizei stride = 10 * sizeof(float);
    const int sizes[4] = {3, 3, 2, 2};
    // Counted in floats: the attributes start at 0, 3, 6 and 8, which is 0, 12, 24 and 32 bytes
    // into a 40-byte vertex.
    std::size_t offset = 0;
    for (GLuint location = 0; location < 4; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, sizes[location], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[location]);
    }
    // Unbound so that a later index buffer binding does not change this mesh's vertex array.
    glBindVertexArray(0);
    names.indexCount = static_cast<int>(mesh.indices().size());
    slot.uploadedVersion = mesh.version();
    return names;
}

unsigned gpuTexture(const Texture2D& texture) {
    GpuSlot& slot = texture.gpu();
    TextureName& name =
        slotNames<TextureName>(slot, [](TextureName& t) { glDeleteTextures(1, &t.id); });
    if (slot.uploadedVersion == texture.version())
        return name.id;
    if (name.id == 0)
        glGenTextures(1, &name.id);
    glBindTexture(GL_TEXTURE_2D, name.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.rgba().data());
    // Rebuilt after each upload, as the smaller levels would otherwise keep the old picture, and
    // both minifying filters below read them.
    glGenerateMipmap(GL_TEXTURE_2D);
    const GLint wrap = texture.wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    texture.smooth() ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    texture.smooth() ? GL_LINEAR : GL_NEAREST);
    // Wrap and filter are set only on the way here, so a change to them reaches GL only along with
    // a new version.
    slot.uploadedVersion = texture.version();
    return name.id;
}

unsigned gpuCubemap(const Cubemap& cube) {
    GpuSlot& slot = cube.gpu();
    TextureName& name =
        slotNames<TextureName>(slot, [](TextureName& t) { glDeleteTextures(1, &t.id); });
    if (slot.uploadedVersion == cube.version())
        return name.id;
    if (name.id == 0)
        glGenTextures(1, &name.id);
    glBindTexture(GL_TEXTURE_CUBE_MAP, name.id);
    // The six face targets have consecutive values, so faces() must be in GL's order: +X, -X, +Y,
    // -Y, +Z, -Z.
    for (int face = 0; face < 6; ++face) {
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, cube.size(), cube.size(),
                     0, GL_RGBA, GL_UNSIGNED_BYTE, cube.faces()[face].data());
    }
    // GL's default minifying filter expects mipmaps. Only level 0 is uploaded, so without this the
    // cubemap would be incomplete.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R}) {
        glTexParameteri(GL_TEXTURE_CUBE_MAP, axis, GL_CLAMP_TO_EDGE);
    }
    slot.uploadedVersion = cube.version();
    return name.id;
}

}  // namespace engine::detail
