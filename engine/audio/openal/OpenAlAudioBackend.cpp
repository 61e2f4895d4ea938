/*
 * Streams the mix to OpenAL through one source and a fixed set of buffers that go round. Init
 * opens the device, makes its context and starts the stream on silence; Update has Queue refill
 * each buffer that has been played; Shutdown takes it all down. A loopback device plays nothing by
 * itself: RenderLoopback draws the sound out, which is what frees buffers for the next Update, so
 * the two have to take turns.
 */
#include "engine/audio/openal/OpenAlAudioBackend.h"

#include <algorithm>
#include <cmath>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/audio/AudioWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Engine {
namespace {

// Extension functions, looked up at run time by LoadLoopback and shared by all backends in the
// process.
LPALCLOOPBACKOPENDEVICESOFT loopbackOpen = nullptr;
LPALCISRENDERFORMATSUPPORTEDSOFT loopbackSupported = nullptr;
LPALCRENDERSAMPLESSOFT loopbackRender = nullptr;

bool LoadLoopback() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    loopbackOpen = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    loopbackSupported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    loopbackRender = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // One missing function counts as no loopback at all, so later calls need no null checks.
    return loopbackOpen && loopbackSupported && loopbackRender;
}

} // namespace

OpenAlAudioBackend::OpenAlAudioBackend(bool loopbackMode) : loopback(loopbackMode) {}

OpenAlAudioBackend::~OpenAlAudioBackend() { Shutdown(); }

bool OpenAlAudioBackend::Init() {
    if (device) return true;
    std::vector<ALCint> attributes;
    if (loopback) {
        if (!LoadLoopback()) {
            Log::Warning("Sound: OpenAL has no loopback device");
            return false;
        }
        device = loopbackOpen(nullptr);
        // An unsupported format closes the device and nulls it, so the common check below reports
        // the failure.
        if (device && !loopbackSupported(device, SampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
            alcCloseDevice(device);
            device = nullptr;
        }
        // A loopback context must be told its render format, as there is no hardware to take it
        // from. The 0 ends the list.
        attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                      ALC_FREQUENCY, SampleRate, 0};
    } else {
        device = alcOpenDevice(nullptr);
        attributes = {ALC_FREQUENCY, SampleRate, 0};
    }
    if (!device) {
        Log::Warning("Sound is off: OpenAL finds no output device");
        return false;
    }
    context = alcCreateContext(device, attributes.data());
    if (!context || !alcMakeContextCurrent(context)) {
        Log::Warning("Sound is off: OpenAL cannot make a context");
        // Also closes the device and nulls it, which turns later Update calls into no-ops.
        Shutdown();
        return false;
    }
    const ALCchar* name = alcGetString(device, loopback ? ALC_DEVICE_SPECIFIER : ALC_ALL_DEVICES_SPECIFIER);
    if (!name) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    deviceName = name ? name : "?";
    alGenSources(1, &source);
    alGenBuffers(QueuedBuffers, buffers.data());
    // The mixer already applies every volume; OpenAL only plays the stream, unpositioned.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListenerf(AL_GAIN, 1.0f);
    mixed.assign(static_cast<std::size_t>(BufferFrames) * 2, 0.0f);
    pcm.assign(mixed.size(), 0);
    // The source needs queued buffers to start playing, so it begins on silence. Sound mixed later
    // waits behind whatever is still queued.
    for (unsigned buffer : buffers) Queue(buffer, nullptr);
    alSourcePlay(source);
    // OpenAL holds an error until it is read, so this one check covers the setup calls above.
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("Sound is off: OpenAL cannot start the stream");
        Shutdown();
        return false;
    }
    Log::Info("Sound on OpenAL: {}", deviceName);
    return true;
}

// Order matters: the source lets go of its buffers before they are deleted, the context is
// released before it is destroyed, and the device closes last. A half-finished Init is handled by
// the checks on `context` and `source`, and a second call returns at once.
void OpenAlAudioBackend::Shutdown() {
    if (!device) return;
    if (context) {
        // The AL calls below act on the current context, which may be another one by now.
        alcMakeContextCurrent(context);
        if (source) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
            alDeleteSources(1, &source);
            alDeleteBuffers(QueuedBuffers, buffers.data());
            source = 0;
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        context = nullptr;
    }
    alcCloseDevice(device);
    device = nullptr;
}

// Fills one buffer and appends it to the stream. A null scene, or one without an AudioWorld,
// queues silence rather than nothing, so the stream keeps running.
void OpenAlAudioBackend::Queue(unsigned buffer, Scene* scene) {
    AudioWorld* world = scene ? scene->FindSystem<AudioWorld>() : nullptr;
    if (world)
        mixer.Mix(*world, mixed);
    else
        std::fill(mixed.begin(), mixed.end(), 0.0f);
    for (std::size_t i = 0; i < mixed.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(mixed[i], -1.0f, 1.0f) * 32767.0f));
    // alBufferData copies the samples, so `pcm` can be reused for the next buffer straight away.
    alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), SampleRate);
    alSourceQueueBuffers(source, 1, &buffer);
}

void OpenAlAudioBackend::Update(Scene& scene, float realDeltaSeconds) {
    (void)realDeltaSeconds;
    if (!device) return;
    // The device clock decides how much to mix: every buffer it finished gets the next block.
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        // Buffers come off in the order they were queued and go back at the end, so blocks stay in
        // sequence.
        alSourceUnqueueBuffers(source, 1, &buffer);
        Queue(buffer, &scene);
    }
    ALint state = AL_PLAYING;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // After a stall (a long frame) the device ran dry and stopped the stream.
    if (state != AL_PLAYING) alSourcePlay(source);
}

std::vector<float> OpenAlAudioBackend::RenderLoopback(int frames) {
    // Two samples per stereo frame. Without an open loopback device the result is silence of the
    // requested length; zero or negative `frames` gives an empty vector.
    std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)) * 2, 0.0f);
    if (!device || !loopback || frames <= 0) return out;
    loopbackRender(device, out.data(), frames);
    return out;
}

} // namespace Engine
