#include "telemetry/crash_reports.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "net/download_task.h"
#include "net/task_pool.h"
#include "settings/data_dir.h"
#include "settings/endpoints.h"
#include "telemetry/crash_handler.h"
#include "telemetry/query_value.h"

namespace {

namespace fs = std::filesystem;

constexpr const wchar_t kClaimed[] = L".sending";
// A minidump is some hundred kilobytes; anything far larger is not one of ours.
constexpr std::uintmax_t kMaxFileBytes = 32u << 20;

bool EndsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool IsRecordName(const std::wstring& name) {
    const std::wstring prefix(kCrashRecordPrefix,
                              kCrashRecordPrefix + std::strlen(kCrashRecordPrefix));
    return name.compare(0, prefix.size(), prefix) == 0 && EndsWith(name, L".txt");
}

std::wstring Stem(const std::wstring& record) { return record.substr(0, record.size() - 4); }

void Remove(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// One claimed file on its way: deleted once the host has it, put back for the next start
// when the send failed.
struct CCrashUpload {
    fs::path claimed;
    fs::path original;
};

void OnCrashUploadEvent(std::uintptr_t userData, int, int event, int result, std::uintptr_t) {
    if (event != static_cast<int>(TaskEvent::Finished) || userData == 0) return;
    auto* upload = reinterpret_cast<CCrashUpload*>(userData);
    std::error_code ignored;
    if (result == static_cast<int>(HttpResult::Ok))
        fs::remove(upload->claimed, ignored);
    else
        fs::rename(upload->claimed, upload->original, ignored);
    delete upload;
}

bool QueueUpload(CTaskPool* pool, int taskKind, const std::wstring& host, const fs::path& file,
                 const std::wstring& name, const wchar_t* part) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size > kMaxFileBytes) {
        Remove(file);
        return false;
    }
    fs::path claimed = file;
    claimed += kClaimed;
    fs::rename(file, claimed, error);
    if (error) return false;  // another launcher took it first
    std::ifstream in(claimed, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    DownloadTask task;
    task.url = L"http://" + host + kCrashReportPath + L"?name=" + EncodeQueryValue(name) +
               L"&part=" + part;
    task.bodyLength = static_cast<std::uint32_t>(bytes.size());
    task.body = std::make_unique<unsigned char[]>(bytes.size() + 1);
    std::memcpy(task.body.get(), bytes.data(), bytes.size());
    task.bodyType = L"application/octet-stream";
    task.kind = taskKind;
    task.retries = 0;
    task.callback = &OnCrashUploadEvent;
    auto* upload = new CCrashUpload{claimed, file};
    task.userData = reinterpret_cast<std::uintptr_t>(upload);
    if (pool->AddTask(task) != 1) {
        fs::rename(claimed, file, error);
        delete upload;
        return false;
    }
    return true;
}

}  // namespace

std::wstring CrashFolder() {
    return GetDataDir() + L"Crash" + static_cast<wchar_t>(fs::path::preferred_separator);
}

std::vector<std::wstring> PruneCrashRecords(const std::wstring& folder) {
    std::vector<std::wstring> records;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::path(folder), error)) {
        const std::wstring name = entry.path().filename().wstring();
        if (EndsWith(name, kClaimed))
            Remove(entry.path());
        else if (IsRecordName(name) && entry.is_regular_file(error))
            records.push_back(name);
    }
    std::sort(records.begin(), records.end());
    const std::size_t drop =
        records.size() > kKeptCrashRecords ? records.size() - kKeptCrashRecords : 0;
    for (std::size_t i = 0; i < drop; ++i) {
        Remove(fs::path(folder) / records[i]);
        Remove(fs::path(folder) / (Stem(records[i]) + L".dmp"));
    }
    records.erase(records.begin(), records.begin() + static_cast<long>(drop));
    // A minidump whose record is gone has nothing to go with.
    for (const auto& entry : fs::directory_iterator(fs::path(folder), error)) {
        const std::wstring name = entry.path().filename().wstring();
        if (IsRecordName(Stem(name) + L".txt") && EndsWith(name, L".dmp") &&
            std::find(records.begin(), records.end(), Stem(name) + L".txt") == records.end())
            Remove(entry.path());
    }
    return records;
}

int SendCrashReports(CTaskPool* pool, int taskKind, const std::wstring& host) {
    const std::wstring folder = CrashFolder();
    const std::vector<std::wstring> records = PruneCrashRecords(folder);
    if (pool == nullptr || records.empty()) return 0;
    const std::wstring target = host.empty() ? std::wstring(kCrashReportHost) : host;
    int queued = 0;
    for (const std::wstring& record : records) {
        // The minidump first: its record, once claimed, no longer vouches for it.
        const fs::path dump = fs::path(folder) / (Stem(record) + L".dmp");
        std::error_code error;
        if (fs::exists(dump, error))
            queued += QueueUpload(pool, taskKind, target, dump, Stem(record), L"minidump");
        queued +=
            QueueUpload(pool, taskKind, target, fs::path(folder) / record, Stem(record), L"record");
    }
    if (queued > 0 && !pool->IsStarted()) pool->Start();
    return queued;
}
