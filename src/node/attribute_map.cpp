#include "node/attribute_map.h"

#include <algorithm>
#include <stdexcept>

namespace qzdom {
namespace {

bool NameBefore(const NameAndValue& left, const NameAndValue& right) noexcept {
    return left.name < right.name;
}

}  // namespace

CQZAttributeMap::CQZAttributeMap(std::initializer_list<NameAndValue> entries) : entries_(entries) {
    Normalize();
}

CQZAttributeMap::iterator CQZAttributeMap::LowerBound(std::wstring_view name) noexcept {
    return std::ranges::lower_bound(entries_, name, std::less<>(), &NameAndValue::name);
}

CQZAttributeMap::const_iterator CQZAttributeMap::find(std::wstring_view name) const noexcept {
    const auto entry = std::ranges::lower_bound(entries_, name, std::less<>(), &NameAndValue::name);
    return entry != entries_.end() && entry->name == name ? entry : entries_.end();
}

const std::wstring& CQZAttributeMap::at(std::wstring_view name) const {
    const auto entry = find(name);
    if (entry == end()) {
        throw std::out_of_range("no such attribute");
    }
    return entry->value;
}

void CQZAttributeMap::erase(std::wstring_view name) noexcept {
    if (const auto entry = LowerBound(name); entry != entries_.end() && entry->name == name) {
        entries_.erase(entry);
    }
}

void CQZAttributeMap::insert_or_assign(std::wstring name, std::wstring value) {
    const auto entry = LowerBound(name);
    if (entry != entries_.end() && entry->name == name) {
        entry->value = std::move(value);
    } else {
        entries_.insert(entry, NameAndValue{std::move(name), std::move(value)});
    }
}

std::wstring& CQZAttributeMap::operator[](std::wstring_view name) {
    auto entry = LowerBound(name);
    if (entry == entries_.end() || entry->name != name) {
        entry = entries_.insert(entry, NameAndValue{std::wstring(name), std::wstring()});
    }
    return entry->value;
}

void CQZAttributeMap::Merge(std::vector<NameAndValue> entries) {
    if (entries_.empty()) {
        entries_.swap(entries);
    } else {
        entries_.insert(entries_.end(), std::make_move_iterator(entries.begin()),
                        std::make_move_iterator(entries.end()));
    }
    Normalize();
}

void CQZAttributeMap::Normalize() {
    // An element has a few attributes: sorting them by insertion needs no buffer, and it keeps equal names in the
    // order they came, as a page with very many of them gets from the library's stable sort.
    constexpr size_t kMostSortedByInsertion = 32;
    if (entries_.size() <= kMostSortedByInsertion) {
        for (auto next = entries_.begin(); next != entries_.end(); ++next) {
            for (auto at = next; at != entries_.begin() && NameBefore(*at, *std::prev(at)); --at) {
                std::iter_swap(at, std::prev(at));
            }
        }
    } else {
        std::ranges::stable_sort(entries_, NameBefore);
    }
    // Of each run of one name, the last stays, as the last of several assignments would.
    auto kept = entries_.begin();
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (std::next(entry) != entries_.end() && std::next(entry)->name == entry->name) {
            continue;
        }
        if (kept != entry) {
            *kept = std::move(*entry);
        }
        ++kept;
    }
    entries_.erase(kept, entries_.end());
}

}  // namespace qzdom
