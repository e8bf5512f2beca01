/*
 * Synthesises the game's sounds from oscillators and filtered noise, with no recorded samples. An
 * effect function creates a Track, mixes notes into it with AddTone and AddNoise, and passes it to
 * Finish, which scales the sum to a chosen peak and converts it to a Clip. Music follows the same
 * path but places cached notes into a ring through Renderer. The kRecipes table ties names to
 * these functions and serves the lookups at the end; noise seeds are fixed, so a sound comes out
 * the same every time.
 */
#include "scene/art/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

namespace art {

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

// The order matters: Osc uses these values as indices into its tables, whose number is fixed at
// five there.
enum class Wave { Sine, Triangle, Square, Saw, Bell };

// One period of a waveform at phase p (in cycles). Square and saw are softened (few
// harmonics) so they stay round and friendly.
double Shape(Wave w, double p) {
    switch (w) {
        case Wave::Sine:
            return std::sin(kTau * p);
        case Wave::Triangle:
            // Starts at its peak: p = 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
            return 4 * std::fabs(p - 0.5) - 1;
        case Wave::Square:
            // tanh flattens the sine's tops; dividing by tanh(3) brings the peak back to 1.
            return std::tanh(3 * std::sin(kTau * p)) / std::tanh(3.0);
        case Wave::Saw: {
            double s = 0;
            for (int k = 1; k <= 6; ++k) s += std::sin(kTau * k * p) / k;
            // Six harmonics peak at about 1.62, which 0.55 brings down to about 0.89.
            return s * 0.55;
        }
        case Wave::Bell:  // a sine with a quieter upper partial (a bright, bell-like tone)
            return 0.8 * std::sin(kTau * p) + 0.25 * std::sin(kTau * 3 * p);
    }
    return 0;
}

// Waveforms are read from tables of one period, linearly interpolated.
constexpr int kTable = 4096;

double Osc(Wave w, double phase) {
    static const std::vector<std::vector<double>> tables = [] {
        // One entry more than the period, a copy of the first (see i % kTable), so that t[i + 1]
        // below is valid for the last index too.
        std::vector<std::vector<double>> t(5, std::vector<double>(kTable + 1));
        for (int k = 0; k < 5; ++k)
            for (int i = 0; i <= kTable; ++i) t[k][i] = Shape(static_cast<Wave>(k), static_cast<double>(i % kTable) / kTable);
        return t;
    }();
    // Only the fraction of the phase counts, so it may grow without limit: 2.25 on the sine reads
    // entry 1024, the crest.
    const double p = (phase - std::floor(phase)) * kTable;
    const int i = static_cast<int>(p);
    const std::vector<double>& t = tables[static_cast<int>(w)];
    return t[i] + (t[i + 1] - t[i]) * (p - i);
}

// Attack / decay (exponential towards sustain) / release, in seconds.
struct Env {
    double a = 0.005, d = 0.1, s = 0.6, r = 0.08;
};

// Walks an envelope one sample at a time for a note held for `len` seconds.
class EnvWalker {
public:
    EnvWalker(const Env& e, double len)
        : e_(e), attack_(static_cast<long>(e.a * kRate)), hold_(static_cast<long>(len * kRate)),
          kd_(std::exp(-5.0 / (e.d * kRate))), kr_(std::exp(-5.0 / (e.r * kRate))) {}
    double Next() {
        double v;
        // While held, the level climbs linearly to 1 and then sinks towards s. A zero attack skips
        // the ramp, and with it the division.
        if (i_ < hold_) {
            if (i_ < attack_) {
                v = static_cast<double>(i_) / attack_;
            } else {
                v = e_.s + (1 - e_.s) * g_;
                g_ *= kd_;
            }
            // Remembered so that the release starts from the level actually reached; a note let go
            // during its attack fades from there without a jump.
            last_ = v;
        } else {
            v = last_ * gr_;
            gr_ *= kr_;
        }
        ++i_;
        return v;
    }

private:
    Env e_;
    long attack_, hold_, i_ = 0;
    double kd_, kr_, g_ = 1, gr_ = 1, last_ = 0;
};

// Equal temperament around A4: note 69 is 440 Hz and 81, twelve semitones up, is 880 Hz.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct Rng {
    std::uint32_t s;
    // The multiplication spreads small seeds over the whole word. Xorshift can never leave a state
    // of 0, which the seeds used here do not produce.
    explicit Rng(std::uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    double Noise() {  // -1..1
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The top 24 bits divided by 2^23 run from 0 to just under 2, then shift down to -1 .. 1.
        return (s >> 8) / 8388608.0 - 1.0;
    }
};

// A buffer of samples; with wrap set, writes past the end continue at the start (loops).
struct Track {
    std::vector<double> buf;
    bool wrap = false;
    explicit Track(double seconds, bool loop = false)
        : buf(static_cast<std::size_t>(seconds * kRate), 0.0), wrap(loop) {}
    explicit Track(std::size_t samples, bool loop) : buf(samples, 0.0), wrap(loop) {}
    void Add(long i, double v) {
        const long n = static_cast<long>(buf.size());
        // C++ keeps the sign in %, hence the second step: with n = 10, i = -3 becomes -3 + 10 = 7.
        if (wrap) i = ((i % n) + n) % n;
        // Without wrap, whatever falls outside the buffer is dropped, so a one-shot's track must
        // be long enough for its tails.
        if (i >= 0 && i < n) buf[i] += v;
    }
};

struct Tone {
    Wave wave = Wave::Sine;
    double f0 = 440, f1 = 0;  // f1 > 0: exponential glide from f0 to f1 over the note
    double amp = 0.5;
    Env env;
    double vibHz = 0, vibDepth = 0;  // depth in semitones
    double lowpass = 0;              // one-pole cutoff in Hz, 0 = none
};

// Mixes one note into the track. It sounds for len plus the release, and is added to what is
// already there, so chords are simply several calls with the same start.
void AddTone(Track& tr, double start, double len, const Tone& t) {
    const double total = len + t.env.r;
    const long n = static_cast<long>(total * kRate), s0 = static_cast<long>(start * kRate);
    const long glide = static_cast<long>(len * kRate);
    // Per-sample weight of the one-pole filter. With k = 1 the filter follows the oscillator
    // exactly, which is how no low-pass is expressed.
    const double k = t.lowpass > 0 ? 1 - std::exp(-kTau * t.lowpass / kRate) : 1;
    // A constant ratio per sample, which the ear hears as an even glide; max() guards the root for
    // a note of no length.
    const double step = t.f1 > 0 ? std::pow(t.f1 / t.f0, 1.0 / std::max(1L, glide)) : 1;
    EnvWalker env(t.env, len);
    double phase = 0, y = 0, f = t.f0;
    for (long i = 0; i < n; ++i) {
        double fi = f;
        // Vibrato bends a copy of the frequency, so it does not build up in the glide. A depth of
        // 0.12 semitones swings the pitch by a factor of at most 2^0.01.
        if (t.vibDepth > 0) fi *= std::exp2(t.vibDepth / 12 * Osc(Wave::Sine, t.vibHz * i / kRate));
        // Stops at the end of the held part, so the release stays at f1.
        if (i < glide) f *= step;
        // The phase is accumulated instead of computed from time, so a changing pitch never makes
        // the waveform jump.
        phase += fi / kRate;
        y += k * (Osc(t.wave, phase) - y);
        tr.Add(s0 + i, y * t.amp * env.Next());
    }
}

// Noise through a low-pass whose cutoff glides from lp0 to lp1; `high` keeps only what
// is above the cutoff instead.
void AddNoise(Track& tr, double start, double len, double amp, Env e, double lp0, double lp1, bool high,
              std::uint32_t seed) {
    Rng rng(seed);
    const double total = len + e.r;
    const long n = static_cast<long>(total * kRate), s0 = static_cast<long>(start * kRate);
    // Here the glide spans the release as well, unlike the pitch glide in AddTone. Both cutoffs
    // must be above zero for the ratio to make sense.
    const double step = std::pow(lp1 / lp0, 1.0 / std::max(1L, n));
    EnvWalker env(e, len);
    double y = 0, y2 = 0, fc = lp0, k = 0;
    for (long i = 0; i < n; ++i) {
        // The coefficient is renewed every 16 samples, about 0.36 ms, which saves an exp per
        // sample; i = 0 sets the first one.
        if (i % 16 == 0) k = 1 - std::exp(-kTau * fc / kRate);
        fc *= step;
        const double x = rng.Noise();
        y += k * (x - y);
        y2 += k * (y - y2);  // two poles for a softer hiss
        const double v = high ? x - y2 : y2;
        tr.Add(s0 + i, v * amp * env.Next());
    }
}

// A note with no sustain: it dies away by itself, and len only decides when the quicker release
// takes over. With decay 0.25 and len 0.1 the level is down to about 0.14 by then.
Tone Pluck(Wave w, double freq, double amp, double decay) {
    Tone t;
    t.wave = w;
    t.f0 = freq;
    t.amp = amp;
    t.env = {0.003, decay, 0.0, 0.05};
    return t;
}

// Normalises to a peak and fades the ends so a one-shot never clicks.
Clip Finish(const std::string& name, Track& tr, double peak, bool fadeEnds) {
    std::vector<double>& b = tr.buf;
    if (fadeEnds) {
        // 73 samples (1.7 ms) in and 551 samples (12.5 ms) out, the latter at most a quarter of
        // the clip.
        const std::size_t in = kRate / 600, out = std::min<std::size_t>(kRate / 80, b.size() / 4);
        for (std::size_t i = 0; i < in && i < b.size(); ++i) b[i] *= static_cast<double>(i) / in;
        for (std::size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<double>(i) / out;
    }
    // Measured after the fades, so the loudest remaining sample lands on the peak. Hence the
    // amplitudes in the recipes are only proportions within a clip; the overall loudness is set by
    // the peak argument.
    double m = 0;
    for (double v : b) m = std::max(m, std::fabs(v));
    // Silence stays silence instead of dividing by zero.
    const double g = m > 0 ? peak / m : 0;
    Clip c;
    c.name = name;
    c.sampleRate = kRate;
    c.samples.reserve(b.size());
    for (double v : b) c.samples.push_back(static_cast<float>(v * g));
    return c;
}

// ---- effects --------------------------------------------------------------------------

Clip OpenPanel() {
    Track tr(0.3);
    AddNoise(tr, 0, 0.2, 0.4, {0.12, 0.1, 0.0, 0.06}, 600, 6000, false, 1);
    Tone t;
    t.f0 = 380, t.f1 = 900, t.amp = 0.5, t.env = {0.01, 0.2, 0.2, 0.06};
    AddTone(tr, 0.02, 0.18, t);
    // Only wave, pitch and amplitude change; the envelope set above carries over to this layer, an
    // octave higher.
    t.wave = Wave::Triangle, t.f0 = 760, t.f1 = 1800, t.amp = 0.15;
    AddTone(tr, 0.04, 0.16, t);
    return Finish("OpenPanel", tr, 0.7, true);
}

Clip ClosePanel() {
    Track tr(0.27);
    // Noise and tone both sweep downwards here, the reverse of OpenPanel: the cutoff falls from
    // 5000 to 500 Hz and the pitch from 850 to 300.
    AddNoise(tr, 0, 0.16, 0.4, {0.03, 0.12, 0.0, 0.06}, 5000, 500, false, 2);
    Tone t;
    t.f0 = 850, t.f1 = 300, t.amp = 0.5, t.env = {0.005, 0.15, 0.1, 0.05};
    AddTone(tr, 0.0, 0.16, t);
    return Finish("ClosePanel", tr, 0.65, true);
}

Clip ButtonClick() {
    Track tr(0.07);
    Tone t;
    t.f0 = 1500, t.f1 = 650, t.amp = 0.6, t.env = {0.001, 0.03, 0.0, 0.01};
    AddTone(tr, 0, 0.045, t);
    AddNoise(tr, 0, 0.006, 0.3, {0.0005, 0.004, 0.0, 0.003}, 7000, 3000, false, 3);
    return Finish("ButtonClick", tr, 0.7, true);
}

Clip OnLevelUp() {
    Track tr(1.15);
    // A rising C major arpeggio, one note every 85 ms, doubled an octave higher by a quiet bell.
    // The last note starts at 0.34 s, so the sustained chord at 0.45 s follows on closely.
    const double notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) {
        AddTone(tr, i * 0.085, 0.1, Pluck(Wave::Triangle, Midi(notes[i]), 0.35, 0.25));
        AddTone(tr, i * 0.085, 0.1, Pluck(Wave::Bell, Midi(notes[i] + 12), 0.12, 0.2));
    }
    for (double n : {72.0, 76.0, 79.0, 84.0}) {
        Tone t;
        t.wave = Wave::Square, t.f0 = Midi(n), t.amp = 0.13, t.env = {0.02, 0.3, 0.5, 0.25};
        t.lowpass = 2200, t.vibHz = 5.5, t.vibDepth = 0.12;
        AddTone(tr, 0.45, 0.42, t);
    }
    AddTone(tr, 0.45, 0.4, Pluck(Wave::Triangle, Midi(48), 0.35, 0.5));
    const double sparkle[] = {96, 100, 103, 98, 101};
    for (int i = 0; i < 5; ++i) AddTone(tr, 0.5 + i * 0.07, 0.04, Pluck(Wave::Sine, Midi(sparkle[i]), 0.08, 0.12));
    return Finish("OnLevelUp", tr, 0.8, true);
}

Clip NotEnough() {
    Track tr(0.42);
    for (auto [start, note, len] : {std::tuple{0.0, 52.0, 0.13}, std::tuple{0.17, 48.0, 0.17}}) {
        Tone t;
        t.wave = Wave::Square, t.f0 = Midi(note), t.amp = 0.5, t.env = {0.008, 0.1, 0.7, 0.05};
        t.lowpass = 700, t.vibHz = 12, t.vibDepth = 0.25;
        AddTone(tr, start, len, t);
        // The same Tone is reused for a sine an octave below, so the low-pass and vibrato of the
        // buzzing layer have to be switched off explicitly.
        t.wave = Wave::Sine, t.f0 = Midi(note - 12), t.amp = 0.3, t.lowpass = 0, t.vibDepth = 0;
        AddTone(tr, start, len, t);
    }
    return Finish("NotEnough", tr, 0.6, true);
}

Clip BoosterActivated() {
    Track tr(0.8);
    Tone t;
    // The glide from 220 to 1100 Hz, a factor of five, lasts the 0.5 s of the note, and the bell
    // below enters as it ends.
    t.wave = Wave::Saw, t.f0 = 220, t.f1 = 1100, t.amp = 0.35, t.env = {0.02, 0.5, 0.6, 0.1};
    t.lowpass = 2500, t.vibHz = 9, t.vibDepth = 0.4;
    AddTone(tr, 0, 0.5, t);
    const double notes[] = {67, 71, 74, 79, 83, 86};
    for (int i = 0; i < 6; ++i) AddTone(tr, 0.05 + i * 0.07, 0.05, Pluck(Wave::Triangle, Midi(notes[i]), 0.22, 0.18));
    AddNoise(tr, 0.35, 0.25, 0.12, {0.05, 0.2, 0.0, 0.1}, 3000, 9000, true, 4);
    AddTone(tr, 0.5, 0.1, Pluck(Wave::Bell, Midi(91), 0.2, 0.3));
    return Finish("BoosterActivated", tr, 0.8, true);
}

Clip OnUpgrade() {
    Track tr(0.48);
    AddTone(tr, 0, 0.08, Pluck(Wave::Bell, Midi(79), 0.45, 0.18));
    AddTone(tr, 0.1, 0.1, Pluck(Wave::Bell, Midi(84), 0.5, 0.32));
    // An octave under the second bell and started with it, to give it body.
    AddTone(tr, 0.1, 0.1, Pluck(Wave::Triangle, Midi(72), 0.2, 0.3));
    return Finish("OnUpgrade", tr, 0.75, true);
}

Clip OnFloorUnlocked() {
    Track tr(1.05);
    const double notes[] = {67, 72, 76, 79};
    for (int i = 0; i < 4; ++i) {
        Tone t;
        t.wave = Wave::Square, t.f0 = Midi(notes[i]), t.amp = 0.2, t.lowpass = 3000;
        t.env = {0.01, 0.2, 0.55, 0.2};
        const double start = i * 0.12;
        // The fourth note starts at 0.36 s and is held; the triangle notes, bass and hiss below
        // all enter at that moment.
        AddTone(tr, start, i == 3 ? 0.5 : 0.1, t);
    }
    for (double n : {72.0, 76.0}) {
        Tone t;
        t.wave = Wave::Triangle, t.f0 = Midi(n), t.amp = 0.18, t.env = {0.02, 0.3, 0.5, 0.2};
        t.vibHz = 5, t.vibDepth = 0.1;
        AddTone(tr, 0.36, 0.5, t);
    }
    AddTone(tr, 0.36, 0.4, Pluck(Wave::Triangle, Midi(48), 0.4, 0.5));
    AddNoise(tr, 0.36, 0.3, 0.1, {0.005, 0.3, 0.0, 0.2}, 4000, 8000, true, 5);
    return Finish("OnFloorUnlocked", tr, 0.8, true);
}

// Two notes 65 ms apart; the first is still in its release when the second starts, so they run
// together. The sound lasts about 0.32 s from start, which the caller's track must leave room for.
void CoinPing(Track& tr, double start, double n1, double n2, double amp) {
    Tone a = Pluck(Wave::Square, Midi(n1), amp, 0.12);
    a.lowpass = 5000;
    AddTone(tr, start, 0.06, a);
    Tone b = Pluck(Wave::Square, Midi(n2), amp, 0.35);
    b.lowpass = 5000;
    AddTone(tr, start + 0.065, 0.2, b);
}

Clip OnGotMoneyFromTruck() {
    Track tr(0.55);
    CoinPing(tr, 0, 83, 88, 0.3);
    // Joins the second ping note at 0.065 s, an octave above its 88.
    AddTone(tr, 0.065, 0.2, Pluck(Wave::Bell, Midi(100), 0.08, 0.2));
    return Finish("OnGotMoneyFromTruck", tr, 0.7, true);
}

Clip RateMePanelAppear() {
    Track tr(0.7);
    const double notes[] = {72, 74, 76, 79, 81, 84, 86, 88};
    for (int i = 0; i < 8; ++i) {
        // Notes are released after 50 ms but start every 45 ms, so neighbours overlap into one
        // run.
        AddTone(tr, i * 0.045, 0.05, Pluck(Wave::Triangle, Midi(notes[i]), 0.3, 0.3));
        AddTone(tr, i * 0.045, 0.05, Pluck(Wave::Sine, Midi(notes[i] + 12), 0.08, 0.2));
    }
    return Finish("RateMePanelAppear", tr, 0.7, true);
}

Clip GetCoinsReward() {
    Track tr(0.92);
    const double starts[] = {0, 0.1, 0.19, 0.29, 0.4, 0.52};
    const double tones[] = {88, 91, 86, 93, 89, 96};
    // A ping rises five semitones to its tone. The gaps vary between 0.09 and 0.12 s and the tones
    // jump up and down, so the pings do not form a plain scale.
    for (int i = 0; i < 6; ++i) CoinPing(tr, starts[i], tones[i] - 5, tones[i], 0.22);
    AddNoise(tr, 0, 0.6, 0.05, {0.01, 0.5, 0.2, 0.2}, 6000, 9000, true, 6);
    return Finish("GetCoinsReward", tr, 0.75, true);
}

Clip OnVideoWatched() {
    Track tr(0.8);
    for (double n : {77.0, 81.0, 84.0}) {
        Tone t;
        t.wave = Wave::Triangle, t.f0 = Midi(n), t.amp = 0.22, t.env = {0.005, 0.08, 0.4, 0.05};
        // This short chord is over by 0.14 s, just before the longer one starts at 0.15 s.
        AddTone(tr, 0, 0.09, t);
    }
    for (double n : {72.0, 76.0, 79.0, 84.0}) {
        Tone t;
        t.wave = Wave::Square, t.f0 = Midi(n), t.amp = 0.14, t.lowpass = 2600;
        t.env = {0.01, 0.3, 0.55, 0.2}, t.vibHz = 5.5, t.vibDepth = 0.12;
        AddTone(tr, 0.15, 0.4, t);
    }
    AddTone(tr, 0.15, 0.4, Pluck(Wave::Triangle, Midi(48), 0.35, 0.45));
    return Finish("OnVideoWatched", tr, 0.8, true);
}

// ---- music ----------------------------------------------------------------------------
// A calm piece for long sessions: 32 bars at 84 beats a minute (about 91 s) in F major,
// four sections (theme, a lower answer, the theme with an arpeggio and a cadence, and a
// quiet bridge without melody), a soft pad, a round bass, a bell-like lead and a faint
// shaker, with no kick or clap that would tire the ear. Rendered into a ring so every
// tail that runs past the end sounds again at the start: the loop has no seam. Notes
// repeat a lot, so each distinct note is synthesised once and then added where it plays.

namespace music {

// 44100 * 60 / 84 / 2 is exactly 15750, so notes fall on whole samples and bars never drift. A bar
// is 126000 samples, about 2.86 s.
constexpr long kEighth = 15750;  // samples: 84 beats a minute
constexpr int kBars = 32;
constexpr long kBar = 8 * kEighth;

struct Chord {
    int pc;  // pitch class, C = 0
    bool minor;
};
// at counts from the start of the bar; midi is a note number, not a time.
struct Note {
    int at, len, midi;  // eighths
};

// The pad's root, F3 .. E4, so the voicings stay in one warm register.
int PadRoot(int pc) { return 53 + (pc - 5 + 12) % 12; }
// The same folding an octave lower, 41 to 52.
int BassRoot(int pc) { return 41 + (pc - 5 + 12) % 12; }

enum Voice { kPad, kLead, kBass, kArp, kShaker };

// Keeps finished notes by voice, pitch and length and adds them into the ring. References returned
// by Get stay valid while more notes are cached, because std::map never moves its elements.
class Renderer {
public:
    explicit Renderer(Track& out) : out_(out) {}

