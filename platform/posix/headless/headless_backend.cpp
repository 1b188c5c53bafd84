// The headless display: nothing is shown; message boxes and shell requests are answered and
// recorded by the test driver.
#include <deque>
#include <functional>
#include <mutex>

#include "platform/posix/backend.h"
#include "platform/posix/headless/headless_driver.h"
#include "platform/posix/win32_shell.h"

namespace {

// Picks the button Enter would press. MB_YESNO with MB_DEFBUTTON2 is 0x104: the second hex digit
// gives def = 1, the low one selects the yes/no case, and the answer is IDNO. Types without a case
// here answer IDOK.
int DefaultAnswer(UINT type) {
    int def = static_cast<int>((type >> 8) & 0xF);  // 0, 1, 2 for MB_DEFBUTTON1..3
    switch (type & 0xF) {
        case MB_OKCANCEL:
            return def == 1 ? IDCANCEL : IDOK;
        case MB_YESNO:
            return def == 1 ? IDNO : IDYES;
        case MB_YESNOCANCEL:
            return def == 2 ? IDCANCEL : (def == 1 ? IDNO : IDYES);
    }
    return IDOK;
}

// What the test has prepared (answers, handler, menu choices, tray host) and what the program has
// done (boxes, opens, menus). The lock guards all of it, as the driver and the code under test may
// run on different threads.
struct CHeadlessScript {
    std::mutex lock;
    std::deque<int> answers;
    std::function<int(const CRecordedMessageBox&)> handler;
    std::vector<CRecordedMessageBox> boxes;
    std::vector<std::wstring> opens;
    std::deque<UINT> menuAnswers;
    std::vector<CRecordedMenu> menus;
    bool trayHost = true;
};

// Allocated once and not deleted, so it can still be used while other static objects are being
// destroyed at exit.
CHeadlessScript& Script() {
    static CHeadlessScript* script = new CHeadlessScript;
    return *script;
}

// Holds no state of its own; it reads and records through Script(), which the driver's methods
// share.
class CHeadlessBackend : public CDisplayBackend {
public:
    ZemBackendKind Kind() const override { return ZEM_BACKEND_HEADLESS; }

    bool TrayHostPresent() override {
        std::lock_guard<std::mutex> guard(Script().lock);
        return Script().trayHost;
    }

    // The answer comes from the queue first, then from the handler, then from the default button.
    // The box is recorded once it is answered, so a box opened from inside the handler stands
    // before the outer one in the list.
    int MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                   UINT type) override {
        CRecordedMessageBox box;
        box.owner = owner;
        box.text = text;
        box.caption = caption;
        box.type = type;
        std::function<int(const CRecordedMessageBox&)> handler;
        {
            std::lock_guard<std::mutex> guard(Script().lock);
            if (!Script().answers.empty()) {
                box.answer = Script().answers.front();
                Script().answers.pop_front();
            } else {
                handler = Script().handler;
            }
        }
        // The handler runs with the lock released: the mutex is not recursive, and a handler that
        // called the driver or opened another box would deadlock. An answer of 0 counts as none,
        // so a queued 0 ends at the default button.
        if (box.answer == 0) box.answer = handler ? handler(box) : DefaultAnswer(type);
        std::lock_guard<std::mutex> guard(Script().lock);
        Script().boxes.push_back(box);
        return box.answer;
    }

    // The request is recorded before it is judged, so refused ones are listed too. Only the file
    // decides the result, not the parameters.
    bool ShellOpen(const std::wstring& file, const std::wstring& parameters) override {
        std::lock_guard<std::mutex> guard(Script().lock);
        Script().opens.push_back(parameters.empty() ? file : file + L" " + parameters);
        // Only addresses and paths can be opened; a bare program name like "iexplore" is
        // not found, as on a machine without it.
        return file.find(L"://") != std::wstring::npos || file.find(L'/') != std::wstring::npos;
    }

    UINT TrackPopupMenu(HWND owner, const std::vector<CMenuEntry>& items, POINT point,
                        UINT flags) override {
        CRecordedMenu menu;
        menu.owner = owner;
        menu.point = point;
        menu.flags = flags;
        menu.items = items;
        std::lock_guard<std::mutex> guard(Script().lock);
        if (!Script().menuAnswers.empty()) {
            UINT answer = Script().menuAnswers.front();
            Script().menuAnswers.pop_front();
            // A queued command that the menu does not offer becomes 0, as if nothing was chosen,
            // and is used up all the same.
            menu.answer = ZemMenuOffersCommand(items, answer) ? answer : 0;
        }
        Script().menus.push_back(menu);
        return menu.answer;
    }
};

}  // namespace

std::unique_ptr<CDisplayBackend> ZemMakeHeadlessBackend() {
    return std::make_unique<CHeadlessBackend>();
}

// Puts the script back to its starting state, so that answers and records of one test do not reach
// the next.
void ZemHeadlessResetScript() {
    std::lock_guard<std::mutex> guard(Script().lock);
    Script().answers.clear();
    Script().handler = nullptr;
    Script().boxes.clear();
    Script().opens.clear();
    Script().menuAnswers.clear();
    Script().menus.clear();
    Script().trayHost = true;
}

void CHeadlessDriver::SetTrayHost(bool present) {
    std::lock_guard<std::mutex> guard(Script().lock);
    Script().trayHost = present;
}

// Answers queue up and are used one per box, in the order given.
void CHeadlessDriver::AnswerNextMessageBox(int answer) {
    std::lock_guard<std::mutex> guard(Script().lock);
    Script().answers.push_back(answer);
}

// Asked only when no queued answer is left; an empty function brings the default button back.
void CHeadlessDriver::SetMessageBoxHandler(std::function<int(const CRecordedMessageBox&)> handler) {
    std::lock_guard<std::mutex> guard(Script().lock);
    Script().handler = std::move(handler);
}

// Returns a copy made under the lock, so the caller can read it while more boxes are recorded.
std::vector<CRecordedMessageBox> CHeadlessDriver::MessageBoxes() {
    std::lock_guard<std::mutex> guard(Script().lock);
    return Script().boxes;
}

std::vector<std::wstring> CHeadlessDriver::ShellOpens() {
    std::lock_guard<std::mutex> guard(Script().lock);
    return Script().opens;
}

void CHeadlessDriver::AnswerNextMenu(UINT commandId) {
    std::lock_guard<std::mutex> guard(Script().lock);
    Script().menuAnswers.push_back(commandId);
}

std::vector<CRecordedMenu> CHeadlessDriver::Menus() {
    std::lock_guard<std::mutex> guard(Script().lock);
    return Script().menus;
}

// An empty record stands for no menu yet, since back() on an empty vector is undefined.
CRecordedMenu CHeadlessDriver::LastMenu() {
    std::lock_guard<std::mutex> guard(Script().lock);
    return Script().menus.empty() ? CRecordedMenu{} : Script().menus.back();
}
