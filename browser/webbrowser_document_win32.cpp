/*
 * Reaches through the WebBrowser control to the HTML document it holds at the time of the call, to
 * focus it, hide its scroll bars or attach a UI handler; without such a document the result is
 * false.
 */
#include "browser/webbrowser_document_win32.h"

#include <mshtml.h>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

namespace {

// Null also when the document is not HTML: As fails and leaves html empty, so callers test only
// the pointer.
ComPtr<IHTMLDocument2> HtmlDocument(IWebBrowser2* browser) {
    ComPtr<IHTMLDocument2> html;
    if (!browser) return html;
    ComPtr<IDispatch> document;
    if (FAILED(browser->get_Document(&document)) || !document) return html;
    document.As(&html);
    return html;
}

}  // namespace

bool FocusBrowserDocument(IWebBrowser2* browser) {
    ComPtr<IHTMLDocument2> document = HtmlDocument(browser);
    if (!document) return false;
    ComPtr<IHTMLWindow2> window;
    if (FAILED(document->get_parentWindow(&window)) || !window) return false;
    return SUCCEEDED(window->focus());
}

bool HideBrowserScrollBars(IDispatch* browserObject) {
    if (!browserObject) return false;
    ComPtr<IWebBrowser2> browser;
    if (FAILED(browserObject->QueryInterface(IID_PPV_ARGS(&browser)))) return false;
    ComPtr<IHTMLDocument2> document = HtmlDocument(browser.Get());
    if (!document) return false;
    ComPtr<IHTMLElement> body;
    if (FAILED(document->get_body(&body)) || !body) return false;
    ComPtr<IHTMLBodyElement> bodyElement;
    // A frameset page stops here, its body being a frameset element.
    if (FAILED(body.As(&bodyElement))) return false;
    BSTR no = SysAllocString(L"no");
    if (!no) return false;
    const HRESULT hr = bodyElement->put_scroll(no);
    // The string stays the caller's, so it is freed even when put_scroll fails.
    SysFreeString(no);
    return SUCCEEDED(hr);
}

// The handler is set on the current document, not the control, so a new document needs another
// call.
bool InstallDocumentUIHandler(IWebBrowser2* browser, IDocHostUIHandler* handler) {
    ComPtr<IHTMLDocument2> document = HtmlDocument(browser);
    if (!document || !handler) return false;
    ComPtr<ICustomDoc> custom;
    if (FAILED(document.As(&custom))) return false;
    return SUCCEEDED(custom->SetUIHandler(handler));
}
