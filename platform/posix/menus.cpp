// Menus of the Linux build: built from the embedded menu table, kept in a handle table that
// any thread may use (menus belong to no thread on Windows either), and shown by the display
// backend. Items are found by position or, by command, in the menu and all its popups.
#include <cwchar>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/posix/backend.h"
#include "platform/posix/embedded_resources.h"
#include "platform/posix/menu_record.h"
#include "platform/posix/win32_menu.h"
#include "platform/posix/win32_message.h"
#include "platform/posix/win32_window.h"

namespace {

// Keeps all menus in one process-wide table from handle to item list; a popup is linked from its
// item by handle, not by pointer. The Win32 menu functions take the table's lock and then call
// helpers that expect it to be held; the mutex is not recursive, so a helper must not lock again.
// Showing a menu copies its whole tree under the lock, releases it and hands the copy to the
// backend, so the table stays usable while the menu is open. The backend's answer is checked
// against that same copy before it is returned or posted.
struct CMenuItem {
    UINT commandId = 0;
    UINT state = 0;
    std::wstring text;
    // Null for commands and separators. The popup may have been destroyed through its own handle,
    // so it is looked up with Find at each use.
    HMENU popup = nullptr;
};

struct CMenu {
    std::vector<CMenuItem> items;
};

struct CMenuTable {
    std::mutex lock;
    // A std::map keeps its elements in place when others are added, so a CMenu pointer from Find
    // survives NewMenu and ends only when that menu is erased.
    std::map<HMENU, CMenu> menus;
    uintptr_t next = 0x10000;
};

CMenuTable& Table() {
    static CMenuTable* table = new CMenuTable;
    return *table;
}

// Caller holds the lock.
HMENU NewMenu() {
    HMENU h = reinterpret_cast<HMENU>(Table().next);
    Table().next += 4;  // handles are never reused, so a stale one stays invalid
    // Indexing creates the empty menu; without this entry Find would not know the handle.
    Table().menus[h];
    return h;
}

// Caller holds the lock, and must not keep the pointer after releasing it.
CMenu* Find(HMENU h) {
    auto it = Table().menus.find(h);
    return it == Table().menus.end() ? nullptr : &it->second;
}

// Valid under the lock and only until the menu's items change, since it holds an index. A null
// menu means not found.
struct CItemRef {
    CMenu* menu = nullptr;
    std::size_t index = 0;
    CMenuItem* Item() const { return menu != nullptr ? &menu->items[index] : nullptr; }
};

// By position: in this menu only. By command: the first command item with that id, searching
// popups depth first in menu order.
CItemRef Locate(CMenu* menu, UINT item, UINT flags, int depth = 0) {
    // Nesting deeper than 32 counts as not found, which bounds the recursion.
    if (menu == nullptr || depth > 32) return {};
    if (flags & MF_BYPOSITION) {
        if (item >= menu->items.size()) return {};
        return {menu, item};
    }
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        CMenuItem& it = menu->items[i];
        // A popup item never matches by command itself, only what is inside it does; the popup
        // item can be reached by position alone.
        if (it.popup != nullptr) {
            CItemRef inner = Locate(Find(it.popup), item, flags, depth + 1);
            if (inner.menu != nullptr) return inner;
        } else if (!(it.state & MF_SEPARATOR) && it.commandId == item) {
            return {menu, i};
        }
    }
    return {};
}

void DestroyTree(HMENU h, int depth = 0) {
    CMenu* m = Find(h);
    if (m == nullptr || depth > 32) return;
    std::vector<HMENU> popups;
    // The popup handles are copied out first, because erasing the menu frees the items that hold
    // them.
    for (const CMenuItem& it : m->items)
        if (it.popup != nullptr) popups.push_back(it.popup);
    Table().menus.erase(h);
    for (HMENU p : popups) DestroyTree(p, depth + 1);
}

