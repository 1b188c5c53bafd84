// Web notifications: how a browser view tells the form it sits in what the page did. One
// integer code and two arguments, delivered synchronously to every subscribed member function
// in subscription order. The view reads back the flags a handler may set (cancelNavigation)
// once delivery returns, so a notification is also the form's chance to veto a navigation.
//
// wParam and lParam are pointer-sized (WPARAM, LPARAM): lParam carries the view or the title
// text and wParam may carry an address. On 32-bit Windows they are the 32-bit unsigned and
// signed integers the forms have always received.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32.h"

// The complete set of codes; 3 to 6 are not used.
constexpr UINT WN_DOCUMENT_COMPLETE = 0;  // lParam: the view
constexpr UINT WN_NAVIGATE_ERROR = 1;     // lParam: the view; the failed navigation is cancelled
constexpr UINT WN_GET_EXTERNAL = 2;       // wParam: where a handler may store an external object
constexpr UINT WN_BEFORE_NAVIGATE = 7;    // lParam: the view; set cancelNavigation to veto
constexpr UINT WN_NAVIGATE_COMPLETE = 8;  // lParam: the view
constexpr UINT WN_TITLE_CHANGE = 9;  // lParam: the title (const wchar_t*), valid during the call
constexpr UINT WN_NAVIGATE_BLOCKED = 10;  // lParam: the view; the navigation is cancelled
constexpr UINT WN_PAGE_ENDED = 11;        // lParam: the view; its page's process has ended
// wParam: 1 when Tab went past the page's end, 0 when Shift+Tab went past its start.
constexpr UINT WN_FOCUS_LEFT_PAGE = 12;

// The signature every subscribed member function has.
typedef void FCWebNotifyEventHandler(UINT code, WPARAM wParam, LPARAM lParam);

// One subscribed handler.
class ICWebNotifyEventHandler {
public:
    virtual void Invoke(UINT code, WPARAM wParam, LPARAM lParam) = 0;
    virtual ~ICWebNotifyEventHandler() = default;
};

// Binds one object and one of its member functions. Does nothing by itself; the concrete
// handler below calls the member.
template <class Form, class Member, class Interface>
class CEventHandler : public Interface {
public:
    CEventHandler(Form* target, Member member)
        : m_reserved(0), m_target(target), m_member(member) {}
    void Invoke(UINT, WPARAM, LPARAM) override {}

protected:
    uint16_t m_reserved;
    Form* m_target;  // not owned
    Member m_member;
};

template <class Form, class Member>
class CCWebNotifyEventHandler : public CEventHandler<Form, Member, ICWebNotifyEventHandler> {
public:
    using CEventHandler<Form, Member, ICWebNotifyEventHandler>::CEventHandler;
    void Invoke(UINT code, WPARAM wParam, LPARAM lParam) override {
        // Through locals: GCC 12 with -fsanitize=vptr miscompiles the call written directly on
        // the dependent base's members (it checks and then calls through a wrong object).
        Form* target = this->m_target;
        Member member = this->m_member;
        (target->*member)(code, wParam, lParam);
    }
};

// An event source: owns its handlers, in subscription order, until it is destroyed. There is
// no unsubscribe.
template <template <class, class> class Handler, class Signature, class Interface>
class CFEvent {
public:
    CFEvent() = default;
    CFEvent(const CFEvent&) = delete;
    CFEvent& operator=(const CFEvent&) = delete;
    virtual ~CFEvent() {
        for (Interface* handler : m_handlers) delete handler;
    }

    template <class Form>
    Interface* Subscribe(Form* form, Signature Form::*member) {
        Interface* handler = new Handler<Form, Signature Form::*>(form, member);
        m_handlers.push_back(handler);
        return handler;
    }

    void Fire(UINT code, WPARAM wParam, LPARAM lParam) {
        // By index and up to the count at the start: a handler that subscribes during delivery
        // (which it must not do) cannot invalidate the walk.
        const size_t count = m_handlers.size();
        for (size_t i = 0; i < count; ++i) {
            if (m_handlers[i] != nullptr) m_handlers[i]->Invoke(code, wParam, lParam);
        }
    }

private:
    std::vector<Interface*> m_handlers;
};

// The source every browser view holds.
class CWebNotify
    : public CFEvent<CCWebNotifyEventHandler, FCWebNotifyEventHandler, ICWebNotifyEventHandler> {
public:
    ~CWebNotify() override = default;
};
