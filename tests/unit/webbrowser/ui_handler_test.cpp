// The answers the browser gets to its host-UI questions: from the container until a document
// has its own handler, and from the document handler afterwards.
#include <gtest/gtest.h>

#include "platform/win32.h"

#include <exdisp.h>

#include "browser/webbrowser_client_site_win32.h"
#include "browser/webbrowser_doc_handler_win32.h"
#include "browser/webbrowser_print_refusal_win32.h"

namespace {

TEST(DocHandler, HostInfoAsksForAFlatPageAndForNoScrollBarsOnlyWhenHidden) {
    struct Case {
        bool hide;
        DWORD preset;
        DWORD expected;
    };
    // The expected values differ only in 0x8, DOCHOSTUIFLAG_SCROLL_NO: 0x200006 | 0x8 is 0x20000E.
    const Case cases[] = {
        {true, 0, 0x20000E},
        {false, 0, 0x200006},
        // Flags the browser preset are kept.
        {false, DOCHOSTUIFLAG_THEME, 0x200006 | DOCHOSTUIFLAG_THEME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        CWebBrowserDocHandler* handler = new CWebBrowserDocHandler();
        handler->SetLook(BrowserHostLook{c.hide});
        wchar_t css[] = L"body{}";
        // Every field starts with something other than the expected result, so the checks below
        // show that the handler filled in the size, reset the double-click action and removed both
        // strings.
        DOCHOSTUIINFO info = {0, c.preset, DOCHOSTUIDBLCLK_SHOWCODE, css, css};
        EXPECT_EQ(handler->GetHostInfo(&info), S_OK);
        // Three 4-byte numbers and two 4-byte pointers make 20, so this expects a 32-bit build.
        EXPECT_EQ(info.cbSize, 20u);
        EXPECT_EQ(info.dwFlags, c.expected);
        EXPECT_EQ(info.dwDoubleClick, static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT));
        EXPECT_EQ(info.pchHostCss, nullptr);
        EXPECT_EQ(info.pchHostNS, nullptr);
        // A count of 0 means that the handler is destroyed here and that GetHostInfo kept no
        // reference.
        EXPECT_EQ(handler->Release(), 0u);
    }
}

// The two faces answer the same questions differently: the container suppresses the context
// menu and claims the UI, the document handler leaves the UI to the browser (and the menu
// where it offers no navigation: see below). Neither hands out an
// external object, and neither handles the browser's accelerator keys.
// The document's standard menu only where it edits or copies: the page's menu (Back, Forward,
// Refresh), images and links (downloads) get none.
TEST(DocHandler, StandardContextMenuOnlyInEditFieldsAndSelections) {
    CWebBrowserDocHandler* doc = new CWebBrowserDocHandler();
    POINT pt = {0, 0};
    // S_OK tells the browser that the host dealt with the menu, so none appears; S_FALSE lets the
    // browser show its own.
    struct Case {
        DWORD id;
        HRESULT answer;
    } cases[] = {
        {CONTEXT_MENU_DEFAULT, S_OK},       {CONTEXT_MENU_IMAGE, S_OK},
        {CONTEXT_MENU_CONTROL, S_FALSE},    {CONTEXT_MENU_TABLE, S_OK},
        {CONTEXT_MENU_TEXTSELECT, S_FALSE}, {CONTEXT_MENU_ANCHOR, S_OK},
        {CONTEXT_MENU_UNKNOWN, S_OK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc->ShowContextMenu(c.id, &pt, nullptr, nullptr), c.answer) << c.id;
    EXPECT_EQ(doc->Release(), 0u);
}

TEST(DocHandler, DocumentAndContainerAnswers) {
    CWebBrowserDocHandler* doc = new CWebBrowserDocHandler();
    CWebBrowserClientSite* site = new CWebBrowserClientSite(nullptr);
    // The site implements several interfaces, and the cast picks the one that can be asked the
    // same questions as the document handler.
    IDocHostUIHandler* container = static_cast<IDocHostUIHandler*>(site);
    POINT pt = {0, 0};
    MSG msg = {};
    struct Expect {
        IDocHostUIHandler* face;
        HRESULT menu, showUi, accel, modeless, dropTarget;
    };
    // For accelerators S_FALSE and E_NOTIMPL come to the same thing, as neither claims the key.
    // For ShowUI they differ: S_OK says the host provides the interface, E_NOTIMPL leaves it to
    // the browser.
    for (const Expect& e : {Expect{doc, S_OK, E_NOTIMPL, E_NOTIMPL, E_NOTIMPL, E_NOTIMPL},
                            Expect{container, S_OK, S_OK, S_FALSE, S_OK, E_NOTIMPL}}) {
        SCOPED_TRACE(e.face == doc ? "document" : "container");
        EXPECT_EQ(e.face->ShowContextMenu(CONTEXT_MENU_DEFAULT, &pt, nullptr, nullptr), e.menu);
        EXPECT_EQ(e.face->ShowUI(DOCHOSTUITYPE_BROWSE, nullptr, nullptr, nullptr, nullptr),
                  e.showUi);
        EXPECT_EQ(e.face->TranslateAccelerator(&msg, nullptr, 0), e.accel);
        EXPECT_EQ(e.face->EnableModeless(TRUE), e.modeless);
        EXPECT_EQ(e.face->HideUI(), S_OK);
        EXPECT_EQ(e.face->UpdateUI(), S_OK);
        // The out-pointers in this loop start as 1, so a face that returned without writing them
        // would be caught. They have to be null even where the answer is an error.
        IDropTarget* target = reinterpret_cast<IDropTarget*>(1);
        EXPECT_EQ(e.face->GetDropTarget(nullptr, &target), e.dropTarget);
        EXPECT_EQ(target, nullptr);
        IDispatch* external = reinterpret_cast<IDispatch*>(1);
        EXPECT_EQ(e.face->GetExternal(&external), S_OK);
        EXPECT_EQ(external, nullptr);
        LPOLESTR key = reinterpret_cast<LPOLESTR>(1);
        EXPECT_EQ(e.face->GetOptionKeyPath(&key, 0), S_OK);
        EXPECT_EQ(key, nullptr);
        LPWSTR translated = reinterpret_cast<LPWSTR>(1);
        wchar_t url[] = L"http://h/";
        EXPECT_EQ(e.face->TranslateUrl(0, url, &translated), E_NOTIMPL);
        EXPECT_EQ(translated, nullptr);
        EXPECT_EQ(e.face->FilterDataObject(nullptr, nullptr), E_NOTIMPL);
    }
    // The container keeps what the browser preset for its host information.
    DOCHOSTUIINFO info = {sizeof(info), DOCHOSTUIFLAG_DIALOG, 0, nullptr, nullptr};
    EXPECT_EQ(container->GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.dwFlags, static_cast<DWORD>(DOCHOSTUIFLAG_DIALOG));
    doc->Release();
    site->Release();
}

TEST(DocHandler, QueryInterfaceOfTheDocumentHandler) {
    CWebBrowserDocHandler* doc = new CWebBrowserDocHandler();
    void* unknown = nullptr;
    void* handler = nullptr;
    ASSERT_EQ(doc->QueryInterface(IID_IUnknown, &unknown), S_OK);
    ASSERT_EQ(doc->QueryInterface(__uuidof(IDocHostUIHandler), &handler), S_OK);
    // Both requests have to give the same address, and each adds a reference that is released
    // below.
    EXPECT_EQ(unknown, handler);
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(doc->QueryInterface(IID_IDispatch, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    // A null out-pointer is answered with E_INVALIDARG here, unlike the event sink, which returns
    // E_POINTER.
    EXPECT_EQ(doc->QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
    static_cast<IUnknown*>(unknown)->Release();
    static_cast<IUnknown*>(handler)->Release();
    EXPECT_EQ(doc->Release(), 0u);
}

// The document asks the host's command target before printing; every form of printing is
// answered as done (so the document shows no dialog), everything else is left to it.
TEST(ClientSite, TheCommandTargetRefusesPrintingAndLeavesTheRestToTheDocument) {
    CWebBrowserClientSite* site = new CWebBrowserClientSite(nullptr);
    IOleCommandTarget* target = nullptr;
    ASSERT_EQ(site->QueryInterface(IID_IOleCommandTarget, reinterpret_cast<void**>(&target)), S_OK);
    struct Case {
        const GUID* group;
        DWORD id;
        HRESULT answer;
    };
    // The group decides together with the number: OLECMDID_PRINT is answered as done in the
    // standard group and in the document host group, but is unknown under IID_IUnknown, which
    // serves here only as a GUID that names no command group.
    const Case cases[] = {
        {nullptr, OLECMDID_PRINT, S_OK},
        {nullptr, OLECMDID_PRINT2, S_OK},
        {nullptr, OLECMDID_PRINTPREVIEW, S_OK},
        {&kDocHostCommandGroup, OLECMDID_SHOWPRINT, S_OK},
        {&kDocHostCommandGroup, OLECMDID_PRINT, S_OK},
        {&kDocHostCommandGroup, OLECMDID_SHOWPAGESETUP, S_OK},
        {nullptr, OLECMDID_COPY, OLECMDERR_E_NOTSUPPORTED},
        {&kDocHostCommandGroup, OLECMDID_SHOWSCRIPTERROR, OLECMDERR_E_NOTSUPPORTED},
        {&IID_IUnknown, OLECMDID_PRINT, OLECMDERR_E_UNKNOWNGROUP},
    };
    for (const Case& c : cases)
        EXPECT_EQ(target->Exec(c.group, c.id, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr), c.answer)
            << c.id;
    // Both flag fields start at 0, so the 0 expected for the copy command means that the target
    // claims no support for it.
    OLECMD commands[] = {{OLECMDID_PRINT, 0}, {OLECMDID_COPY, 0}};
    ASSERT_EQ(target->QueryStatus(nullptr, 2, commands, nullptr), S_OK);
    EXPECT_EQ(commands[0].cmdf, static_cast<DWORD>(OLECMDF_SUPPORTED));  // known, never enabled
    EXPECT_EQ(commands[1].cmdf, 0u);
    target->Release();
    site->Release();
}

TEST(ClientSite, EveryFaceIsOneObjectInTheHostWindow) {
    // A popup without border or caption has a client area as large as the window, which is why 300
    // by 200 can be expected of the rectangle further down.
    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    CWebBrowserClientSite* site = new CWebBrowserClientSite(host);
    const IID faces[] = {IID_IOleClientSite,      IID_IOleWindow,       IID_IOleInPlaceSite,
                         IID_IOleInPlaceUIWindow, IID_IOleInPlaceFrame, __uuidof(IDocHostUIHandler),
                         IID_IOleCommandTarget};
    IUnknown* identity = nullptr;
    ASSERT_EQ(site->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    for (const IID& iid : faces) {
        IUnknown* face = nullptr;
        ASSERT_EQ(site->QueryInterface(iid, reinterpret_cast<void**>(&face)), S_OK);
        IUnknown* back = nullptr;
        ASSERT_EQ(face->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)), S_OK);
        // COM requires that asking any interface of an object for IUnknown gives the same pointer,
        // even though the interfaces themselves may lie at different addresses.
        EXPECT_EQ(back, identity);
        back->Release();
        face->Release();
    }
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(site->QueryInterface(__uuidof(IWebBrowser2), &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    identity->Release();

    HWND window = nullptr;
    EXPECT_EQ(static_cast<IOleInPlaceSite*>(site)->GetWindow(&window), S_OK);
    EXPECT_EQ(window, host);
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* doc = reinterpret_cast<IOleInPlaceUIWindow*>(1);
    RECT pos, clip;
    OLEINPLACEFRAMEINFO info = {};
    // The caller states the structure's size before the call, as OLE structures with a cb field
    // expect.
    info.cb = sizeof(info);
    ASSERT_EQ(site->GetWindowContext(&frame, &doc, &pos, &clip, &info), S_OK);
    EXPECT_EQ(frame, static_cast<IOleInPlaceFrame*>(site));
    // A null document window tells the control that it is the same as the frame window.
    EXPECT_EQ(doc, nullptr);
    EXPECT_EQ(pos.right - pos.left, 300);
    EXPECT_EQ(pos.bottom - pos.top, 200);
    EXPECT_EQ(info.haccel, nullptr);
    // GetWindowContext hands out the frame with a reference of its own. Without this release the
    // count at the end would not reach 0.
    frame->Release();

    // Once the window is gone the site no longer names one.
    site->Detach();
    // The host window still exists at this point, so the failure comes from the site having
    // forgotten it in Detach, not from an invalid handle.
    EXPECT_EQ(static_cast<IOleInPlaceSite*>(site)->GetWindow(&window), E_FAIL);
    EXPECT_EQ(site->CanInPlaceActivate(), S_FALSE);
    // Every reference taken above has been given back, so this one is the last and the site is
    // destroyed before its window.
    EXPECT_EQ(site->Release(), 0u);
    DestroyWindow(host);
}

}  // namespace
