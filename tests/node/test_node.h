/*
 * Gives tests a node whose protected record they can write directly and whose links to a live page
 * are replaced: Refresh only counts its calls, and GetRelatedNodes hands out a list that the test
 * sets.
 */
#pragma once

#include "node/aria_node.h"

namespace qzdom::test {

/// A node whose record a test fills as a node over content would.
class TestNode : public CQZDomNodeAria {
public:
    explicit TestNode(RoleCode role = RoleCode::Block, std::wstring name = {}) {
        SetRoleAndTag(role, L"T");
        name_ = std::move(name);
    }

    HRESULT QueryInterface(REFIID iid, void** object) noexcept override {
        return CQZDomNode::QueryInterface(iid, object);
    }
    ULONG AddRef() noexcept override { return CQZDomNode::AddRef(); }
    ULONG Release() noexcept override { return CQZDomNode::Release(); }

    void Refresh() noexcept override { ++refreshes; }
    HRESULT GetRelatedNodes(AriaRelationFlags, NodeList& nodes) noexcept override {
        nodes = related;
        return S_OK;
    }

    // The local reference ends on return, so the pointer is good only while the tree, or another
    // reference, keeps the child.
    TestNode* Add(RoleCode role, std::wstring name = {}) {
        const auto child = MakeRef<TestNode>(role, std::move(name));
        AdoptChild(child);
        return child;
    }

    using CQZDomNode::bounds_;
    using CQZDomNode::language_;
    using CQZDomNode::msaaRole_;
    using CQZDomNode::msaaState_;
    using CQZDomNode::value_;
    using CQZDomNode::window_;

    int refreshes = 0;
    NodeList related;
};

// The text goes into the third argument; the tag stays empty.
inline IQZDomNode* AddText(IQZDomNode* parent, const std::wstring& text) {
    return parent->AppendNewChild(RoleCode::Text, L"", text);
}

}  // namespace qzdom::test
