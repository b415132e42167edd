#pragma once

#include <optional>
#include <string>
#include <vector>

#include "msaa_uia/msaa_roles.h"
#include "node/node.h"

namespace qzdom {

/// A node over an Active Accessibility object, for content that is not an HTML element. The object may be null.
/// The constructors and the class's own three operations, which no host calls, throw std::bad_alloc.
class CQZDomNodeMSAA final : public CQZDomNode {
public:
    /// A root reads its object before it has a factory, so the factory's options reach it only when it is refreshed.
    CQZDomNodeMSAA(IAccessible* accessible, HWND window, int32_t objectId, int32_t childId,
                   IQZDomNode* parent = nullptr);

    // Acting and the tree: msaa_node.cpp

    HRESULT BuildChildren() noexcept override;
    IQZDomNode* Clone() noexcept override;
    NodeSourceKind GetNodeSourceKind() noexcept override { return NodeSourceKind::Msaa; }
    HRESULT GetControlState(ControlState* state) noexcept override;
    HRESULT GetValue(std::wstring& value) noexcept override;
    HRESULT GetBoundingRect(RECT* rect) noexcept override;
    HRESULT DoDefaultAction() noexcept override;
    BOOL IsFocused() noexcept override;
    HRESULT SetFocus() noexcept override;
    void Refresh() noexcept override;

    // Reading the object: msaa_node_reading.cpp

    /// A node that has an object already keeps it, and reads it again. What cannot be read stays as it was.
    virtual void InitFromAccessible(IAccessible* accessible, int32_t objectId, int32_t childId);
    virtual void ComputeText(uint32_t state);
    virtual RoleCode RoleFromMsaaRole(uint32_t role, std::wstring_view roleString, uint32_t state);

private:
    using StringGetter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);

    MsaaKind Kind(uint32_t state = 0) const noexcept { return {msaaRole_, Rare().ariaRole, state}; }
    Variant ChildId() const noexcept { return Variant::FromI4(childId_); }
    bool HasOption(FactoryOption option) const noexcept { return factory_ && HasAny(factory_->GetOptions(), option); }

    bool HasBuiltChildren() const noexcept;
    bool MayHaveChildren() noexcept;
    std::vector<ComPtr<CQZDomNodeMSAA>> CreateChildren();
    void ApplyLabelRules(CQZDomNodeMSAA* previous, CQZDomNodeMSAA& child, size_t index) noexcept;

    void TakeObject(IAccessible* accessible, int32_t objectId, int32_t childId) noexcept;
    bool ReadInto(std::wstring& field, StringGetter getter) const;
    void ReadStrings();
    bool ReadRole();
    std::optional<uint32_t> ReadState() const noexcept;
    /// Brings the stored states up to date; false when the object does not tell.
    bool UpdateState() noexcept;
    std::optional<RECT> ReadLocation() const noexcept;
    void ComputeTag();
    void ComputeFlags(uint32_t state) noexcept;
    void ComputeFieldText(const MsaaKind& kind);
    void HideIfPartOfComboBox() noexcept;
    void DescribeAsImage();
};

}  // namespace qzdom
