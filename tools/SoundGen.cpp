// gyrell_soundgen OUTPUT_DIR: synthesises the game's sounds as 16-bit mono PCM WAVE files.
// The output is the same on every run: pure arithmetic, and a fixed-seed generator for noise.
//
//   background.wav  4 s music loop (C, Am, F, G; one chord a second), seamless end to start
//   button.wav      short click for buttons
//   coin.wav        two-note ping of coins earned
//   merge.wav       rising sweep of three balls becoming one
//   levelup.wav     rising arpeggio of a new level
//   unlock.wav      fanfare of a new world

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 2 * std::numbers::pi;

using Samples = std::vector<double>;

Samples Silence(double seconds) { return Samples(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0); }

// Frequency of a note given in semitones from A4 (440 Hz).
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Attack-decay envelope: rises linearly over `attack`, then falls exponentially with `decay`
// seconds per e-fold, and is cut smoothly to zero over the last 5 ms of `length`.
double Envelope(double t, double length, double attack, double decay) {
    if (t < 0 || t >= length) return 0;
    double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    double fall = std::exp(-std::max(0.0, t - attack) / decay);
    double tail = std::min(1.0, (length - t) / 0.005);
    return rise * fall * tail;
}

// Adds a tone at `start` seconds: a sine with a little of its octave and fifth above for warmth.
void AddTone(Samples& out, double start, double length, double frequency, double gain, double attack, double decay,
             double brightness = 0.25) {
    std::size_t first = static_cast<std::size_t>(std::lround(start * kRate));
    std::size_t count = static_cast<std::size_t>(std::lround(length * kRate));
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double phase = kTau * frequency * t;
        double wave = std::sin(phase) + brightness * std::sin(2 * phase) + brightness * 0.4 * std::sin(3 * phase);
        out[first + i] += gain * Envelope(t, length, attack, decay) * wave / (1 + 1.4 * brightness);
    }
}

// Adds a tone whose frequency glides from `f0` to `f1` (exponentially), with a slight vibrato.
void AddSweep(Samples& out, double start, double length, double f0, double f1, double gain) {
    std::size_t first = static_cast<std::size_t>(std::lround(start * kRate));
    std::size_t count = static_cast<std::size_t>(std::lround(length * kRate));
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = f0 * std::pow(f1 / f0, t / length) * (1 + 0.01 * std::sin(kTau * 7 * t));
        phase += kTau * f / kRate;
        out[first + i] += gain * Envelope(t, length, 0.03, length * 0.6) * (std::sin(phase) + 0.3 * std::sin(2 * phase));
    }
}

// Adds a burst of filtered noise (a tick), from a fixed-seed generator.
void AddNoise(Samples& out, double start, double length, double gain, std::uint32_t& seed) {
    std::size_t first = static_cast<std::size_t>(std::lround(start * kRate));
    std::size_t count = static_cast<std::size_t>(std::lround(length * kRate));
    double smooth = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        double white = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2 - 1;
        smooth += 0.35 * (white - smooth);
        double t = static_cast<double>(i) / kRate;
        out[first + i] += gain * Envelope(t, length, 0.0005, length * 0.3) * smooth;
    }
}

// Scales the loudest sample to `peak` (of full scale).
void Normalize(Samples& samples, double peak) {
    double loudest = 0;
    for (double s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0) return;
    for (double& s : samples) s *= peak / loudest;
}

Samples Background() {
    Samples out = Silence(4.0);
    // One chord a second: root of the bass (semitones from A4) and the arpeggio's notes.
    struct Chord {
        int bass;
        int notes[4];
    };
    const Chord chords[] = {
        {-21, {3, 7, 10, 15}},  // C: C5 E5 G5 C6
        {-24, {0, 3, 7, 12}},   // Am: A4 C5 E5 A5
        {-28, {-4, 0, 3, 8}},   // F: F4 A4 C5 F5
        {-26, {-2, 2, 5, 10}},  // G: G4 B4 D5 G5
    };
    for (int c = 0; c < 4; ++c) {
        double bar = c * 1.0;
        AddTone(out, bar, 0.98, Note(chords[c].bass), 0.35, 0.02, 0.5, 0.1);
        // Eighth notes at 120 beats a minute: up and down the chord.
        const int order[8] = {0, 1, 2, 3, 2, 1, 2, 1};
        for (int n = 0; n < 8; ++n)
            AddTone(out, bar + n * 0.125, 0.124, Note(chords[c].notes[order[n]]), 0.22, 0.005, 0.09, 0.3);
    }
    Normalize(out, 0.5);
    return out;
}

