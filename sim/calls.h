#pragma once

// What the simulated browser counts, and how a test makes it fail. All of it is process-wide and for one thread.

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qzdom::sim {

/// The objects of the browser to which someone holds a reference. The browser holds none itself, so this is 0 once the
/// caller has released everything, even while the page is open.
size_t LiveObjectCount();
/// The live objects by class, such as "2 HtmlElement, 1 MarkupPointer".
std::string DescribeLiveObjects();
/// The advised sinks, change logs and dirty-range registrations.
size_t ConnectionCount();

/// The COM calls made so far: every method but AddRef, Release and QueryInterface for IUnknown, which cannot fail.
size_t CallCount();

/// Makes the n-th call from now fail, counting from 1. It has no effect and its result is cleared, except that a call
/// which ends a registration (Unadvise, UnRegisterForDirtyRange, RemoveSegment) still ends it.
void FailNthCall(size_t n, HRESULT result = E_FAIL);
/// Whether the call that FailNthCall chose has come yet.
bool NthCallFailed();

/// Gives every call of a method this result and no effect; S_FALSE is allowed. A method is named after the interface
/// that declares it: "IHTMLElement::get_tagName", "IMarkupPointer::Right", "IUnknown::QueryInterface".
void FailMethod(std::string_view method, HRESULT result = E_FAIL);

/// From now on no object answers QueryInterface or QueryService for this interface.
void WithholdInterface(REFIID iid);

/// Tells the name of each method before it runs. The observer may call back, which is not observed.
void ObserveCalls(std::function<void(std::string_view method)> observer);

/// Undoes FailNthCall, FailMethod, WithholdInterface and ObserveCalls.
void ResetCalls();

/// Runs the action with its first call failing, then its second and so on, until it needs no more.
template <typename Action>
void WithEachCallFailing(Action action) {
    for (size_t n = 1;; ++n) {
        FailNthCall(n);
        action();
        if (!NthCallFailed()) {
            FailNthCall(0);
            return;
        }
    }
}

}  // namespace qzdom::sim
