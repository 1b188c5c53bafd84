// What the Linux end-to-end suites share: child processes started with an argument vector (no
// shell), polling with a time limit that sanitizer builds stretch, whole-file reads, and the
// xdotool calls that find and drive windows on the test display.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

std::string ReadAll(const std::filesystem::path& path);
// What a shell command writes to its standard output (its errors are dropped).
std::string Output(const std::string& command);
bool Has(const std::string& text, const std::string& part);
// The text's lines that are not empty.
std::vector<std::string> Lines(const std::string& text);
size_t Count(const std::string& text, const std::string& part);

// The factor by which a sanitizer build stretches the waits (ZEM_TEST_TIME_SCALE, 1 to 10).
int TimeScale();
// Polls every 100 ms until the condition holds; false after the (scaled) time is up.
bool WaitFor(const std::function<bool()>& condition, double seconds);

// Starts args[0] with the test's environment plus extraEnv, output to out; -1 on failure.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::filesystem::path& out);
// Ends the child (SIGTERM, then SIGKILL after 3 s) and reaps it.
void Stop(pid_t pid);

// Runs xdotool with the arguments; true when it succeeded.
bool Xdotool(const std::string& arguments);
// The screen rectangle of the visible window whose name matches, as xdotool reports it.
bool WindowGeometry(const std::string& name, int& x, int& y, int& width, int& height);
// The screen rectangle of the window with that X id.
bool WindowGeometryOf(const std::string& id, int& x, int& y, int& width, int& height);

// The colour the screen shows at (x, y) as 0xRRGGBB, read back from the X display; false when
// it cannot be read.
bool ScreenColour(int x, int y, unsigned& rgb);
// Whether something is drawn around (x, y): a 60 x 20 area there shows more than two colours
// (a window that is mapped but not painted yet shows its one background colour).
bool ScreenDrawnAround(int x, int y);
// Whether the demo login page is drawn in a page whose top left corner is at (left, top): its
// background and its start button show (a page that has not painted yet shows the view's
// blank colour there).
bool DemoLoginPageShown(int left, int top);
// Whether the demo game page's return link is drawn at (x, y) (its button colour).
bool DemoButtonShownAt(int x, int y);

// The demo platform (ZEM_DEMO_PLATFORM_BINARY) on the port, with the further arguments, its
// output in output; -1 with the reason in why when it does not listen there.
pid_t StartDemoPlatform(const std::vector<std::string>& arguments,
                        const std::filesystem::path& output, int port, std::string& why);
