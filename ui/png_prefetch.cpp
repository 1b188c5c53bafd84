#include "ui/png_prefetch.h"

#include <list>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/win32.h"

namespace {

struct Prefetch {
    const void* data = nullptr;
    std::size_t size = 0;
    PngDecodeResult result = PngDecodeResult::NotAnImage;
    DecodedImage image;
    std::thread thread;
};

// Prefetches not taken yet. A decode never outlives the process's static objects: the list
// waits for its threads when it goes.
class CPrefetches {
public:
    ~CPrefetches() {
        for (Prefetch& p : list_) {
            if (p.thread.joinable()) p.thread.join();
        }
    }

    void Start(const void* data, std::size_t size) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const Prefetch& p : list_) {
            // Only entries still in the list count, and the address alone decides.
            if (p.data == data) return;
        }
        list_.emplace_back();
        Prefetch& p = list_.back();
        p.data = data;
        p.size = size;
        try {
            // The entry's address is stable in the list; only this thread writes its result
            // until the taker has joined it.
            p.thread = std::thread([&p] { p.result = DecodePng(p.data, p.size, p.image); });
        } catch (const std::system_error&) {
            list_.pop_back();  // no thread: the drawer decodes it itself
        }
    }

    bool Take(const void* data, std::size_t size, PngDecodeResult& result, DecodedImage& out) {
        // Splicing moves the list node without copying it, so the running thread's reference to
        // the entry stays valid. It also lets the join happen after the mutex is released, so a
        // slow decode does not hold up other callers.
        std::list<Prefetch> taken;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (auto it = list_.begin(); it != list_.end(); ++it) {
                if (it->data == data && it->size == size) {
                    taken.splice(taken.begin(), list_, it);
                    break;
                }
            }
        }
        if (taken.empty()) return false;
        Prefetch& p = taken.front();
        p.thread.join();
        // True from here on means a prefetch was found; whether it decoded is told by result
        // alone.
        result = p.result;
        out = std::move(p.image);
        return true;
    }

private:
    std::mutex mutex_;
    std::list<Prefetch> list_;
};

CPrefetches& Prefetches() {
    static CPrefetches prefetches;
    return prefetches;
}

}  // namespace

void PrefetchPngResource(int id) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), L"PNG");
    HGLOBAL loaded = resource != nullptr ? LoadResource(module, resource) : nullptr;
    // Resource memory stays mapped while the module is loaded, so the thread can read it without a
    // copy.
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    const DWORD size = resource != nullptr ? SizeofResource(module, resource) : 0;
    if (bytes == nullptr || size == 0) return;
    Prefetches().Start(bytes, size);
}

bool TakePrefetchedPng(const void* data, std::size_t size, PngDecodeResult& result,
                       DecodedImage& out) {
    return Prefetches().Take(data, size, result, out);
}
