/*
 * Renders sound effects and looping music from seeded recipes into 22050 Hz mono 16-bit samples,
 * and wraps them as WAV bytes. buildSounds writes each sound's WAV into the work folder; speech
 * recipes instead get their WAV from espeak-ng. It then encodes every WAV to MP3 with lame,
 * running up to `jobs` encoders at once. As each encoder finishes, its MP3 is stored in the
 * FileTree under the sound's member name, and both work files are deleted.
 */
#include "Sound.h"

#include "FileTree.h"
#include "Random.h"
#include "Text.h"

#include <algorithm>
#include <cmath>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// Passed to each spawned program, so that it inherits this process's environment, including the
// PATH that posix_spawnp searches.
extern char** environ;

namespace assetgen {

namespace {

constexpr int kRate = 22050;

class Track {
public:
    // One extra sample, so that a track of exactly `seconds` still holds its final sample.
    explicit Track(double seconds) : _data(static_cast<size_t>(seconds * kRate) + 1, 0.0) {}
    size_t size() const { return _data.size(); }
    double& operator[](size_t i) { return _data[i]; }

    // A tone from `start` lasting `length` seconds with a frequency that glides from f0 to f1.
    void tone(double start, double length, double f0, double f1, double volume, const std::string& wave,
              double attack = 0.005, double release = 0.05) {
        // Writes past the end of the track are skipped by the loop bound, so a late tone is cut
        // short rather than overflowing.
        size_t from = static_cast<size_t>(start * kRate);
        size_t count = static_cast<size_t>(length * kRate);
        double phase = 0;
        for (size_t i = 0; i < count && from + i < _data.size(); ++i) {
            double t = double(i) / kRate;
            double f = f0 + (f1 - f0) * (t / length);
            // The phase is accumulated rather than computed as f * t, so a glide changes pitch
            // smoothly without jumps. At 660 Hz, each sample advances the phase by about 0.03
            // cycles.
            phase += f / kRate;
            double p = phase - std::floor(phase);
            double v;
            if (wave == "square")
                v = p < 0.5 ? 0.6 : -0.6;
            else if (wave == "triangle")
                v = 4 * std::fabs(p - 0.5) - 1;
            else if (wave == "saw")
                v = 2 * p - 1;
            else
                v = std::sin(2 * M_PI * p);
            // Adds into the existing samples, so tones and noise mix together.
            _data[from + i] += v * volume * envelope(t, length, attack, release);
        }
    }

    // Noise, low-passed by a one-pole filter (smooth 0..1: more is darker).
    void noise(double start, double length, double volume, double smooth, uint32_t seed, double release = 0.2) {
        // Seeded, so each build produces the same noise.
        Random rnd(seed);
        size_t from = static_cast<size_t>(start * kRate);
        size_t count = static_cast<size_t>(length * kRate);
        double state = 0;
        for (size_t i = 0; i < count && from + i < _data.size(); ++i) {
            double t = double(i) / kRate;
            state = state * smooth + (rnd.uniform() * 2 - 1) * (1 - smooth);
            double decay = std::exp(-t / std::max(0.01, release));
            // The filtered noise is scaled up by 2.5 and fades exponentially, with a time constant
            // of `release` but never less than 0.01 s.
            _data[from + i] += state * volume * decay * envelope(t, length, 0.002, 0.02) * 2.5;
        }
    }

