// zv_soak: plays the full tower for many game-hours headless and reports, once a sample
// period, the objects alive, what the diagnostics hold, the process's memory and the
// wall time a frame took. With --check it fails when anything that must stay flat grew.
//
//   zv_soak [--hours H] [--sample-minutes M] [--script FILE] [--check]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "hosts/core/Script.h"
#include "hosts/core/Session.h"

namespace {

// One row of the report. frameMicros is the mean over the period that ended with this sample, and
// 0 for the first sample, which has no period before it.
struct Sample {
    double hours = 0;
    std::size_t objects = 0;
    std::size_t animatorEntries = 0;
    std::size_t sounds = 0;
    std::size_t routines = 0;
    std::size_t tweens = 0;
    long rssKiB = 0;
    long peakKiB = 0;
    double frameMicros = 0;
};

// Resident and peak resident set of this process, in KiB.
void ReadMemory(long& rss, long& peak) {
    // Where this file cannot be opened the loop never runs, and both outputs keep the values the
    // caller gave them.
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        // rfind with position 0 tests only the start of the line. Both labels are six characters
        // long, and atol skips the blanks after them and stops at the unit.
        if (line.rfind("VmRSS:", 0) == 0) rss = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) peak = std::atol(line.c_str() + 6);
    }
}

// Walks the whole scene and reads the process status, so the main loop calls it outside the timed
// span.
Sample Measure(host::Session& session, double hours, double frameMicros) {
    Sample s;
    s.hours = hours;
    s.frameMicros = frameMicros;
    engine::Runtime& rt = session.runtime();
    rt.scene().ForEach([&](engine::GameObject& o) {
        ++s.objects;
        for (auto& c : o.components())
            if (auto* a = dynamic_cast<engine::Animator*>(c.get())) s.animatorEntries += a->diagnosticEntries();
    });
    s.sounds = rt.audio().played.size();
    s.routines = rt.scene().routineCount();
    s.tweens = rt.tweens().activeCount();
    ReadMemory(s.rssKiB, s.peakKiB);
    return s;
}

void Print(const Sample& s) {
    std::printf("%7.2f h  %6zu objects  %6zu animator entries  %5zu sounds  %4zu routines  %4zu tweens  "
                "rss %7.1f MiB  peak %7.1f MiB  %6.2f us/frame\n",
                s.hours, s.objects, s.animatorEntries, s.sounds, s.routines, s.tweens, s.rssKiB / 1024.0,
                s.peakKiB / 1024.0, s.frameMicros);
    // Flushed per row, so a long run shows its progress even when the output goes to a file or a
    // pipe.
    std::fflush(stdout);
}

// The largest value of a field in [from, to) of the samples.
template <class F>
std::size_t Peak(const std::vector<Sample>& v, std::size_t from, std::size_t to, F field) {
    // An empty range gives 0.
    std::size_t m = 0;
    for (std::size_t i = from; i < to; ++i) m = std::max(m, field(v[i]));
    return m;
}

}  // namespace

