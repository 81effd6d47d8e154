#pragma once

#include <SDL_mixer.h>

#include <string>

namespace engine {

// SDL_mixer, loaded when the audio device first opens rather than linked: the library and its
// codecs (FluidSynth, GLib, JACK, …) are a third of the libraries the game would otherwise
// load and relocate before main(), and headless runs never need them. The device's opening
// worker loads it; the process keeps it loaded. Only the functions the audio system uses.
struct MixerLibrary {
    int (*Init)(int flags);
    void (*Quit)();
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize);
    void (*CloseAudio)();
    int (*AllocateChannels)(int channels);
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource);
    Mix_Music* (*LoadMUS)(const char* file);
    void (*FreeChunk)(Mix_Chunk* chunk);
    void (*FreeMusic)(Mix_Music* music);
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
    int (*HaltChannel)(int channel);
    int (*Volume)(int channel, int volume);
    int (*PlayMusic)(Mix_Music* music, int loops);
    int (*HaltMusic)();
    int (*VolumeMusic)(int volume);
    int (*PlayingMusic)();

    // Loads the library once per process (any thread); null with the reason when it or one of
    // its functions is missing.
    static const MixerLibrary* Load(std::string* why);
    // The loaded library; only after Load succeeded (an open device implies it).
    static const MixerLibrary& Get();
};

} // namespace engine
