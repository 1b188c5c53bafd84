// Engine events as a test sees them: every call recorded in order, with the answers to give.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "browser/browser_engine.h"

// The recorder fills this by position, so the order of the fields matters. Fields left out of the
// braces keep their defaults; to reach status, the hasUrl before it has to be given as well.
struct RecordedEvent {
    enum Kind {
        BeforeNavigate,
        NewWindow,
        NavigateComplete,
        DocumentComplete,
        NavigateError,
        TitleChange
    };
    Kind kind;
    BrowserFrameId frame = nullptr;
    std::wstring text;  // URL or title
    bool hasUrl = false;
    HRESULT status = S_OK;
};

// The cancel answers are standing settings: each applies to every later event of its type until
// the test changes it.
class CRecordingEvents final : public IBrowserEngineEvents {
public:
    std::vector<RecordedEvent> events;
    bool cancelBeforeNavigate = false;
    bool cancelNewWindow = false;
    bool cancelNavigateError = false;
    // The user-gesture flag of each new-window request, in order.
    std::vector<bool> newWindowGestures;
    // Runs inside every event, after it is recorded (a handler that re-enters or tears down).
    std::function<void(const RecordedEvent&)> during;

    void OnBeforeNavigate(BrowserFrameId frame, const std::wstring& url, bool,
                          bool* cancel) override {
        // Recording comes first, so a during handler can still change the answer that is written
        // to cancel afterwards.
        Record({RecordedEvent::BeforeNavigate, frame, url});
        *cancel = cancelBeforeNavigate;
    }
    void OnNewWindow(const std::wstring& url, bool hasUrl, bool userGesture,
                     bool* cancel) override {
        Record({RecordedEvent::NewWindow, nullptr, url, hasUrl});
        // Appended after Record, so a during handler sees the new-window event before its gesture
        // flag is in the list.
        newWindowGestures.push_back(userGesture);
        *cancel = cancelNewWindow;
    }
    void OnNavigateComplete(BrowserFrameId frame, const std::wstring& url) override {
        Record({RecordedEvent::NavigateComplete, frame, url});
    }
    void OnDocumentComplete(BrowserFrameId frame, const std::wstring& url) override {
        Record({RecordedEvent::DocumentComplete, frame, url});
    }
    void OnNavigateError(BrowserFrameId frame, const std::wstring& url, HRESULT status,
                         bool* cancel) override {
        Record({RecordedEvent::NavigateError, frame, url, false, status});
        *cancel = cancelNavigateError;
    }
    void OnTitleChange(const std::wstring& title) override {
        Record({RecordedEvent::TitleChange, nullptr, title});
    }
    void OnPageProcessEnded() override {}

    size_t Count(RecordedEvent::Kind kind) const {
        size_t n = 0;
        for (const RecordedEvent& e : events) n += e.kind == kind;
        return n;
    }

private:
    void Record(const RecordedEvent& e) {
        events.push_back(e);
        // The handler gets the caller's event, not the element in the vector, so it may clear or
        // extend events without invalidating its argument.
        if (during) during(e);
    }
};