// Exit status: 0 when the run ends well, 1 when the tower script fails or the check finds growth,
// and 2 for bad arguments, a script that cannot be read or parsed, or too few samples to check.
int main(int argc, char** argv) {
    double hours = 24, sampleMinutes = 60;
    bool check = false;
    std::string script = ZV_SOURCE_DIR "/tests/screenshot/full-tower.scn";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that takes a value matches only if another argument follows, so a trailing
        // --hours falls through to the usage message.
        if (a == "--hours" && i + 1 < argc) hours = std::atof(argv[++i]);
        else if (a == "--sample-minutes" && i + 1 < argc) sampleMinutes = std::atof(argv[++i]);
        else if (a == "--script" && i + 1 < argc) script = argv[++i];
        else if (a == "--check") check = true;
        else {
            std::fprintf(stderr, "usage: zv_soak [--hours H] [--sample-minutes M] [--script FILE] [--check]\n");
            return 2;
        }
    }
    // atof returns 0 for text that is not a number, so such values are rejected here too.
    if (hours <= 0 || sampleMinutes <= 0) {
        std::fprintf(stderr, "zv_soak: --hours and --sample-minutes must be positive\n");
        return 2;
    }

    std::ifstream in(script, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "zv_soak: cannot read %s\n", script.c_str());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    host::ScriptError err;
    auto lines = host::ParseScript(text.str(), err);
    if (!lines) {
        std::fprintf(stderr, "%s:%d: %s\n", script.c_str(), err.line, err.message.c_str());
        return 2;
    }

    host::Session session({"memory", 1, "complete", false});
    host::ScriptRunner runner(session);
    runner.writeOut = [](const std::string&) {};
    if (int code = runner.Run(*lines, script); code != 0) {
        std::fprintf(stderr, "zv_soak: the tower script failed (%d)\n", code);
        return 1;
    }
    std::printf("zv_soak: %s, then %.2f game-hours at 60 frames a second\n", script.c_str(), hours);

    constexpr float kDt = 1.f / 60;
    // Minutes times 60 seconds times 60 frames: the default 60 minutes is 216,000 frames. The
    // floor of one frame keeps the loop below advancing when the period is tiny.
    const long framesPerSample = std::max(1L, static_cast<long>(sampleMinutes * 60 * 60));
    const long totalFrames = static_cast<long>(hours * 3600 * 60);
    std::vector<Sample> samples;
    // Sample 0 is taken before any soak frame; the check leaves it out.
    samples.push_back(Measure(session, 0, 0));
    Print(samples.back());
    double wallSeconds = 0;
    for (long done = 0; done < totalFrames;) {
        // The last period may be shorter: 1.5 hours at the default period runs 216,000 frames,
        // then 108,000.
        long n = std::min(framesPerSample, totalFrames - done);
        auto t0 = std::chrono::steady_clock::now();
        // Only the stepping lies between the two clock reads, so measuring and printing do not
        // count towards the frame time.
        for (long i = 0; i < n; ++i) session.Step(kDt);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        wallSeconds += s;
        done += n;
        samples.push_back(Measure(session, done / (3600.0 * 60), s * 1e6 / static_cast<double>(n)));
        Print(samples.back());
    }
    std::printf("zv_soak: %.2f game-hours in %.1f s wall, %.2f us a frame on average\n", hours, wallSeconds,
                wallSeconds * 1e6 / static_cast<double>(totalFrames));
    // The hour is compared exactly, so the 1 h and 24 h lines appear only if a sample falls on
    // that frame. The last sample is recognised by its address and is always printed, once even
    // when it is also hour 24.
    for (const Sample& s : samples)
        if (s.hours == 1 || s.hours == 24 || &s == &samples.back())
            std::printf("zv_soak: peak memory after %.2f h: %.1f MiB\n", s.hours, s.peakKiB / 1024.0);

    if (!check) return 0;
    // Samples after the first (the tower just opened) are split in halves; the second half
    // may not rise above the first by more than the boxes in flight can explain.
    if (samples.size() < 5) {
        std::fprintf(stderr, "zv_soak: --check needs at least four samples\n");
        return 2;
    }
    // A default run has 25 samples, so mid is 13: samples 1 to 12 are compared with 13 to 24. When
    // the count after the first is odd, the second half gets the extra one.
    const std::size_t mid = 1 + (samples.size() - 1) / 2, end = samples.size();
    // The getters are plain function pointers, so the lambdas in the table must not capture
    // anything.
    struct Field {
        const char* name;
        std::size_t (*get)(const Sample&);
        std::size_t slack;
    };
    // Animator entries get no slack because they count distinct names and waiting triggers, not
    // events: once every name has been heard, more play must not add any.
    const Field fields[] = {
        {"objects", [](const Sample& s) { return s.objects; }, 40},
        {"animator entries", [](const Sample& s) { return s.animatorEntries; }, 0},
        {"routines", [](const Sample& s) { return s.routines; }, 40},
        {"tweens", [](const Sample& s) { return s.tweens; }, 40},
    };
    int failures = 0;
    for (const Field& f : fields) {
        std::size_t first = Peak(samples, 1, mid, f.get), second = Peak(samples, mid, end, f.get);
        // With a first peak of 500 and a slack of 40, a second peak of 540 passes and 541 fails.
        if (second > first + f.slack) {
            std::fprintf(stderr, "zv_soak: %s grew from %zu to %zu\n", f.name, first, second);
            ++failures;
        }
    }
    // The sound log has a fixed bound, so it is held to that limit instead of being compared
    // between halves.
    if (samples.back().sounds > engine::AudioOut::kPlayedKept) {
        std::fprintf(stderr, "zv_soak: %zu sounds kept\n", samples.back().sounds);
        ++failures;
    }
    std::printf("zv_soak: check %s\n", failures ? "FAILED" : "passed");
    return failures ? 1 : 0;
}
