#pragma once

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

#include "platform/com.h"

namespace qzdom {

/// The elements that the host took out of the tab order, with the index of each to give back. A tree keeps them at its
/// root, since a refresh makes new nodes for the elements and reads the index that the host set as the page's own.
class TabOrderRequests {
public:
    TabOrderRequests() = default;
    TabOrderRequests(const TabOrderRequests&) = delete;
    TabOrderRequests& operator=(const TabOrderRequests&) = delete;
    ~TabOrderRequests() { held_ -= requests_.size(); }

    /// Whether any tree of the process holds a request. Until one does, a node that is made need not look for its root.
    static bool AnyHeld() noexcept { return held_.load(std::memory_order_relaxed) != 0; }

    void Remember(IUnknown* element, int32_t ownIndex) {
        Forget(element);
        requests_.push_back({QueryAs<IUnknown>(element), ownIndex});
        ++held_;
    }

    void Forget(IUnknown* element) noexcept {
        const void* const identity = IdentityOf(element);
        held_ -= std::erase_if(requests_, [&](const Request& request) { return request.identity.Get() == identity; });
    }

    std::optional<int32_t> OwnIndexOf(IUnknown* element) const noexcept {
        if (requests_.empty()) {
            return std::nullopt;
        }
        const void* const identity = IdentityOf(element);
        const auto found =
            std::ranges::find_if(requests_, [&](const Request& request) { return request.identity.Get() == identity; });
        return found == requests_.end() ? std::nullopt : std::optional(found->ownIndex);
    }

private:
    struct Request {
        ComPtr<IUnknown> identity;  ///< Held, so that no other element takes its address.
        int32_t ownIndex;
    };

    std::vector<Request> requests_;
    static inline std::atomic<size_t> held_{0};
};

}  // namespace qzdom