    void Play(Voice v, int midi, double seconds, long at) {
        const std::vector<double>& n = Get(v, midi, static_cast<long>(seconds * kRate));
        // Added in runs that do not cross the ring's end, without a modulo per sample.
        std::vector<double>& ring = out_.buf;
        const std::size_t size = ring.size();
        std::size_t pos = static_cast<std::size_t>(at) % size, done = 0;
        while (done < n.size()) {
            // A note reaching the end is split. The pad of the last bar has about 153300 samples:
            // 126000 fill the bar and the rest is added from position 0.
            const std::size_t run = std::min(n.size() - done, size - pos);
            for (std::size_t i = 0; i < run; ++i) ring[pos + i] += n[done + i];
            done += run;
            pos = 0;
        }
    }

private:
    const std::vector<double>& Get(Voice v, int midi, long len) {
        // The length is in whole samples, so requests that come to the same duration share one
        // entry.
        auto key = std::make_tuple(static_cast<int>(v), midi, len);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        const double seconds = static_cast<double>(len) / kRate;
        Tone t;
        switch (v) {
            case kPad:
                t.wave = Wave::Triangle, t.f0 = Midi(midi), t.amp = 0.07, t.lowpass = 700;
                t.env = {0.6, 1.2, 0.8, 0.9};
                break;
            case kLead:
                t.wave = Wave::Bell, t.f0 = Midi(midi), t.amp = 0.2, t.lowpass = 3000;
                t.env = {0.006, 1.1, 0.12, 0.35};
                break;
            case kBass:
                t.wave = Wave::Triangle, t.f0 = Midi(midi), t.amp = 0.3, t.lowpass = 420;
                t.env = {0.02, 0.6, 0.55, 0.2};
                break;
            case kArp:
                t = Pluck(Wave::Triangle, Midi(midi), 0.07, 0.4);
                t.lowpass = 2200;
                break;
            case kShaker:
                // The tone stays at its defaults; for this voice only the default release counts,
                // as part of the buffer length below.
                break;
        }
        // Room for the release and a little more, since this track does not wrap.
        Track tr(seconds + t.env.r + 0.02);
        if (v == kShaker) {
            // Pitch and held time are fixed here, so every hit is the same burst of noise.
            AddNoise(tr, 0, 0.015, 0.03, {0.002, 0.05, 0.0, 0.03}, 6500, 6500, true, 7);
        } else {
            AddTone(tr, 0, seconds, t);
        }
        return cache_.emplace(key, std::move(tr.buf)).first->second;
    }

