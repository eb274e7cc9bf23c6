/*
 * Passes each blit to the backend, if one is set, and also appends it to a list while recording is
 * on. Backend, switch and list share one static record, so they hold for the whole program.
 */
#include "engine/render/Graphics.h"

namespace engine {

namespace {
struct Record {
    bool on = false;
    std::vector<BlitRecord> blits;
    RenderBackend* backend = nullptr;
};
Record& TheRecord() {
    static Record r;
    return r;
}
}  // namespace

std::shared_ptr<Material> RenderSettings::skybox;

void Graphics::Blit(RenderTexture* source, RenderTexture* destination) { Blit(source, destination, nullptr, -1); }

void Graphics::Blit(RenderTexture* source, RenderTexture* destination, Material* material, int32_t pass) {
    static const std::string kMainTex = "_MainTex";
    // Set before the backend call and the copy below, so both see this source; the caller's
    // material keeps it afterwards.
    if (material) material->SetTexture(kMainTex, source);
    Record& r = TheRecord();
    if (r.backend) r.backend->Blit(source, destination, material, pass);
    if (!r.on) return;
    BlitRecord b;
    b.source = source;
    b.destination = destination;
    if (material) b.material = *material;
    b.pass = pass;
    r.blits.push_back(std::move(b));
}

void Graphics::SetBackend(RenderBackend* backend) { TheRecord().backend = backend; }
RenderBackend* Graphics::backend() { return TheRecord().backend; }
void Graphics::SetRecording(bool on) { TheRecord().on = on; }
// A reference to the live list: later blits grow it and ClearRecord empties it.
const std::vector<BlitRecord>& Graphics::recorded() { return TheRecord().blits; }
void Graphics::ClearRecord() { TheRecord().blits.clear(); }

}  // namespace engine
