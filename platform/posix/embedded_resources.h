// The tables tools/rcgen generates from res/Zemrath.rc for the Linux build.
#pragma once

#include <cstddef>

struct EmbeddedResource {
    int typeId;               // numeric resource type (2 bitmap, 14 icon group, ...), 0 when named
    const wchar_t* typeName;  // custom type name ("PNG"), null when numeric
    int id;
    const unsigned char* data;  // as Windows stores it (bitmaps without the file header)
    std::size_t size;
};

struct EmbeddedString {
    int id;
    const wchar_t* text;
};

// Menus flattened in script order. depth 0 is the menu's top level; the items after a popup
// with a depth one greater are its children.
struct EmbeddedMenuItem {
    int menuId;
    int depth;
    bool isPopup;
    int commandId;  // 0 for popups and separators
    const wchar_t* text;
};

extern const EmbeddedResource kEmbeddedResources[];
extern const std::size_t kEmbeddedResourceCount;
extern const EmbeddedString kEmbeddedStrings[];
extern const std::size_t kEmbeddedStringCount;
extern const EmbeddedMenuItem kEmbeddedMenuItems[];
extern const std::size_t kEmbeddedMenuItemCount;
