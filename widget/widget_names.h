// The names of the handlers that the host calls in widget modules, and of the host's timer message.

#pragma once

#include "foundation/value.h"

// Pairs each handler spelling with a name that is interned on first use, so that the constants
// below can be passed wherever a VxNameRef is wanted. The conversion operator fills the cached
// name once and hands the same one back from then on. The constants are inline variables, so the
// whole program shares one object, and with it one cached name, for each spelling.
struct VxWidgetName {
    const char* text;
    VxNameRef interned = nullptr;

    operator VxNameRef()
    {
        // Interning waits for the first conversion, so setting up the constants at program start
        // makes no call into the name system.
        if (interned == nullptr)
            interned = VxNameInternLiteral(text);
        return interned;
    }
};

namespace VxWidgetNames {
inline VxWidgetName Internal{"internal"};
inline VxWidgetName OnCreate{"OnCreate"};
inline VxWidgetName OnDestroy{"OnDestroy"};
inline VxWidgetName OnLoad{"OnLoad"};
inline VxWidgetName OnSave{"OnSave"};
inline VxWidgetName OnPaint{"OnPaint"};
inline VxWidgetName OnOpen{"OnOpen"};
inline VxWidgetName OnClose{"OnClose"};
inline VxWidgetName OnAttach{"OnAttach"};
inline VxWidgetName OnDetach{"OnDetach"};
inline VxWidgetName OnStartEditing{"OnStartEditing"};
inline VxWidgetName OnParentPropertyChanged{"OnParentPropertyChanged"};
inline VxWidgetName OnGeometryChanged{"OnGeometryChanged"};
inline VxWidgetName OnLayerChanged{"OnLayerChanged"};
inline VxWidgetName OnVisibilityChanged{"OnVisibilityChanged"};
inline VxWidgetName OnTimer{"OnTimer"};
inline VxWidgetName OnMouseEnter{"OnMouseEnter"};
inline VxWidgetName OnMouseLeave{"OnMouseLeave"};
inline VxWidgetName OnMouseMove{"OnMouseMove"};
inline VxWidgetName OnMouseDown{"OnMouseDown"};
inline VxWidgetName OnMouseUp{"OnMouseUp"};
inline VxWidgetName OnMouseCancel{"OnMouseCancel"};
inline VxWidgetName OnClick{"OnClick"};
inline VxWidgetName OnMouseScroll{"OnMouseScroll"};
inline VxWidgetName OnGoBack{"OnGoBack"};
inline VxWidgetName OnGoForward{"OnGoForward"};
inline VxWidgetName OnLaunchUrl{"OnLaunchUrl"};
inline VxWidgetName OnDo{"OnDo"};
} // namespace VxWidgetNames
