// A full repaint of a launcher-sized window on the path the launcher takes on Linux: the GTK
// backend (when a display is there; headless otherwise, said so in the report), the window
// layered and colour-keyed with a child window holding a toolkit widget, one stretched
// background bitmap and six colour-keyed buttons painted through WM_PAINT by RedrawWindow,
// which also brings the window's shape up to date. Beside it: a move of the same window (a
// drag step) and the shape scan against the per-pixel hole test it replaced. The baseline
// is a plain memcpy of a buffer of the same size; the report prints the ratios.
//   subset_repaint_bench [--benchmark_repetitions=N ...]
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "platform/posix/window_manager.h"
#include "platform/posix/window_shape.h"
#include "platform/posix/zem_backend.h"
#include "platform/posix/zem_widget_host.h"

namespace {

constexpr int kWidth = 1266, kHeight = 814;
constexpr COLORREF kKey = RGB(255, 128, 255);
HBITMAP g_background, g_button;

HBITMAP MakeBitmap(int w, int h, uint32_t colour, bool keyCorner) {
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* p = static_cast<uint32_t*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[y * w + x] =
                (keyCorner && x < 8 && y < 8) ? 0x00FF80FFu : colour + static_cast<uint32_t>(x ^ y);
    return b;
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_PAINT) return DefWindowProcW(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, g_background);
    StretchBlt(dc, 0, 0, kWidth, kHeight, mem, 0, 0, 29, 30, SRCCOPY);
    // A key-coloured frame around the page area, as the login skin has.
    HBRUSH key = CreateSolidBrush(kKey);
    RECT frame[] = {{0, 0, kWidth, 40},
                    {0, 0, 40, kHeight},
                    {kWidth - 40, 0, kWidth, kHeight},
                    {0, kHeight - 40, kWidth, kHeight}};
    for (const RECT& r : frame) FillRect(dc, &r, key);
    DeleteObject(key);
    SelectObject(mem, g_button);
    for (int i = 0; i < 6; ++i)
        TransparentBlt(dc, 40 + i * 140, 700, 128, 40, mem, 0, 0, 128, 40, kKey);
    SelectObject(mem, old);
    DeleteDC(mem);
    EndPaint(hwnd, &ps);
    return 0;
}

void PumpToolkit() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

HWND MakeWindow() {
    static HWND w = [] {
        ZemSelectBackend(ZEM_BACKEND_GTK);
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = L"ZemBench";
        RegisterClassExW(&wc);
        g_background = MakeBitmap(29, 30, 0x00204060, false);
        g_button = MakeBitmap(128, 40, 0x00608020, true);
        HWND h = CreateWindowExW(WS_EX_LAYERED, L"ZemBench", L"bench", WS_POPUP, 0, 0, kWidth,
                                 kHeight, nullptr, nullptr, nullptr, nullptr);
        SetLayeredWindowAttributes(h, kKey, 0, LWA_COLORKEY);
        HWND child = CreateWindowExW(0, L"ZemBench", L"page", WS_CHILD | WS_VISIBLE, 147, 147, 975,
                                     579, h, nullptr, nullptr, nullptr);
        if (ZemCurrentBackend() == ZEM_BACKEND_GTK) ZemAttachWidget(child, gtk_drawing_area_new());
        ShowWindow(h, SW_SHOWNORMAL);
        UpdateWindow(h);
        PumpToolkit();
        return h;
    }();
    return w;
}

void BM_MemcpyBaseline(benchmark::State& state) {
    std::vector<uint32_t> a(static_cast<size_t>(kWidth) * kHeight, 1), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
    HWND w = MakeWindow();
    for (auto _ : state) {
        RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        PumpToolkit();
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

// One step of a drag: the window moved by one pixel.
void BM_MoveStep(benchmark::State& state) {
    HWND w = MakeWindow();
    int x = 0;
    for (auto _ : state) {
        x = (x + 1) % 64;
        SetWindowPos(w, nullptr, x, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpToolkit();
    }
}
BENCHMARK(BM_MoveStep)->Unit(benchmark::kMicrosecond);

// The shape of the whole window, scanned from the surface rows.
void BM_ShapeScan(benchmark::State& state) {
    CWindow& w = *CWindowManager::Get().Find(MakeWindow());
    RECT all{0, 0, kWidth, kHeight};
    CWindowShape shape;
    for (auto _ : state) {
        shape.Update(w, &all);
        benchmark::DoNotOptimize(shape.Rows().data());
    }
}
BENCHMARK(BM_ShapeScan)->Unit(benchmark::kMicrosecond);

// The same shape as it was found before: the hole test asked pixel by pixel.
void BM_ShapeByHoleTest(benchmark::State& state) {
    CWindow& w = *CWindowManager::Get().Find(MakeWindow());
    CWindowManager& wm = CWindowManager::Get();
    for (auto _ : state) {
        long solid = 0;
        for (int y = 0; y < w.Height(); ++y)
            for (int x = 0; x < w.Width(); ++x) solid += wm.IsHole(&w, x, y) ? 0 : 1;
        benchmark::DoNotOptimize(solid);
    }
}
BENCHMARK(BM_ShapeByHoleTest)->Unit(benchmark::kMicrosecond);

// After the normal report: each benchmark's time against the baseline. With repetitions the
// median row of each is the result (never the mean, deviation or a single repetition).
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: a log keeps plain text.
    CRatioReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            bool aggregate = r.run_type == Run::RT_Aggregate;
            if (aggregate && r.aggregate_name != "median") continue;
            std::string name = r.run_name.function_name;
            // A median, once there, stands; a plain row counts only without repetitions.
            if (!aggregate && medians_.count(name)) continue;
            if (aggregate) medians_[name] = true;
            if (!aggregate && r.repetitions > 1) continue;
            times_[name] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("backend: %s\n", ZemCurrentBackend() == ZEM_BACKEND_GTK
                                         ? "gtk (layered, colour-keyed, with child)"
                                         : "headless (no display)");
        auto at = [&](const char* n) { return times_.count(n) ? times_[n] : 0.0; };
        double base = at("BM_MemcpyBaseline");
        if (base <= 0) return;
        for (const char* n :
             {"BM_FullRepaint", "BM_MoveStep", "BM_ShapeScan", "BM_ShapeByHoleTest"}) {
            if (at(n) > 0)
                std::printf("%-20s %9.3f ms  %7.1f x memcpy of the window's pixels\n", n,
                            at(n) / 1000.0, at(n) / base);
        }
        if (at("BM_ShapeScan") > 0 && at("BM_ShapeByHoleTest") > 0)
            std::printf("shape: per-pixel hole test / row scan = %.1f x\n",
                        at("BM_ShapeByHoleTest") / at("BM_ShapeScan"));
        std::printf("full repaint goal: <= 2 ms; a drag step within one 125 Hz frame (8 ms)\n");
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, bool> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
