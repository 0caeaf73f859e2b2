// The bits of the flag and state words that mean the same for every object. Classes name their further bits of the
// same two words in their own headers. The flag word is saved in stack files; the state word never is.

#pragma once

#include <cstdint>

namespace VxObjectFlags {
constexpr uint32_t FontRecord = 0x0008; // Only in a saved record.
constexpr uint32_t HasScript = 0x0010;
constexpr uint32_t ShowBorder = 0x0020;
constexpr uint32_t Opaque = 0x0040;
constexpr uint32_t Shadow = 0x0080;
constexpr uint32_t ThreeD = 0x0100;
constexpr uint32_t Visible = 0x0800;
constexpr uint32_t Disabled = 0x1000;
constexpr uint32_t TraversalOn = 0x2000;
constexpr uint32_t LockLocation = 0x08000000;

constexpr uint32_t Default = Visible | ThreeD | Opaque | ShowBorder;
} // namespace VxObjectFlags

namespace VxObjectState {
constexpr uint32_t NoMessages = 0x0001;
constexpr uint32_t Creating = 0x0004;
constexpr uint32_t Selected = 0x0008;
constexpr uint32_t KeyboardFocus = 0x0010;
constexpr uint32_t MousePressed = 0x0020;
constexpr uint32_t Hilited = 0x0040;
constexpr uint32_t Moving = 0x0080;
constexpr uint32_t ResizingLeft = 0x0100;
constexpr uint32_t ResizingRight = 0x0200;
constexpr uint32_t ResizingTop = 0x0400;
constexpr uint32_t ResizingBottom = 0x0800;
constexpr uint32_t MouseInside = 0x40000000; // For a control: it is grabbed and follows the mouse.
constexpr uint32_t MenuOpen = 0x80000000;

constexpr uint32_t Resizing = ResizingLeft | ResizingRight | ResizingTop | ResizingBottom;
constexpr uint32_t EditGesture = Moving | Resizing;
} // namespace VxObjectState

namespace VxExtraFlags {
constexpr uint8_t CantSelect = 0x01;
constexpr uint8_t Reserved = 0x02; // Copied and saved, never set.
constexpr uint8_t NoFocusBorder = 0x04;
} // namespace VxExtraFlags

// What an object's own script is known to handle, so that frequent messages need not be sent to find out.
namespace VxHandlerCache {
constexpr uint8_t Idle = 0x01;
constexpr uint8_t MouseWithin = 0x02;
constexpr uint8_t MouseStillDown = 0x04;
constexpr uint8_t ParseFailed = 0x08;
constexpr uint8_t OpenControl = 0x10;
constexpr uint8_t PreOpenControl = 0x20;
constexpr uint8_t ResizeControl = 0x40;
constexpr uint8_t CloseControl = 0x80;
} // namespace VxHandlerCache