    Track& out_;
    std::map<std::tuple<int, int, long>, std::vector<double>> cache_;
};

}  // namespace music

Clip Music() {
    using namespace music;
    // Sized in whole samples, not seconds, so the ring's length is exactly 32 bars and the loop
    // keeps time.
    Track tr(static_cast<std::size_t>(kBar) * kBars, true);
    Renderer r(tr);
    // F=5, G=7, A=9, Bb=10, C=0, D=2.
    const Chord F{5, false}, Gm{7, true}, Am{9, true}, Bb{10, false}, C{0, false}, Dm{2, true};
    // The last chord, C, is the dominant of F, so it leads back into the first bar when the piece
    // loops.
    const Chord chords[kBars] = {F,  Am, Bb, C, F,  Am, Bb, C,    // theme
                                 Dm, Bb, F,  C, Dm, Bb, Gm, C,    // answer
                                 F,  Am, Bb, C, Dm, Bb, C,  F,    // theme, cadence
                                 Bb, C,  Am, Dm, Bb, C, Gm, C};   // bridge
    // One entry per bar, in step with chords. In the last eight bars the lead has just one late
    // note in every second bar.
    const std::vector<Note> lead[kBars] = {
        {{0, 3, 69}, {3, 1, 72}, {4, 4, 77}},
        {{0, 2, 76}, {2, 2, 72}, {4, 4, 69}},
        {{0, 3, 70}, {3, 1, 74}, {4, 2, 77}, {6, 2, 74}},
        {{0, 6, 72}, {6, 2, 67}},
        {{0, 3, 69}, {3, 1, 72}, {4, 2, 77}, {6, 2, 79}},
        {{0, 4, 81}, {4, 2, 79}, {6, 2, 76}},
        {{0, 2, 77}, {2, 2, 74}, {4, 2, 70}, {6, 2, 74}},
        {{0, 8, 72}},
        {{0, 4, 74}, {4, 2, 72}, {6, 2, 69}},
        {{0, 6, 70}, {6, 2, 69}},
        {{0, 2, 65}, {2, 2, 69}, {4, 4, 72}},
        {{0, 6, 67}, {6, 2, 64}},
        {{0, 4, 74}, {4, 2, 77}, {6, 2, 76}},
        {{0, 4, 74}, {4, 4, 70}},
        {{0, 2, 70}, {2, 2, 74}, {4, 4, 79}},
        {{0, 4, 76}, {4, 4, 72}},
        {{0, 3, 69}, {3, 1, 72}, {4, 4, 77}},
        {{0, 2, 76}, {2, 2, 72}, {4, 4, 69}},
        {{0, 3, 70}, {3, 1, 74}, {4, 2, 77}, {6, 2, 74}},
        {{0, 6, 72}, {6, 2, 67}},
        {{0, 3, 74}, {3, 1, 77}, {4, 4, 81}},
        {{0, 2, 79}, {2, 2, 77}, {4, 4, 74}},
        {{0, 2, 76}, {2, 2, 79}, {4, 4, 72}},
        {{0, 8, 77}},
        {},
        {{4, 4, 79}},
        {},
        {{4, 4, 77}},
        {},
        {{4, 4, 76}},
        {},
        {{6, 2, 72}},
    };
    const double eighth = static_cast<double>(kEighth) / kRate;
    for (int bar = 0; bar < kBars; ++bar) {
        const long t0 = bar * kBar;
        const Chord& c = chords[bar];
        // F gives 53, 57, 60; Dm gives 62, 65, 69.
        const int root = PadRoot(c.pc), third = root + (c.minor ? 3 : 4), fifth = root + 7;
        const bool bridge = bar >= 24;
        // Held 0.3 s short of the bar, but with a release of 0.9 s, so a chord fades out while the
        // next one swells through its 0.6 s attack.
        for (int n : {root, third, fifth}) r.Play(kPad, n, 8 * eighth - 0.3, t0);
        // Bass: the root on beat one, the fifth on beat three; the bridge only holds the root.
        const int bass = BassRoot(c.pc);
        if (bridge) {
            r.Play(kBass, bass, 7 * eighth, t0);
        } else {
            r.Play(kBass, bass, 3.5 * eighth, t0);
            r.Play(kBass, bass + 7, 1.5 * eighth, t0 + 4 * kEighth);
            // The octave above the root on beat four leads into the next bar.
            r.Play(kBass, bass + 12, 1.5 * eighth, t0 + 6 * kEighth);
        }
        // Notes stop slightly early, at 92 % of their length, so repeated ones stay distinct while
        // the release still joins them.
        for (const Note& n : lead[bar]) r.Play(kLead, n.midi, n.len * eighth * 0.92, t0 + n.at * kEighth);
        // The theme's return and the bridge carry an arpeggio.
        if (bar >= 16) {
            // Up and down again over two octaves; for F this is 65, 72, 77, 81, 77, 72, 69, 60.
            const int arp[8] = {root + 12, fifth + 12, root + 24, third + 24, root + 24, fifth + 12, third + 12, fifth};
            for (int i = 0; i < 8; ++i) r.Play(kArp, arp[i], 0.9 * eighth, t0 + i * kEighth);
        }
        // Odd eighths only, so the shaker sits between the beats.
        if (!bridge)
            for (int i = 1; i < 8; i += 2) r.Play(kShaker, 0, 0.015, t0 + i * kEighth);
    }
    // No fades: they would cut a dip into the place where the end meets the start.
    return Finish("Music", tr, 0.8, false);
}

}  // namespace