    std::vector<int16_t> samples() const {
        double peak = 1e-9;
        for (double v : _data)
            peak = std::max(peak, std::fabs(v));
        // Only mixes whose peak exceeds 0.9 are scaled down. For example, a peak of 1.8 gives a
        // gain of 0.5. Quieter mixes keep their level, and the 32000 scale stays below the int16
        // limit.
        double gain = peak > 0.9 ? 0.9 / peak : 1.0;
        std::vector<int16_t> out(_data.size());
        for (size_t i = 0; i < _data.size(); ++i)
            out[i] = static_cast<int16_t>(std::lround(std::clamp(_data[i] * gain, -1.0, 1.0) * 32000));
        return out;
    }

private:
    // Takes the lower of a linear attack ramp and a linear release ramp. For example, with length
    // 0.25 and release 0.05, t = 0.23 gives 0.4.
    static double envelope(double t, double length, double attack, double release) {
        double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
        double r = release > 0 ? std::min(1.0, (length - t) / release) : 1.0;
        return std::max(0.0, std::min(a, r));
    }
    std::vector<double> _data;
};

// For example, 12 gives 880 Hz and -12 gives 220 Hz.
double noteFrequency(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Empty pieces are skipped, so "0,,7" gives {0, 7}. A piece that is not a number becomes 0.
std::vector<int> intList(const std::string& text) {
    std::vector<int> values;
    for (const std::string& piece : split(text, ','))
        if (!piece.empty())
            values.push_back(std::atoi(piece.c_str()));
    return values;
}

// A looping tune: bass, chords and a melody from a seeded walk over a scale, with a simple beat.
void music(Track& track, const Args& a) {
    const double tempo = argNumber(a, "tempo", 112);
    const int bars = static_cast<int>(argNumber(a, "bars", 12));
    const int root = static_cast<int>(argNumber(a, "root", -12));
    const bool minor = arg(a, "mode") == "minor";
    Random rnd(static_cast<uint32_t>(argNumber(a, "seed", 1)));
    const std::vector<int> scale = minor ? std::vector<int>{0, 2, 3, 5, 7, 8, 10} : std::vector<int>{0, 2, 4, 5, 7, 9, 11};
    const std::vector<int> progression = minor ? std::vector<int>{0, 5, 3, 4} : std::vector<int>{0, 3, 4, 0, 5, 3, 4, 4};
    // At the default tempo of 112, a beat lasts about 0.536 s, and each bar holds four beats.
    const double beat = 60.0 / tempo;
    int degree = 0;
    for (int bar = 0; bar < bars; ++bar) {
        const double start = bar * 4 * beat;
        const int chord = progression[bar % progression.size()];
        auto pitch = [&](int deg, int octave) {
            // Turns a scale degree into semitones from A4, with each 7 degrees adding an octave.
            // For example, in major with root -12, pitch(9, 1) is -12 + 4 + 24 = 16. Any negative
            // degree drops one octave.
            int d = ((deg % 7) + 7) % 7;
            return root + scale[d] + 12 * (octave + (deg < 0 ? -1 : deg / 7));
        };
        for (int b = 0; b < 4; ++b) {
            // Each beat plays a bass note on the chord's degree one octave down. A noise hit goes
            // on the same beat: even beats get the louder, darker hit, and odd beats get a
            // quieter, brighter one.
            track.tone(start + b * beat, beat * 0.9, noteFrequency(pitch(chord, -1)), noteFrequency(pitch(chord, -1)),
                       0.22, "triangle", 0.01, 0.08);
            track.noise(start + b * beat, 0.08, b % 2 ? 0.05 : 0.12, b % 2 ? 0.2 : 0.85, 1000 + bar * 4 + b, 0.05);
        }
        // Degrees chord, chord + 2 and chord + 4 form a triad that is held for 3.8 beats.
        for (int k : {0, 2, 4})
            track.tone(start, beat * 3.8, noteFrequency(pitch(chord + k, 0)), noteFrequency(pitch(chord + k, 0)), 0.05,
                       "sine", 0.05, 0.3);
        // The melody uses eight eighth-note slots. About one in five is left silent. The step is
        // truncated toward zero, and the degree stays within -2..9.
        for (int n = 0; n < 8; ++n) {
            if (rnd.uniform() < 0.2)
                continue;
            int step = static_cast<int>(rnd.range(-2, 3));
            degree = std::clamp(degree + step, -2, 9);
            // The bar's first played note jumps to the chord degree an octave up. The random draws
            // before it still advance the generator, so the same seed gives the same tune.
            if (n == 0)
                degree = chord + 7;
            track.tone(start + n * beat / 2, beat * 0.45, noteFrequency(pitch(degree, 1)),
                       noteFrequency(pitch(degree, 1)), 0.14, "square", 0.005, 0.05);
        }
    }
}

} // namespace

std::vector<int16_t> synthesise(const SoundSpec& spec) {
    const Args& a = spec.args;
    const std::string& r = spec.recipe;
    const double f = argNumber(a, "freq", 660);
    const double length = argNumber(a, "len", 0.25);
    const std::string wave = arg(a, "wave", "square");
    const uint32_t seed = static_cast<uint32_t>(argNumber(a, "seed", 7));
    if (r == "music") {
        const double tempo = argNumber(a, "tempo", 112);
        // Uses the same bar and tempo arguments as music(), plus a 0.05 s tail, so the loop fits
        // the track.
        Track track(argNumber(a, "bars", 12) * 4 * 60.0 / tempo + 0.05);
        music(track, a);
        return track.samples();
    }
    // The extra 0.05 s leaves room for the sample past the end.
    Track track(length + 0.05);
    if (r == "blip") {
        track.tone(0, length, f, f, 0.6, wave);
    } else if (r == "chirp") {
        track.tone(0, length, f, argNumber(a, "to", f * 2), 0.6, wave, 0.005, length * 0.5);
    } else if (r == "noise") {
        track.noise(0, length, 0.7, argNumber(a, "smooth", 0.6), seed, argNumber(a, "release", length * 0.4));
    } else if (r == "boom") {
        track.noise(0, length, 0.8, 0.9, seed, length * 0.5);
        track.tone(0, length * 0.8, f, f * 0.4, 0.5, "sine", 0.002, length * 0.5);
    } else if (r == "arpeggio") {
        std::vector<int> notes = intList(arg(a, "notes", "0,4,7,12"));
        // Notes are semitone offsets from A4. Each note lasts 1.4 steps, so neighbouring notes
        // overlap.
        double step = length / notes.size();
        for (size_t i = 0; i < notes.size(); ++i)
            track.tone(i * step, step * 1.4, noteFrequency(notes[i]), noteFrequency(notes[i]), 0.5, wave, 0.005,
                       step * 0.6);
    } else if (r == "bell") {
        // Three sine partials, each quieter than the last. The third is raised by a factor of 1.2,
        // to 3.6 times f.
        for (int h : {1, 2, 3})
            track.tone(0, length, f * h * (h == 3 ? 1.2 : 1.0), f * h * (h == 3 ? 1.2 : 1.0), 0.5 / h, "sine", 0.002,
                       length * 0.9);
    } else if (r == "voice") {
        // A few formant-like syllables: a buzzy tone with a wobble, rising and falling.
        int syllables = static_cast<int>(argNumber(a, "syllables", 2));
        double step = length / syllables;
        Random rnd(seed);
        for (int i = 0; i < syllables; ++i) {
            double p = f * rnd.range(0.85, 1.2);
            track.tone(i * step, step * 0.9, p, p * rnd.range(0.8, 1.25), 0.4, "saw", 0.01, step * 0.4);
            track.tone(i * step, step * 0.9, p * 2.5, p * 2.2, 0.15, "sine", 0.01, step * 0.4);
        }
    } else if (r == "whoosh") {
        track.noise(0, length, 0.6, argNumber(a, "smooth", 0.8), seed, length);
        track.tone(0, length, f, argNumber(a, "to", f * 0.5), 0.15, "sine", length * 0.3, length * 0.5);
    } else if (r == "coin") {
        track.tone(0, length * 0.35, f, f, 0.5, "square", 0.002, 0.02);
        track.tone(length * 0.3, length * 0.7, f * 1.5, f * 1.5, 0.5, "square", 0.002, length * 0.5);
    } else if (r == "zap") {
        track.tone(0, length, f, argNumber(a, "to", f * 0.25), 0.5, "saw", 0.002, length * 0.4);
        track.noise(0, length * 0.5, 0.2, 0.2, seed, length * 0.3);
    } else {
        throw std::runtime_error("unknown sound recipe " + r + " for " + spec.member);
    }
    return track.samples();
}

// Writes a 44-byte little-endian RIFF header for 16-bit PCM mono (format 1, byte rate rate * 2,
// block align 2), then the samples. For example, 5513 samples give a data size of 11026 and a RIFF
// size of 11062.
std::string wavBytes(const std::vector<int16_t>& samples, int rate) {
    auto u32 = [](uint32_t v) {
        return std::string{char(v & 255), char((v >> 8) & 255), char((v >> 16) & 255), char((v >> 24) & 255)};
    };
    auto u16 = [](uint16_t v) { return std::string{char(v & 255), char((v >> 8) & 255)}; };
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF" + u32(36 + dataSize) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
                      u32(rate * 2) + u16(2) + u16(16) + "data" + u32(dataSize);
    for (int16_t s : samples)
        out += u16(static_cast<uint16_t>(s));
    return out;
}

namespace {

// Runs a program to its end; false when it cannot start or fails.
bool runToEnd(std::vector<std::string> argv) {
    // argv is taken by value, so these char pointers point into strings that live until the call
    // returns.
    std::vector<char*> cargv;
    for (std::string& s : argv)
        cargv.push_back(&s[0]);
    cargv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, cargv[0], nullptr, nullptr, cargv.data(), environ) != 0)
        return false;
    int status = 0;
    // Success requires a normal exit with status 0.
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A spoken line: espeak-ng reads the text into a WAV file (22050 Hz mono, as the synthesised sounds).
void speak(const SoundSpec& spec, const std::string& wav) {
    // espeak-ng gets voice, pitch and speed with their defaults, writes the WAV to the given path,
    // and takes the text as its last argument.
    if (!runToEnd({"espeak-ng", "-v", arg(spec.args, "voice", "en-us"), "-p", arg(spec.args, "pitch", "50"), "-s",
                   arg(spec.args, "speed", "155"), "-w", wav, arg(spec.args, "text")}))
        throw std::runtime_error("espeak-ng failed on " + spec.member + " (install the espeak-ng package)");
}

} // namespace

// jobs must be at least 1, since finishOne is called whenever the number of running encoders
// reaches it.
void buildSounds(const Manifest& manifest, FileTree& out, const std::string& workFolder, int jobs) {
    makeDirectories(workFolder);
    struct Job {
        pid_t pid;
        std::string wav;
        std::string mp3;
        std::string member;
    };
    std::vector<Job> running;
    auto finishOne = [&]() {
        int status = 0;
        // Waits for whichever child ends first and matches it to its job by process id.
        pid_t done = ::waitpid(-1, &status, 0);
        auto job = std::find_if(running.begin(), running.end(), [&](const Job& j) { return j.pid == done; });
        if (job == running.end())
            throw std::runtime_error("lost track of an encoder");
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("lame failed on " + job->member);
        out.write(job->member, readTextFile(job->mp3));
        ::unlink(job->wav.c_str());
        ::unlink(job->mp3.c_str());
        running.erase(job);
    };
    int index = 0;
    for (const SoundSpec& spec : manifest.sounds) {
        // The running index gives every sound its own work file names.
        const std::string base = workFolder + "/sound" + std::to_string(index++);
        Job job{0, base + ".wav", base + ".mp3", spec.member};
        if (spec.recipe == "speech") {
            speak(spec, job.wav);
        } else {
            std::string bytes = wavBytes(synthesise(spec), kRate);
            FILE* file = std::fopen(job.wav.c_str(), "wb");
            if (!file)
                throw std::runtime_error("cannot write " + job.wav);
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        // No tag, constant bit rate: the output depends only on the samples.
        const std::string bitrate = spec.recipe == "music" ? "64" : "48";
        std::vector<std::string> argv = {"lame", "--quiet", "-t", "--noreplaygain", "-m", "m", "--cbr", "-b", bitrate,
                                         job.wav, job.mp3};
        std::vector<char*> cargv;
        for (std::string& s : argv)
            cargv.push_back(&s[0]);
        cargv.push_back(nullptr);
        // When the limit is reached, one encoder must finish before the next starts.
        if (static_cast<int>(running.size()) >= jobs)
            finishOne();
        if (::posix_spawnp(&job.pid, "lame", nullptr, nullptr, cargv.data(), environ) != 0)
            throw std::runtime_error("cannot start lame (install the lame package)");
        running.push_back(job);
    }
    // Collects the encoders still running before returning.
    while (!running.empty())
        finishOne();
}

} // namespace assetgen
