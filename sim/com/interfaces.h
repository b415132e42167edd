#pragma once

// The declarations of every interface that the browser implements.

#include <windows.h>

#include <ole2.h>

#include <dhtmled.h>
#include <docobj.h>
#include <exdisp.h>
#include <mshtml.h>
#include <oleacc.h>
#include <servprov.h>

#include "platform/uia_text_pattern.h"

// MinGW gives the editing control's interfaces no __uuidof.
__CRT_UUID_DECL(IDHTMLSafe, 0xCE04B590, 0x2B1F, 0x11D2, 0x8D, 0x1E, 0x00, 0xA0, 0xC9, 0x59, 0xBC, 0x0A)
__CRT_UUID_DECL(IDHTMLEdit, 0xCE04B591, 0x2B1F, 0x11D2, 0x8D, 0x1E, 0x00, 0xA0, 0xC9, 0x59, 0xBC, 0x0A)
