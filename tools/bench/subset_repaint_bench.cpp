// A full repaint of a launcher-sized window in the headless backend: one stretched
// background bitmap and six colour-keyed buttons, painted through WM_PAINT by RedrawWindow.
// The baseline is a plain memcpy of a buffer of the same size; the report prints the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/posix/headless/headless_driver.h"
#include "platform/win32.h"

namespace {

constexpr int kWidth = 1266, kHeight = 814;
HBITMAP g_background, g_button;

HBITMAP MakeBitmap(int w, int h, uint32_t colour, bool keyCorner) {
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* p = static_cast<uint32_t*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[y * w + x] = (keyCorner && x < 8 && y < 8) ? 0x00FF80FFu : colour + static_cast<uint32_t>(x ^ y);
    return b;
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_PAINT) return DefWindowProcW(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, g_background);
    StretchBlt(dc, 0, 0, kWidth, kHeight, mem, 0, 0, 29, 30, SRCCOPY);
    SelectObject(mem, g_button);
    for (int i = 0; i < 6; ++i) TransparentBlt(dc, 40 + i * 140, 700, 128, 40, mem, 0, 0, 128, 40, RGB(255, 128, 255));
    SelectObject(mem, old);
    DeleteDC(mem);
    EndPaint(hwnd, &ps);
    return 0;
}

HWND MakeWindow() {
    CHeadlessDriver::Install();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = L"ZemBench";
    RegisterClassExW(&wc);
    g_background = MakeBitmap(29, 30, 0x00204060, false);
    g_button = MakeBitmap(128, 40, 0x00608020, true);
    HWND w = CreateWindowExW(0, L"ZemBench", L"bench", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(w, SW_SHOWNORMAL);
    UpdateWindow(w);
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
    static HWND w = MakeWindow();
    for (auto _ : state) RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

// Prints the per-repaint time and its ratio to the memcpy baseline after the normal report.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            double t = r.GetAdjustedRealTime();
            if (r.benchmark_name().find("Memcpy") != std::string::npos) baseline_ = t;
            if (r.benchmark_name().find("FullRepaint") != std::string::npos) repaint_ = t;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (baseline_ > 0 && repaint_ > 0) {
            std::printf("full repaint %.3f ms, %.1f x memcpy of the same buffer (goal: <= 2 ms)\n", repaint_ / 1000.0,
                        repaint_ / baseline_);
        }
    }

private:
    double baseline_ = 0, repaint_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
