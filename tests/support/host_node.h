#pragma once

#include <array>
#include <utility>
#include <vector>

#include "qzdom/dom_node.h"

namespace qzdom::test {
namespace host_node {

inline std::vector<size_t> calls;

template <size_t Slot>
intptr_t Record() {
    calls.push_back(Slot);
    return E_NOTIMPL;
}

template <size_t... Slots>
constexpr std::array<intptr_t (*)(), sizeof...(Slots)> MakeTable(std::index_sequence<Slots...>) {
    return {&Record<Slots>...};
}

inline constexpr auto kTable = MakeTable(std::make_index_sequence<181>());

}  // namespace host_node

/// An object of a host's own making that answers the node interface: each slot records its call and fails. Only the
/// DLL's own nodes may be put into a tree, so the DLL asks it nothing but QueryInterface (slot 0).
struct HostNode {
    IQZDomNode* AsNode() noexcept { return reinterpret_cast<IQZDomNode*>(this); }
    static std::vector<size_t>& Calls() noexcept { return host_node::calls; }

    const void* table = host_node::kTable.data();
};

}  // namespace qzdom::test