std::vector<CMenuEntry> Snapshot(CMenu* menu, int depth = 0) {
    std::vector<CMenuEntry> out;
    if (menu == nullptr || depth > 32) return out;
    for (const CMenuItem& it : menu->items) {
        CMenuEntry e;
        e.commandId = it.commandId;
        e.state = it.state;
        e.text = it.text;
        // A popup whose menu no longer exists is copied with no children.
        if (it.popup != nullptr) e.children = Snapshot(Find(it.popup), depth + 1);
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace

bool ZemMenuOffersCommand(const std::vector<CMenuEntry>& entries, UINT commandId) {
    // 0 stands for a dismissed menu, so it is never a valid choice.
    if (commandId == 0) return false;
    for (const CMenuEntry& e : entries) {
        // A greyed or disabled popup rules out everything beneath it as well.
        if (!e.IsEnabled()) continue;
        if (e.IsPopup() ? ZemMenuOffersCommand(e.children, commandId)
                        : (!e.IsSeparator() && e.commandId == commandId))
            return true;
    }
    return false;
}

HMENU LoadMenuW(HINSTANCE, LPCWSTR name) {
    if (!IS_INTRESOURCE(name)) return nullptr;  // the launcher names its menus by number
    int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
    std::lock_guard<std::mutex> guard(Table().lock);
    HMENU root = nullptr;
    // The open menus by depth: the items of depth d go to open[d].
    std::vector<HMENU> open;
    // The table is flat, with nesting given by depth. For depths 0 (popup), 1, 1, 0, the popup
    // opens level 1, the next two items go into it, and the last returns to the root.
    for (std::size_t i = 0; i < kEmbeddedMenuItemCount; ++i) {
        const EmbeddedMenuItem& e = kEmbeddedMenuItems[i];
        if (e.menuId != id) continue;
        if (root == nullptr) {
            root = NewMenu();
            open.push_back(root);
        }
        if (e.depth < 0 || static_cast<std::size_t>(e.depth) >= open.size())
            continue;  // malformed table
        // Closes the popups deeper than this item, so a later item cannot land in one that has
        // already ended.
        open.resize(static_cast<std::size_t>(e.depth) + 1);
        CMenuItem item;
        item.text = e.text != nullptr ? e.text : L"";
        if (e.isPopup) {
            item.state = MF_POPUP;
            item.popup = NewMenu();
            open.push_back(item.popup);
        } else if (e.commandId == 0 && item.text.empty()) {
            item.state = MF_SEPARATOR;
        } else {
            item.commandId = static_cast<UINT>(e.commandId);
        }
        Find(open[static_cast<std::size_t>(e.depth)])->items.push_back(std::move(item));
    }
    // Still null when no table entry carries this menu id.
    return root;
}

HMENU GetSubMenu(HMENU menu, int position) {
    std::lock_guard<std::mutex> guard(Table().lock);
    CMenu* m = Find(menu);
    if (m == nullptr || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
        return nullptr;
    return m->items[static_cast<std::size_t>(position)].popup;
}

BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) {
    std::lock_guard<std::mutex> guard(Table().lock);
    // By command the item may sit in a nested popup, so the erase below works on the menu where it
    // was found, not on the one passed in.
    CItemRef ref = Locate(Find(menu), item, flags);
    if (ref.menu == nullptr) return FALSE;
    // The popup, if any, is detached and lives on: the caller owns it now.
    ref.menu->items.erase(ref.menu->items.begin() + static_cast<std::ptrdiff_t>(ref.index));
    return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
    std::lock_guard<std::mutex> guard(Table().lock);
    if (Find(menu) == nullptr) return FALSE;
    // Takes the popups still attached along with it; one detached earlier by RemoveMenu is not
    // reached.
    DestroyTree(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    std::lock_guard<std::mutex> guard(Table().lock);
    return Find(menu) != nullptr;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
    std::lock_guard<std::mutex> guard(Table().lock);
    // The check argument holds both the lookup mode (MF_BYPOSITION or by command) and the new
    // mark.
    CMenuItem* it = Locate(Find(menu), item, check).Item();
    // -1 means no such item; otherwise the result is the old mark, MF_CHECKED or 0.
    if (it == nullptr) return static_cast<DWORD>(-1);
    DWORD previous = it->state & MF_CHECKED;
    if (check & MF_CHECKED)
        it->state |= MF_CHECKED;
    else
        it->state &= ~static_cast<UINT>(MF_CHECKED);
    return previous;
}

int GetMenuItemCount(HMENU menu) {
    std::lock_guard<std::mutex> guard(Table().lock);
    CMenu* m = Find(menu);
    return m == nullptr ? -1 : static_cast<int>(m->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
    std::lock_guard<std::mutex> guard(Table().lock);
    CMenu* m = Find(menu);
    if (m == nullptr || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
        return static_cast<UINT>(-1);
    const CMenuItem& it = m->items[static_cast<std::size_t>(position)];
    // A popup has no command and gives -1, the same as a bad position; a separator gives 0.
    return it.popup != nullptr ? static_cast<UINT>(-1) : it.commandId;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int bufferMax, UINT flags) {
    std::lock_guard<std::mutex> guard(Table().lock);
    CMenuItem* it = Locate(Find(menu), item, flags).Item();
    if (it == nullptr) {
        if (buffer != nullptr && bufferMax > 0) buffer[0] = L'\0';
        return 0;
    }
    int length = static_cast<int>(it->text.size());
    // Without a buffer the full length is returned, so a caller can size one, adding 1 for the
    // terminator.
    if (buffer == nullptr || bufferMax <= 0) return length;
    // Leaves room for the terminator: 10 characters into a buffer of 5 copies 4 and returns 4.
    int copied = length < bufferMax - 1 ? length : bufferMax - 1;
    std::wmemcpy(buffer, it->text.data(), static_cast<std::size_t>(copied));
    buffer[copied] = L'\0';
    return copied;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    std::lock_guard<std::mutex> guard(Table().lock);
    CMenuItem* it = Locate(Find(menu), item, flags).Item();
    if (it == nullptr) return static_cast<UINT>(-1);
    if (it->popup == nullptr) return it->state;
    // A popup tells its item count in the high byte, as on Windows.
    CMenu* sub = Find(it->popup);
    UINT count = sub != nullptr ? static_cast<UINT>(sub->items.size()) : 0;
    // A popup with 3 items and only MF_POPUP (0x10) set gives 0x0310.
    return (count << 8) | (it->state & 0xFF);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    std::vector<CMenuEntry> entries;
    {
        // Held just for the copy. Keeping it while the menu is open would block every other menu
        // call until the user chose.
        std::lock_guard<std::mutex> guard(Table().lock);
        CMenu* m = Find(menu);
        if (m == nullptr) return FALSE;
        entries = Snapshot(m);
    }
    if (!IsWindow(owner)) return FALSE;
    UINT chosen = Backend().TrackPopupMenu(owner, entries, POINT{x, y}, flags);
    // An answer that is not an enabled command of the copy is treated as a dismissal.
    if (!ZemMenuOffersCommand(entries, chosen)) chosen = 0;
    // Here 0 means dismissed, and cannot be told apart from the FALSE returned for a bad menu or
    // owner.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    // Without TPM_RETURNCMD the choice arrives as a posted WM_COMMAND; a dismissed menu is
    // still a success.
    if (chosen != 0) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}
