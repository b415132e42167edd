#pragma once

// The published identifiers of UI Automation.

#include <cstdint>
#include <string_view>

#include "platform/uia_text_pattern.h"
#include "qzdom/role_code.h"

namespace qzdom {

/// Reads the usual text of a GUID: upper case, with hyphens and without braces.
consteval GUID ParseGuid(std::string_view text) {
    const auto digits = [text](size_t start, size_t count) {
        uint32_t number = 0;
        for (const char digit : text.substr(start, count)) {
            number = number * 16 + static_cast<uint32_t>(digit <= '9' ? digit - '0' : digit - 'A' + 10);
        }
        return number;
    };
    const auto byte = [digits](size_t start) { return static_cast<uint8_t>(digits(start, 2)); };
    return {digits(0, 8),
            static_cast<uint16_t>(digits(9, 4)),
            static_cast<uint16_t>(digits(14, 4)),
            {byte(19), byte(21), byte(24), byte(26), byte(28), byte(30), byte(32), byte(34)}};
}

struct UiaIdentifierRecord {
    UiaIdentifierType type;
    std::wstring_view name;
    GUID guid;
};

/// A control type, with the roles that correspond to it.
struct UiaControlTypeRecord : UiaIdentifierRecord {
    RoleCode role;
    LONG msaaRole;
};

namespace uia_records {

inline constexpr LONG kNoMsaaRole = -10;

consteval UiaIdentifierRecord Property(std::wstring_view name, std::string_view guid) {
    return {UiaIdentifierType::Property, name, ParseGuid(guid)};
}

consteval UiaIdentifierRecord Pattern(std::wstring_view name, std::string_view guid) {
    return {UiaIdentifierType::Pattern, name, ParseGuid(guid)};
}

consteval UiaIdentifierRecord Event(std::wstring_view name, std::string_view guid) {
    return {UiaIdentifierType::Event, name, ParseGuid(guid)};
}

consteval UiaIdentifierRecord TextAttribute(std::wstring_view name, std::string_view guid) {
    return {UiaIdentifierType::TextAttribute, name, ParseGuid(guid)};
}

consteval UiaControlTypeRecord ControlType(std::wstring_view name, std::string_view guid, RoleCode role,
                                           LONG msaaRole) {
    return {{UiaIdentifierType::ControlType, name, ParseGuid(guid)}, role, msaaRole};
}

inline constexpr UiaIdentifierRecord kUiaIdentifierRecords[] = {
    Property(L"RuntimeIdProperty", "A39EEBFA-7FBA-4C89-B4D4-B99E2DE7D160"),
    Property(L"BoundingRectangleProperty", "7BBFE8B2-3BFC-48DD-B729-C794B846E9A1"),
    Property(L"ProcessIdProperty", "40499998-9C31-4245-A403-87320E59EAF6"),
    Property(L"ControlTypeProperty", "CA774FEA-28AC-4BC2-94CA-ACEC6D6C10A3"),
    Property(L"LocalizedControlTypeProperty", "8763404F-A1BD-452A-89C4-3F01D3833806"),
    Property(L"NameProperty", "C3A6921B-4A99-44F1-BCA6-61187052C431"),
    Property(L"AcceleratorKeyProperty", "514865DF-2557-4CB9-AEED-6CED084CE52C"),
    Property(L"AccessKeyProperty", "06827B12-A7F9-4A15-917C-FFA5AD3EB0A7"),
    Property(L"HasKeyboardFocusProperty", "CF8AFD39-3F46-4800-9656-B2BF12529905"),
    Property(L"IsKeyboardFocusableProperty", "F7B8552A-0859-4B37-B9CB-51E72092F29F"),
    Property(L"IsEnabledProperty", "2109427F-DA60-4FED-BF1B-264BDCE6EB3A"),
    Property(L"AutomationIdProperty", "C82C0500-B60E-4310-A267-303C531F8EE5"),
    Property(L"ClassNameProperty", "157B7215-894F-4B65-84E2-AAC0DA08B16B"),
    Property(L"HelpTextProperty", "08555685-0977-45C7-A7A6-ABAF5684121A"),
    Property(L"ClickablePointProperty", "0196903B-B203-4818-A9F3-F08E675F2341"),
    Property(L"CultureProperty", "E2D74F27-3D79-4DC2-B88B-3044963A8AFB"),
    Property(L"IsControlElementProperty", "95F35085-ABCC-4AFD-A5F4-DBB46C230FDB"),
    Property(L"IsContentElementProperty", "4BDA64A8-F5D8-480B-8155-EF2E89ADB672"),
    Property(L"LabeledByProperty", "E5B8924B-FC8A-4A35-8031-CF78AC43E55E"),
    Property(L"IsPasswordProperty", "E8482EB1-687C-497B-BEBC-03BE53EC1454"),
    Property(L"NewNativeWindowHandleProperty", "5196B33B-380A-4982-95E1-91F3EF60E024"),
    Property(L"ItemTypeProperty", "CDDA434D-6222-413B-A68A-325DD1D40F39"),
    Property(L"IsOffscreenProperty", "03C3D160-DB79-42DB-A2EF-1C231EEDE507"),
    Property(L"OrientationProperty", "A01EEE62-3884-4415-887E-678EC21E39BA"),
    Property(L"FrameworkIdProperty", "DBFD9900-7E1A-4F58-B61B-7063120F773B"),
    Property(L"IsRequiredForFormProperty", "4F5F43CF-59FB-4BDE-A270-602E5E1141E9"),
    Property(L"ItemStatusProperty", "51DE0321-3973-43E7-8913-0B08E813C37F"),
    Property(L"ItemCountProperty", "ABBF5C45-5CCC-47B7-BB4E-87CB87BBD162"),
    Property(L"SelectedItemCountProperty", "8FE316D2-0E52-460A-9C1E-48F273D470A3"),
    Property(L"ItemIndexProperty", "92A053DA-2969-4021-BF27-514CFC2E4A69"),
    Property(L"IsDockPatternAvailableProperty", "2600A4C4-2FF8-4C96-AE31-8FE619A13C6C"),
    Property(L"IsExpandCollapsePatternAvailableProperty", "929D3806-5287-4725-AA16-222AFC63D595"),
    Property(L"IsGridItemPatternAvailableProperty", "5A43E524-F9A2-4B12-84C8-B48A3EFEDD34"),
    Property(L"IsGridPatternAvailableProperty", "5622C26C-F0EF-4F3B-97CB-714C0868588B"),
    Property(L"IsInvokePatternAvailableProperty", "4E725738-8364-4679-AA6C-F3F41931F750"),
    Property(L"IsMultipleViewPatternAvailableProperty", "FF0A31EB-8E25-469D-8D6E-E771A27C1B90"),
    Property(L"IsRangeValuePatternAvailableProperty", "FDA4244A-EB4D-43FF-B5AD-ED36D373EC4C"),
    Property(L"IsScrollPatternAvailableProperty", "3EBB7B4A-828A-4B57-9D22-2FEA1632ED0D"),
    Property(L"IsScrollItemPatternAvailableProperty", "1CAD1A05-0927-4B76-97E1-0FCDB209B98A"),
    Property(L"IsSelectionItemPatternAvailableProperty", "8BECD62D-0BC3-4109-BEE2-8E6715290E68"),
    Property(L"IsSelectionPatternAvailableProperty", "F588ACBE-C769-4838-9A60-2686DC1188C4"),
    Property(L"IsTablePatternAvailableProperty", "CB83575F-45C2-4048-9C76-159715A139DF"),
    Property(L"IsTableItemPatternAvailableProperty", "EB36B40D-8EA4-489B-A013-E60D5951FE34"),
    Property(L"IsTextPatternAvailableProperty", "FBE2D69D-AFF6-4A45-82E2-FC92A82F5917"),
    Property(L"IsTogglePatternAvailableProperty", "78686D53-FCD0-4B83-9B78-5832CE63BB5B"),
    Property(L"IsTransformPatternAvailableProperty", "A7F78804-D68B-4077-A5C6-7A5EA1AC31C5"),
    Property(L"IsValuePatternAvailableProperty", "0B5020A7-2119-473B-BE37-5CEB98BBFB22"),
    Property(L"IsWindowPatternAvailableProperty", "E7A57BB1-5888-4155-98DC-B422FD57F2BC"),
    Property(L"Value_ValueProperty", "E95F5E64-269F-4A85-BA99-4092C3EA2986"),
    Property(L"Value_IsReadOnlyProperty", "EB090F30-E24C-4799-A705-0D247BC037F8"),
    Property(L"RangeValue_ValueProperty", "131F5D98-C50C-489D-ABE5-AE220898C5F7"),
    Property(L"RangeValue_IsReadOnlyProperty", "25FA1055-DEBF-4373-A79E-1F1A1908D3C4"),
    Property(L"RangeValue_MinimumProperty", "78CBD3B2-684D-4860-AF93-D1F95CB022FD"),
    Property(L"RangeValue_MaximumProperty", "19319914-F979-4B35-A1A6-D37E05433473"),
    Property(L"RangeValue_LargeChangeProperty", "A1F96325-3A3D-4B44-8E1F-4A46D9844019"),
    Property(L"RangeValue_SmallChangeProperty", "81C2C457-3941-4107-9975-139760F7C072"),
    Property(L"Scroll_HorizontalScrollPercentProperty", "C7C13C0E-EB21-47FF-ACC4-B5A3350F5191"),
    Property(L"Scroll_HorizontalViewSizeProperty", "70C2E5D4-FCB0-4713-A9AA-AF92FF79E4CD"),
    Property(L"Scroll_VerticalScrollPercentProperty", "6C8D7099-B2A8-4948-BFF7-3CF9058BFEFB"),
    Property(L"Scroll_VerticalViewSizeProperty", "DE6A2E22-D8C7-40C5-83BA-E5F681D53108"),
    Property(L"Scroll_HorizontallyScrollableProperty", "8B925147-28CD-49AE-BD63-F44118D2E719"),
    Property(L"Scroll_VerticallyScrollableProperty", "89164798-0068-4315-B89A-1E7CFBBC3DFC"),
    Property(L"Selection_SelectionProperty", "AA6DC2A2-0E2B-4D38-96D5-34E470B81853"),
    Property(L"Selection_CanSelectMultipleProperty", "49D73DA5-C883-4500-883D-8FCF8DAF6CBE"),
    Property(L"Selection_IsSelectionRequiredProperty", "B1AE4422-63FE-44E7-A5A5-A738C829B19A"),
    Property(L"Grid_RowCountProperty", "2A9505BF-C2EB-4FB6-B356-8245AE53703E"),
    Property(L"Grid_ColumnCountProperty", "FE96F375-44AA-4536-AC7A-2A75D71A3EFC"),
    Property(L"GridItem_RowProperty", "6223972A-C945-4563-9329-FDC974AF2553"),
    Property(L"GridItem_ColumnProperty", "C774C15C-62C0-4519-8BDC-47BE573C8AD5"),
    Property(L"GridItem_RowSpanProperty", "4582291C-466B-4E93-8E83-3D1715EC0C5E"),
    Property(L"GridItem_ColumnSpanProperty", "583EA3F5-86D0-4B08-A6EC-2C5463FFC109"),
    Property(L"GridItem_ParentProperty", "9D912252-B97F-4ECC-8510-EA0E33427C72"),
    Property(L"Dock_DockPositionProperty", "6D67F02E-C0B0-4B10-B5B9-18D6ECF98760"),
    Property(L"ExpandCollapse_ExpandCollapseStateProperty", "275A4C48-85A7-4F69-ABA0-AF157610002B"),
    Property(L"MultipleView_CurrentViewProperty", "7A81A67A-B94F-4875-918B-65C8D2F998E5"),
    Property(L"MultipleView_SupportedViewsProperty", "8D5DB9FD-CE3C-4AE7-B788-400A3C645547"),
    Property(L"Window_CanMaximizeProperty", "64FFF53F-635D-41C1-950C-CB5ADFBE28E3"),
    Property(L"Window_CanMinimizeProperty", "B73B4625-5988-4B97-B4C2-A6FE6E78C8C6"),
    Property(L"Window_WindowVisualStateProperty", "4AB7905F-E860-453E-A30A-F6431E5DAAD5"),
    Property(L"Window_WindowInteractionStateProperty", "4FED26A4-0455-4FA2-B21C-C4DA2DB1FF9C"),
    Property(L"Window_IsModalProperty", "FF4E6892-37B9-4FCA-8532-FFE674ECFEED"),
    Property(L"Window_IsTopmostProperty", "EF7D85D3-0937-4962-9241-B62345F24041"),
    Property(L"SelectionItem_IsSelectedProperty", "F122835F-CD5F-43DF-B79D-4B849E9E6020"),
    Property(L"SelectionItem_SelectionContainerProperty", "A4365B6E-9C1E-4B63-8B53-C2421DD1E8FB"),
    Property(L"Table_RowHeadersProperty", "D9E35B87-6EB8-4562-AAC6-A8A9075236A8"),
    Property(L"Table_ColumnHeadersProperty", "AFF1D72B-968D-42B1-B459-150B299DA664"),
    Property(L"Table_RowOrColumnMajorProperty", "83BE75C3-29FE-4A30-85E1-2A6277FD106E"),
    Property(L"TableItem_RowHeaderItemsProperty", "B3F853A0-0574-4CD8-BCD7-ED5923572D97"),
    Property(L"TableItem_ColumnHeaderItemsProperty", "967A56A3-74B6-431E-8DE6-99C411031C58"),
    Property(L"Toggle_ToggleStateProperty", "B23CDC52-22C2-4C6C-9DED-F5C422479EDE"),
    Property(L"Transform_CanMoveProperty", "1B75824D-208B-4FDF-BCCD-F1F4E5741F4F"),
    Property(L"Transform_CanResizeProperty", "BB98DCA5-4C1A-41D4-A4F6-EBC128644180"),
    Property(L"Transform_CanRotateProperty", "10079B48-3849-476F-AC96-44A95C8440D9"),
    Pattern(L"InvokePattern", "D976C2FC-66EA-4A6E-B28F-C24C7546AD37"),
    Pattern(L"SelectionPattern", "66E3B7E8-D821-4D25-8761-435D2C8B253F"),
    Pattern(L"ValuePattern", "17FAAD9E-C877-475B-B933-77332779B637"),
    Pattern(L"RangeValuePattern", "18B00D87-B1C9-476A-BFBD-5F0BDB926F63"),
    Pattern(L"ScrollPattern", "895FA4B4-759D-4C50-8E15-03460672003C"),
    Pattern(L"ExpandCollapsePattern", "AE05EFA2-F9D1-428A-834C-53A5C52F9B8B"),
    Pattern(L"GridPattern", "260A2CCB-93A8-4E44-A4C1-3DF397F2B02B"),
    Pattern(L"GridItemPattern", "F2D5C877-A462-4957-A2A5-2C96B303BC63"),
    Pattern(L"MultipleViewPattern", "547A6AE4-113F-47C4-850F-DB4DFA466B1D"),
    Pattern(L"WindowPattern", "27901735-C760-4994-AD11-5919E606B110"),
    Pattern(L"SelectionItemPattern", "9BC64EEB-87C7-4B28-94BB-4D9FA437B6EF"),
    Pattern(L"DockPattern", "9CBAA846-83C8-428D-827F-7E6063FE0620"),
    Pattern(L"TablePattern", "C415218E-A028-461E-AA92-8F925CF79351"),
    Pattern(L"TableItemPattern", "DF1343BD-1888-4A29-A50C-B92E6DE37F6F"),
    Pattern(L"TextPattern", "8615F05D-7DE5-44FD-A679-2CA4B46033A8"),
    Pattern(L"TogglePattern", "0B419760-E2F4-43FF-8C5F-9457C82B56E9"),
    Pattern(L"TransformPattern", "24B46FDB-587E-49F1-9C4A-D8E98B664B7B"),
    Pattern(L"ScrollItemPattern", "4591D005-A803-4D5C-B4D5-8D2800F906A7"),
    Event(L"ToolTipOpenedEvent", "3F4B97FF-2EDC-451D-BCA4-95A3188D5B03"),
    Event(L"ToolTipClosedEvent", "276D71EF-24A9-49B6-8E97-DA98B401BBCD"),
    Event(L"StructureChangedEvent", "59977961-3EDD-4B11-B13B-676B2A2A6CA9"),
    Event(L"MenuOpenedEvent", "EBE2E945-66CA-4ED1-9FF8-2AD7DF0A1B08"),
    Event(L"AutomationPropertyChangedEvent", "2527FBA1-8D7A-4630-A4CC-E66315942F52"),
    Event(L"AutomationFocusChangedEvent", "B68A1F17-F60D-41A7-A3CC-B05292155FE0"),
    Event(L"AsyncContentLoadedEvent", "5FDEE11C-D2FA-4FB9-904E-5CBEE894D5EF"),
    Event(L"MenuClosedEvent", "3CF1266E-1582-4041-ACD7-88A35A965297"),
    Event(L"LayoutInvalidatedEvent", "ED7D6544-A6BD-4595-9BAE-3D28946CC715"),
    Event(L"Invoke_InvokedEvent", "DFD699F0-C915-49DD-B422-DDE785C3D24B"),
    Event(L"SelectionItem_ElementAddedToSelectionEvent", "3C822DD1-C407-4DBA-91DD-79D4AED0AEC6"),
    Event(L"SelectionItem_ElementRemovedFromSelectionEvent", "097FA8A9-7079-41AF-8B9C-0934D8305E5C"),
    Event(L"SelectionItem_ElementSelectedEvent", "B9C7DBFB-4EBE-4532-AAF4-008CF647233C"),
    Event(L"Selection_InvalidatedEvent", "CAC14904-16B4-4B53-8E47-4CB1DF267BB7"),
    Event(L"Text_TextSelectionChangedEvent", "918EDAA1-71B3-49AE-9741-79BEB8D358F3"),
    Event(L"Text_TextChangedEvent", "4A342082-F483-48C4-AC11-A84B435E2A84"),
    Event(L"Window_WindowOpenedEvent", "D3E81D06-DE45-4F2F-9633-DE9E02FB65AF"),
    Event(L"Window_WindowClosedEvent", "EDF141F8-FA67-4E22-BBF7-944E05735EE2"),
    TextAttribute(L"AnimationStyleTextAttribute", "628209F0-7C9A-4D57-BE64-1F1836571FF5"),
    TextAttribute(L"BackgroundColorTextAttribute", "FDC49A07-583D-4F17-AD27-77FC832A3C0B"),
    TextAttribute(L"BulletStyleTextAttribute", "C1097C90-D5C4-4237-9781-3BEC8BA54E48"),
    TextAttribute(L"CapStyleTextAttribute", "FB059C50-92CC-49A5-BA8F-0AA872BBA2F3"),
    TextAttribute(L"CultureTextAttribute", "C2025AF9-A42D-4CED-A1FB-C6746315222E"),
    TextAttribute(L"FontNameTextAttribute", "64E63BA8-F2E5-476E-A477-1734FEAAF726"),
    TextAttribute(L"FontSizeTextAttribute", "DC5EEEFF-0506-4673-93F2-377E4A8E01F1"),
    TextAttribute(L"FontWeightTextAttribute", "6FC02359-B316-4F5F-B401-F1CE55741853"),
    TextAttribute(L"ForegroundColorTextAttribute", "72D1C95D-5E60-471A-96B1-6C1B3B77A436"),
    TextAttribute(L"HorizontalTextAlignmentTextAttribute", "04EA6161-FBA3-477A-952A-BB326D026A5B"),
    TextAttribute(L"IndentationFirstLineTextAttribute", "206F9AD5-C1D3-424A-8182-6DA9A7F3D632"),
    TextAttribute(L"IndentationLeadingTextAttribute", "5CF66BAC-2D45-4A4B-B6C9-F7221D2815B0"),
    TextAttribute(L"IndentationTrailingTextAttribute", "97FF6C0F-1CE4-408A-B67B-94D83EB69BF2"),
    TextAttribute(L"IsHiddenTextAttribute", "360182FB-BDD7-47F6-AB69-19E33F8A3344"),
    TextAttribute(L"IsItalicTextAttribute", "FCE12A56-1336-4A34-9663-1BAB47239320"),
    TextAttribute(L"IsReadOnlyTextAttribute", "A738156B-CA3E-495E-9514-833C440FEB11"),
    TextAttribute(L"IsSubscriptTextAttribute", "F0EAD858-8F53-413C-873F-1A7D7F5E0DE4"),
    TextAttribute(L"IsSuperscriptTextAttribute", "DA706EE4-B3AA-4645-A41F-CD25157DEA76"),
    TextAttribute(L"MarginBottomTextAttribute", "7EE593C4-72B4-4CAC-9271-3ED24B0E4D42"),
    TextAttribute(L"MarginLeadingTextAttribute", "9E9242D0-5ED0-4900-8E8A-EECC03835AFC"),
    TextAttribute(L"MarginTopTextAttribute", "683D936F-C9B9-4A9A-B3D9-D20D33311E2A"),
    TextAttribute(L"MarginTrailingTextAttribute", "AF522F98-999D-40AF-A5B2-0169D0342002"),
    TextAttribute(L"OutlineStylesTextAttribute", "5B675B27-DB89-46FE-970C-614D523BB97D"),
    TextAttribute(L"OverlineColorTextAttribute", "83AB383A-FD43-40DA-AB3E-ECF8165CBB6D"),
    TextAttribute(L"OverlineStyleTextAttribute", "0A234D66-617E-427F-871D-E1FF1E0C213F"),
    TextAttribute(L"StrikethroughColorTextAttribute", "BFE15A18-8C41-4C5A-9A0B-04AF0E07F487"),
    TextAttribute(L"StrikethroughStyleTextAttribute", "72913EF1-DA00-4F01-899C-AC5A8577A307"),
    TextAttribute(L"TabsTextAttribute", "2E68D00B-92FE-42D8-899A-A784AA4454A1"),
    TextAttribute(L"TextFlowDirectionsTextAttribute", "8BDF8739-F420-423E-AF77-20A5D973A907"),
    TextAttribute(L"UnderlineColorTextAttribute", "BFA12C73-FDE2-4473-BF64-1036D6AA0F45"),
    TextAttribute(L"UnderlineStyleTextAttribute", "5F3B21C0-EDE4-44BD-9C36-3853038CBFEB"),
};

inline constexpr UiaControlTypeRecord kUiaControlTypeRecords[] = {
    ControlType(L"ButtonControlType", "5A78E369-C6A1-4F33-A9D7-79F20D0C788E", RoleCode::Button, ROLE_SYSTEM_PUSHBUTTON),
    ControlType(L"CalendarControlType", "8913EB88-00E5-46BC-8E4E-14A786E165A1", RoleCode::None, kNoMsaaRole),
    ControlType(L"CheckBoxControlType", "FB50F922-A3DB-49C0-8BC3-06DAD55778E2", RoleCode::CheckBox,
                ROLE_SYSTEM_CHECKBUTTON),
    ControlType(L"ComboBoxControlType", "54CB426C-2F33-4FFF-AAA1-AEF60DAC5DEB", RoleCode::ComboBox,
                ROLE_SYSTEM_COMBOBOX),
    ControlType(L"EditControlType", "6504A5C8-2C86-4F87-AE7B-1ABDDC810CF9", RoleCode::Edit, ROLE_SYSTEM_TEXT),
    ControlType(L"HyperlinkControlType", "8A56022C-B00D-4D15-8FF0-5B6B266E5E02", RoleCode::Link, ROLE_SYSTEM_LINK),
    ControlType(L"ImageControlType", "2D3736E4-6B16-4C57-A962-F93260A75243", RoleCode::Image, ROLE_SYSTEM_GRAPHIC),
    ControlType(L"ListItemControlType", "7B3717F2-44D1-4A58-98A8-F12A9B8F78E2", RoleCode::Option, ROLE_SYSTEM_LISTITEM),
    ControlType(L"ListControlType", "9B149EE1-7CCA-4CFC-9AF1-CAC7BDDD3031", RoleCode::ListBox, ROLE_SYSTEM_LIST),
    ControlType(L"MenuControlType", "2E9B1440-0EA8-41FD-B374-C1EA6F503CD1", RoleCode::None, ROLE_SYSTEM_MENUPOPUP),
    ControlType(L"MenuBarControlType", "CC384250-0E7B-4AE8-95AE-A08F261B52EE", RoleCode::MenuBar, ROLE_SYSTEM_MENUBAR),
    ControlType(L"MenuItemControlType", "F45225D3-D0A0-49D8-9834-9A000D2AEDDC", RoleCode::Menu, ROLE_SYSTEM_MENUITEM),
    ControlType(L"ProgressBarControlType", "228C9F86-C36C-47BB-9FB6-A5834BFC53A4", RoleCode::ProgressBar,
                ROLE_SYSTEM_PROGRESSBAR),
    ControlType(L"RadioButtonControlType", "3BDB49DB-FE2C-4483-B3E1-E57F219440C6", RoleCode::RadioButton,
                ROLE_SYSTEM_RADIOBUTTON),
    ControlType(L"ScrollBarControlType", "DAF34B36-5065-4946-B22F-92595FC0751A", RoleCode::ScrollBar,
                ROLE_SYSTEM_SCROLLBAR),
    ControlType(L"SliderControlType", "B033C24B-3B35-4CEA-B609-763682FA660B", RoleCode::Slider, ROLE_SYSTEM_SLIDER),
    ControlType(L"SpinnerControlType", "60CC4B38-3CB1-4161-B442-C6B726C17825", RoleCode::SpinButton,
                ROLE_SYSTEM_SPINBUTTON),
    ControlType(L"StatusBarControlType", "D45E7D1B-5873-475F-95A4-0433E1F1B00A", RoleCode::StatusBar,
                ROLE_SYSTEM_STATUSBAR),
    ControlType(L"TabControlType", "38CD1F2D-337A-4BD2-A5E3-ADB469E30BD3", RoleCode::None, ROLE_SYSTEM_PAGETABLIST),
    ControlType(L"TabItemControlType", "2C6A634F-921B-4E6E-B26E-08FCB0798F4C", RoleCode::TabItem, ROLE_SYSTEM_PAGETAB),
    ControlType(L"TextControlType", "AE9772DC-D331-4F09-BE20-7E6DFAF07B0A", RoleCode::Text, ROLE_SYSTEM_STATICTEXT),
    ControlType(L"ToolBarControlType", "8F06B751-E182-4E98-8893-2284543A7DCE", RoleCode::ToolBar, ROLE_SYSTEM_TOOLBAR),
    ControlType(L"ToolTipControlType", "05DDC6D1-2137-4768-98EA-73F52F7134F3", RoleCode::ToolTip, ROLE_SYSTEM_TOOLTIP),
    ControlType(L"TreeControlType", "7561349C-D241-43F4-9908-B5F091BEE611", RoleCode::Tree, ROLE_SYSTEM_OUTLINE),
    ControlType(L"TreeItemControlType", "62C9FEB9-8FFC-4878-A3A4-96B030315C18", RoleCode::TreeItem,
                ROLE_SYSTEM_OUTLINEITEM),
    ControlType(L"CustomControlType", "F29EA0C3-ADB7-430A-BA90-E52C7313E6ED", RoleCode::None, kNoMsaaRole),
    ControlType(L"GroupControlType", "AD50AA1C-E8C8-4774-AE1B-DD86DF0B3BDC", RoleCode::Group, ROLE_SYSTEM_GROUPING),
    ControlType(L"ThumbControlType", "701CA877-E310-4DD6-B644-797E4FAEA213", RoleCode::None, kNoMsaaRole),
    ControlType(L"DataGridControlType", "84B783AF-D103-4B0A-8415-E73942410F4B", RoleCode::Table, ROLE_SYSTEM_TABLE),
    ControlType(L"DataItemControlType", "A0177842-D94F-42A5-814B-6068ADDC8DA5", RoleCode::Cell, ROLE_SYSTEM_CELL),
    ControlType(L"DocumentControlType", "3CD6BB6F-6F08-4562-B229-E4E2FC7A9EB4", RoleCode::Document,
                ROLE_SYSTEM_DOCUMENT),
    ControlType(L"SplitButtonControlType", "7011F01F-4ACE-4901-B461-920A6F1CA650", RoleCode::SplitButton,
                ROLE_SYSTEM_SPLITBUTTON),
    ControlType(L"WindowControlType", "E13A7242-F462-4F4D-AEC1-53B28D6C3290", RoleCode::TabList, ROLE_SYSTEM_WINDOW),
    ControlType(L"PaneControlType", "5C2B3F5B-9182-42A3-8DEC-8C04C1EE634D", RoleCode::None, ROLE_SYSTEM_PANE),
    ControlType(L"HeaderControlType", "5B90CBCE-78FB-4614-82B6-554D74718E67", RoleCode::Header, 0),
    ControlType(L"HeaderItemControlType", "E6BC12CB-7C8E-49CF-B168-4A93A32BEBB0", RoleCode::ColumnHeader,
                ROLE_SYSTEM_COLUMNHEADER),
    ControlType(L"TableControlType", "773BFA0E-5BC4-4DEB-921B-DE7B3206229E", RoleCode::Table, ROLE_SYSTEM_TABLE),
    ControlType(L"TitleBarControlType", "98AA55BF-3BB0-4B65-836E-2EA30DBC171F", RoleCode::None, ROLE_SYSTEM_TITLEBAR),
    ControlType(L"SeparatorControlType", "8767EBA3-2A63-4AB0-AC8D-AA50E23DE978", RoleCode::Separator,
                ROLE_SYSTEM_SEPARATOR),
};

}  // namespace uia_records

using uia_records::kUiaControlTypeRecords;
using uia_records::kUiaIdentifierRecords;

}  // namespace qzdom
