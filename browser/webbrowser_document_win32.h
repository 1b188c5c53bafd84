// What the engine does to the document a WebBrowser object shows. Each step runs only when the
// one before produced an object; a browser with no document (nothing loaded yet, or no HTML
// engine at all) makes every operation a no-op returning false.
#pragma once

#include "platform/win32.h"

#include <exdisp.h>
#include <mshtmhst.h>

// Moves keyboard focus into the page (its window's focus()).
bool FocusBrowserDocument(IWebBrowser2* browser);
// Removes the scroll bars of the document shown by browserObject (the page's or a frame's
// browser object, as the events name it): its body's scroll attribute becomes "no".
bool HideBrowserScrollBars(IDispatch* browserObject);
// Makes handler the UI handler of the document browser currently shows.
bool InstallDocumentUIHandler(IWebBrowser2* browser, IDocHostUIHandler* handler);
