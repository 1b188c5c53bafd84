// The launcher's pages are laid out for views of a fixed size. A desktop's large-text setting
// (a font DPI above 96: XSETTINGS Xft/DPI, GDK_DPI_SCALE) makes the engine scale their text,
// and with it everything the page sizes by its text, out of those views, where the scroll bars
// are hidden: the start button and the QQ link would be out of reach. The view's zoom
// therefore undoes the desktop's text scale (the page's zoom is 96 / font DPI), and follows it
// when it changes.
#pragma once

#include <webkit2/webkit2.h>

// The zoom that brings a page back to its designed size at that font DPI (1 at 96).
double ZemPageTextZoomFor(double fontDpi);
// Keeps the view's zoom at that level for the font DPI of its screen (times the scale its
// window asks for), now and whenever the desktop changes it. UI thread.
void ZemKeepPageTextAtDesignSize(WebKitWebView* view);
// The page drawn at the scale of the window around it (1: its own size), on top of the zoom
// that undoes the desktop's text scale.
void ZemSetPageScale(WebKitWebView* view, double scale);
