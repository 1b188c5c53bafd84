// The sanitizer run's own options and suppressions (TSAN_OPTIONS, as scripts/test sets them)
// must leave a race of ours reported when GLib's main loop called the code that races: a
// suppression that matched GLib anywhere in the stack would hide every race in the GTK
// backend's callbacks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct ProbeRun {
    std::string output;
    int status = -1;
};

ProbeRun RunProbe() {
    ProbeRun run;
    FILE* pipe = popen(ZEM_RACE_PROBE " 2>&1", "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    run.status = pclose(pipe);
    return run;
}

TEST(SanitizerGate, ARaceOfOursUnderAGlibCallbackIsReported) {
    const char* options = std::getenv("TSAN_OPTIONS");
    SCOPED_TRACE(std::string("TSAN_OPTIONS=") + (options ? options : "(unset)"));
    const ProbeRun run = RunProbe();
    EXPECT_NE(std::string::npos, run.output.find("WARNING: ThreadSanitizer: data race"))
        << run.output;
    // The report is the probe's own race, with GLib's dispatcher in the callback's stack.
    EXPECT_NE(std::string::npos, run.output.find("RacingIdleCallback")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("WorkerWritesTheValue")) << run.output;
    // A report fails the program, which is what fails a suite in the sanitizer run.
    EXPECT_NE(0, run.status);
}

}  // namespace
