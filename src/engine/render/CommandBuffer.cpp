/*
 * Records draws for later, holding each renderer through a Handle and ignoring calls with a null
 * argument.
 */
#include "engine/render/CommandBuffer.h"

#include "engine/render/MeshRenderer.h"

namespace engine {

void CommandBuffer::DrawRenderer(MeshRenderer* renderer, const Material* material, int subMeshIndex) {
    if (!renderer || !material) return;
    mDraws.push_back({Handle<MeshRenderer>(renderer), material, subMeshIndex});
}

} // namespace engine