Samples Button(std::uint32_t& seed) {
    Samples out = Silence(0.08);
    AddTone(out, 0, 0.08, 1320, 0.8, 0.001, 0.018, 0.2);
    AddNoise(out, 0, 0.012, 0.4, seed);
    Normalize(out, 0.7);
    return out;
}

Samples Coin() {
    Samples out = Silence(0.35);
    AddTone(out, 0.0, 0.08, Note(14), 0.6, 0.002, 0.05, 0.5);   // B5
    AddTone(out, 0.07, 0.28, Note(19), 0.7, 0.002, 0.09, 0.5);  // E6
    Normalize(out, 0.7);
    return out;
}

Samples Merge(std::uint32_t& seed) {
    Samples out = Silence(0.5);
    AddSweep(out, 0, 0.45, 300, 900, 0.6);
    AddTone(out, 0.38, 0.12, Note(27), 0.35, 0.002, 0.04, 0.2);  // C7 sparkle at the join
    AddNoise(out, 0.38, 0.05, 0.2, seed);
    Normalize(out, 0.7);
    return out;
}

Samples LevelUp() {
    Samples out = Silence(0.8);
    const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) AddTone(out, i * 0.1, 0.8 - i * 0.1, Note(notes[i]), 0.45, 0.004, 0.2, 0.35);
    Normalize(out, 0.7);
    return out;
}

Samples Unlock() {
    Samples out = Silence(1.0);
    const int lead[] = {-2, 3, 7};  // G4 C5 E5, then the held chord
    for (int i = 0; i < 3; ++i) AddTone(out, i * 0.12, 0.13, Note(lead[i]), 0.4, 0.004, 0.08, 0.4);
    const int chord[] = {3, 7, 10, 15};
    for (int note : chord) AddTone(out, 0.36, 0.64, Note(note), 0.3, 0.01, 0.3, 0.35);
    AddTone(out, 0.36, 0.64, Note(-21), 0.3, 0.01, 0.35, 0.1);  // C3 under it
    Normalize(out, 0.7);
    return out;
}

void PutLe(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWave(const std::filesystem::path& file, const Samples& samples) {
    std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes = "RIFF";
    PutLe(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    PutLe(bytes, 16, 4);           // format chunk size
    PutLe(bytes, 1, 2);            // PCM
    PutLe(bytes, 1, 2);            // mono
    PutLe(bytes, kRate, 4);
    PutLe(bytes, kRate * 2, 4);    // bytes per second
    PutLe(bytes, 2, 2);            // bytes per sample frame
    PutLe(bytes, 16, 2);           // bits per sample
    bytes += "data";
    PutLe(bytes, dataBytes, 4);
    for (double s : samples) {
        long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        PutLe(bytes, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xFFFF, 2);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gyrell_soundgen OUTPUT_DIR\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "gyrell_soundgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    std::uint32_t seed = 2024u;
    struct Sound {
        const char* name;
        Samples samples;
    };
    const Sound sounds[] = {
        {"background", Background()}, {"button", Button(seed)},   {"coin", Coin()},
        {"merge", Merge(seed)},       {"levelup", LevelUp()},     {"unlock", Unlock()},
    };
    for (const Sound& sound : sounds) {
        std::filesystem::path file = dir / (std::string(sound.name) + ".wav");
        if (!WriteWave(file, sound.samples)) {
            std::fprintf(stderr, "gyrell_soundgen: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
