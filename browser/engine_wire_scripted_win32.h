// A test double of the HTML engine for running the Windows launcher where the system control
// has no HTML engine (Wine): every address the view asks for is fetched from its server, so
// the platform sees the requests the launcher makes, and the view hears the events the
// system control sends, in its order. It runs no scripts and draws no page; a test stands in
// for the player through a control folder (see engine_wire_scripted_win32.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "browser/engine_scripted.h"

class CWireScriptedEngine : public CScriptedEngine {
public:
    explicit CWireScriptedEngine(IBrowserEngineEvents* events);
    ~CWireScriptedEngine() override;

    HWND Create(HWND parent, const RECT& rect, const std::wstring& url) override;
    bool Navigate(const std::wstring& url, const std::vector<uint8_t>& postData,
                  const std::wstring& headers) override;
    void Refresh() override;

    struct CFetch;

private:
    // A navigation of the page: before-navigate now, as the control fires it inside the call;
    // unless cancelled, the fetch on a worker and the rest of the events when it is done.
    void Load(const std::wstring& url, const std::vector<uint8_t>& body,
              const std::wstring& headers);
    void OnTick();
    void Complete(CFetch& fetch);
    void RunCommand(const std::wstring& verb, const std::wstring& argument);
    void Log(const std::wstring& line) const;
    static void CALLBACK Tick(HWND hwnd, UINT msg, UINT_PTR id, DWORD time);
    static LRESULT CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND m_window = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::wstring m_controlDir;        // empty: no control folder, no event log
    std::wstring m_document;          // the committed page's address
    std::string m_page;               // and its bytes
    std::shared_ptr<CFetch> m_fetch;  // the navigation in flight, if any
    std::vector<std::shared_ptr<CFetch>> m_fetches;
};
