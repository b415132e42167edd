#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "dom/attributes.h"

namespace qzdom {

/// A node's copy of its element's attributes: one per name, in the order of their names, as an ordered map would keep
/// them, but in one block, so that an element's attributes cost one allocation and not one for each.
class CQZAttributeMap {
public:
    using value_type = NameAndValue;
    using iterator = std::vector<NameAndValue>::iterator;
    using const_iterator = std::vector<NameAndValue>::const_iterator;

    CQZAttributeMap() = default;
    CQZAttributeMap(std::initializer_list<NameAndValue> entries);

    const_iterator begin() const noexcept { return entries_.begin(); }
    const_iterator end() const noexcept { return entries_.end(); }
    size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    const NameAndValue& operator[](size_t index) const noexcept { return entries_[index]; }
    void clear() noexcept { entries_.clear(); }

    const_iterator find(std::wstring_view name) const noexcept;
    /// The value of that name; throws std::out_of_range when there is none.
    const std::wstring& at(std::wstring_view name) const;
    void erase(std::wstring_view name) noexcept;
    void insert_or_assign(std::wstring name, std::wstring value);
    /// The value of that name, made empty first when there was none.
    std::wstring& operator[](std::wstring_view name);

    /// Stores each entry in turn, as insert_or_assign would, so that a later one of a name wins over an earlier. Takes
    /// the block of the entries in place of its own when it holds nothing yet.
    void Merge(std::vector<NameAndValue> entries);

    bool operator==(const CQZAttributeMap&) const = default;

private:
    iterator LowerBound(std::wstring_view name) noexcept;
    /// Puts the entries in the order of their names, keeping the last of each name.
    void Normalize();

    std::vector<NameAndValue> entries_;
};

}  // namespace qzdom
