// A data race wholly in this program's code, one side of it inside a GLib main-loop callback
// (as the GTK backend's timers and idle handlers are): a worker thread writes a value, and
// the main loop's idle callback writes it again with nothing ordering the two. The flag that
// tells the callback the worker has written is a relaxed atomic, which orders nothing for
// ThreadSanitizer, so the race is there on every run.
#include <glib.h>

#include <atomic>
#include <thread>

namespace {

int g_shared = 0;
std::atomic<bool> g_written{false};

__attribute__((noinline)) void WorkerWritesTheValue() {
    g_shared = 1;
    g_written.store(true, std::memory_order_relaxed);
}

__attribute__((noinline)) gboolean RacingIdleCallback(gpointer loop) {
    if (!g_written.load(std::memory_order_relaxed)) return G_SOURCE_CONTINUE;
    g_shared = 2;
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
}

}  // namespace

int main() {
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    std::thread worker(WorkerWritesTheValue);
    g_idle_add(RacingIdleCallback, loop);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    // Joined only after the race: joining orders the worker's write before what follows.
    worker.join();
    return g_shared == 2 ? 0 : 1;
}