namespace {
struct Recipe {
    const char* name;
    Clip (*make)();
};
// The order here is the order of both SoundNames and SynthesizeSounds. A name must match the one
// its function gives to Finish, or lookups and clips would disagree.
const Recipe kRecipes[] = {
    {"OpenPanel", OpenPanel},         {"ClosePanel", ClosePanel},
    {"ButtonClick", ButtonClick},     {"OnLevelUp", OnLevelUp},
    {"NotEnough", NotEnough},         {"BoosterActivated", BoosterActivated},
    {"OnUpgrade", OnUpgrade},         {"OnFloorUnlocked", OnFloorUnlocked},
    {"OnGotMoneyFromTruck", OnGotMoneyFromTruck}, {"RateMePanelAppear", RateMePanelAppear},
    {"GetCoinsReward", GetCoinsReward}, {"OnVideoWatched", OnVideoWatched},
    {"Music", Music},
};
}  // namespace

const std::vector<std::string>& SoundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Recipe& r : kRecipes) out.push_back(r.name);
        return out;
    }();
    return names;
}

// Renders anew on every call. An unknown name yields a default Clip.
Clip SynthesizeSound(const std::string& name) {
    for (const Recipe& r : kRecipes)
        if (name == r.name) return r.make();
    return {};
}

std::vector<Clip> SynthesizeSounds() {
    std::vector<Clip> out;
    for (const Recipe& r : kRecipes) out.push_back(r.make());
    return out;
}

const std::vector<Clip>& BuildSounds() {
    // All sounds, including the music of about 91 s, are rendered on the first call, which is
    // therefore slow; later calls return the same clips, which live until the program ends.
    static const std::vector<Clip> clips = SynthesizeSounds();
    return clips;
}


}  // namespace art
