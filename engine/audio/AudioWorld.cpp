#include "engine/audio/AudioWorld.h"

#include "engine/audio/AudioSource.h"

namespace Engine {

AudioWorld::AudioWorld(Scene& scene) { (void)scene; }

AudioWorld::~AudioWorld() {
    // Objects go before systems, so this is normally empty; whatever is left must not call back.
    for (AudioSource* s : sources) {
        s->world = nullptr;
        s->worldSlot = -1;
    }
}

void AudioWorld::Join(AudioSource& source) {
    if (source.worldSlot >= 0) return;
    source.worldSlot = static_cast<int>(sources.size());
    sources.push_back(&source);
}

void AudioWorld::Leave(AudioSource& source) {
    if (source.worldSlot < 0) return;
    AudioSource* last = sources.back();
    sources[static_cast<std::size_t>(source.worldSlot)] = last;
    last->worldSlot = source.worldSlot;
    sources.pop_back();
    source.worldSlot = -1;
}

} // namespace Engine
