#!/usr/bin/env python3
"""Writes the simulated browser's generated sources: generate.py PLATFORM_HEADER_FOLDER OUTPUT_FOLDER

For each interface below, Stub<Interface> passes every method through the call gate to a hook that answers E_NOTIMPL:
get_tagName goes to OnGetTagName, Right to OnRight. An object overrides the hooks that do something.
"""
import html.entities
import pathlib
import re
import sys

HEADERS = "oaidl.h oleidl.h ocidl.h servprov.h docobj.h oleacc.h exdisp.h mshtml.h dhtmled.h uiautomationcore.h".split()
OWN_HEADER = pathlib.Path(__file__).parents[1] / "src/platform/uia_text_pattern.h"

INTERFACES = """
    IAccessible IConnectionPoint IConnectionPointContainer IDHTMLEdit IDispatch IDisplayPointer IDisplayServices
    IHTMLAttributeCollection IHTMLAttributeCollection3 IHTMLBodyElement IHTMLButtonElement IHTMLCaret IHTMLChangeLog
    IHTMLComputedStyle IHTMLCurrentStyle IHTMLDOMAttribute IHTMLDOMNode IHTMLDocument2 IHTMLDocument3 IHTMLDocument4
    IHTMLElement IHTMLElement2 IHTMLElement3 IHTMLElement5 IHTMLElementCollection IHTMLEventObj IHTMLEventObj2
    IHTMLFrameBase IHTMLFrameBase2 IHTMLFrameElement2 IHTMLIFrameElement2 IHTMLIFrameElement3 IHTMLImgElement IHTMLInputElement
    IHTMLLIElement IHTMLLinkElement IHTMLMapElement IHTMLMetaElement IHTMLOListElement IHTMLObjectElement
    IHTMLOptionElement IHTMLRect IHTMLRenderStyle IHTMLScreen IHTMLScreen2 IHTMLScreen3 IHTMLSelectElement
    IHTMLSelectionObject IHTMLStyle IHTMLTable IHTMLTableCaption IHTMLTableCell IHTMLTableRow IHTMLTextAreaElement
    IHTMLTextRangeMetrics2 IHTMLTxtRange IHTMLWindow2 IHTMLWindow3 IHTMLWindow4 IHighlightRenderingServices IHighlightSegment
    ILineInfo IMarkupContainer2 IMarkupPointer2 IMarkupServices2 IOleCommandTarget IOleWindow IServiceProvider
    IWebBrowser2 IAccessibleEx IRawElementProviderSimple ITextProvider ITextRangeProvider
""".split()

# A method's last parameter is its result if it points to a value. The gate refuses a null result and clears it.
# In these methods it is optional, a buffer or an input.
WITHOUT_RESULT = {"Exec", "Invoke", "Left", "MoveToPoint", "Navigate", "Right", "get_fontName"}

# These end a registration even when they are made to fail, or no caller could be free of leaks.
ENDING = {"RemoveSegment", "UnRegisterForDirtyRange", "Unadvise"}

DECLARATION = re.compile(r"^\s*(?:struct )?(\w+) ?: public (\w+)\s*\{(.*?)^\s*\};", re.S | re.M)
METHOD = re.compile(r"virtual\s+(\w+) (?:STDMETHODCALLTYPE|WINAPI) (\w+)\((.*?)\) = 0;", re.S)


def parameter_types(parameters):
    """'BSTR name, LONG flags = 1' gives ['BSTR', 'LONG']."""
    named = [parameter.split("=")[0].strip() for parameter in parameters.split(",")]
    return [re.sub(r"\w+(\[\])?$", lambda m: "*" if m[1] else "", one).strip() for one in named if one not in ("", "void")]


def lineage(name, declarations):
    return [] if name == "IUnknown" else lineage(declarations[name][0], declarations) + [name]


def has_result(method, types):
    if method in WITHOUT_RESULT or not types or not types[-1].endswith("*"):
        return False
    if types[-1].startswith("VARIANT *"):
        return method.startswith("get")
    return types[-1].endswith("**") or not types[-1].startswith("I")


def write_stub(name, declarations, header, source):
    family = lineage(name, declarations)
    stub = f"Stub<{name}>"
    header.append(f"template <> class {stub} : public {name} {{\npublic:\n    static bool Answers(REFIID iid);")
    matches = " || ".join(f"iid == __uuidof({member})" for member in family)
    source.append(f"bool {stub}::Answers(REFIID iid) {{ return {matches}; }}")
    for member in family:
        for returned, method, parameters in METHOD.findall(declarations[member][1]):
            types = parameter_types(parameters)
            hook = "On" + "".join(part[:1].upper() + part[1:] for part in method.split("_"))
            declared = ", ".join(f"{kind} a{index}" for index, kind in enumerate(types))
            passed = ", ".join(f"a{index}" for index in range(len(types)))
            gate = "EndingCall" if method in ENDING else "Call"
            result = f", a{len(types) - 1}" if has_result(method, types) else ""
            header.append(f"    {returned} STDMETHODCALLTYPE {method}({declared}) final;")
            header.append(f"    virtual HRESULT {hook}({', '.join(types)}) {{ return E_NOTIMPL; }}")
            source.append(
                f"{returned} {stub}::{method}({declared}) {{ "
                f'return {gate}("{member}::{method}"{result}, [&] {{ return {hook}({passed}); }}); }}'
            )
    header.append("};\n")


def main(header_folder, output_folder):
    text = "".join((header_folder / name).read_text(errors="replace") for name in HEADERS) + OWN_HEADER.read_text()
    declarations = {name: (base, body) for name, base, body in DECLARATION.findall(text)}

    header = ["#pragma once", '#include "sim/com/interfaces.h"', "namespace qzdom::sim::com {"]
    header.append("template <typename Interface> class Stub;\n")
    source = ['#include "generated/stubs.h"', '#include "sim/com/gate.h"', "namespace qzdom::sim::com {"]
    for name in INTERFACES:
        write_stub(name, declarations, header, source)
    entities = sorted({**html.entities.name2codepoint, "apos": ord("'")}.items())

    output_folder.mkdir(parents=True, exist_ok=True)
    (output_folder / "stubs.h").write_text("\n".join(header + ["}\n"]))
    (output_folder / "stubs.cpp").write_text("\n".join(source + ["}\n"]))
    (output_folder / "entities.inc").write_text("".join(f'{{L"{name}", {code}}},\n' for name, code in entities))


if __name__ == "__main__":
    main(*map(pathlib.Path, sys.argv[1:3]))
