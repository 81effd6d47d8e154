#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Meshes, textures and render textures carry a serial number that is never reused, so a GPU
// backend can cache its objects by number and learn when the CPU-side resource is gone.
class RenderResource {
public:
    RenderResource(const RenderResource&) = delete;
    RenderResource& operator=(const RenderResource&) = delete;

    std::uint64_t resourceId() const { return mResourceId; }
    // Grows whenever the content changes; the backend re-uploads when it differs from its copy.
    std::uint64_t contentVersion() const { return mContentVersion; }

    // Ids of resources destroyed since the last call, for the live backend to free. Only
    // recorded while a backend is alive (headless runs keep nothing).
    static void TakeReleased(std::vector<std::uint64_t>& out);
    static void SetBackendAlive(bool alive);

protected:
    RenderResource();
    ~RenderResource();
    void MarkChanged() { ++mContentVersion; }

private:
    std::uint64_t mResourceId;
    std::uint64_t mContentVersion = 1;
};

} // namespace engine
