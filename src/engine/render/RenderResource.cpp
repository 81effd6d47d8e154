/*
 * Hands out serial ids from 1 and queues the ids of destroyed resources while at least one backend
 * is alive.
 */
#include "engine/render/RenderResource.h"

namespace engine {
namespace {

std::uint64_t gNextResourceId = 1;
int gBackendsAlive = 0;

std::vector<std::uint64_t>& Released() {
    static std::vector<std::uint64_t> released;
    return released;
}

} // namespace

RenderResource::RenderResource() : mResourceId(gNextResourceId++) {}

RenderResource::~RenderResource() {
    if (gBackendsAlive > 0) Released().push_back(mResourceId);
}

void RenderResource::TakeReleased(std::vector<std::uint64_t>& out) {
    out.clear();
    // The swap empties the queue and leaves it the caller's storage for reuse.
    out.swap(Released());
}

void RenderResource::SetBackendAlive(bool alive) {
    gBackendsAlive += alive ? 1 : -1;
    if (gBackendsAlive <= 0) {
        gBackendsAlive = 0;
        Released().clear();
    }
}

} // namespace engine
