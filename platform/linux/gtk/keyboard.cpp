/*
 * Translates GDK events and the X server's key state into the engine's types. Key events and
 * pointer states share modifiersOf, while the list of keys down and the abort probe share
 * heldKeyCodes, which asks the server directly and so does not depend on events being handled. The
 * probe works over an X connection of its own.
 */
#include "platform/linux/gtk/keyboard.h"

#include <X11/XKBlib.h>
#include <cmath>
#include <gdk/gdkx.h>

namespace {

constexpr int kKeyCodeCount = 256;
constexpr int kLayoutCount = 4;
constexpr int kFirstButtonShift = 8;
constexpr guint kButtonMask = GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK;

uint32_t modifiersOf(guint state)
{
    constexpr std::pair<guint, uint32_t> kBits[] = {
        {GDK_SHIFT_MASK, VxBackendModifiers::Shift},   {GDK_CONTROL_MASK, VxBackendModifiers::Ctrl},
        {GDK_MOD1_MASK, VxBackendModifiers::Alt},      {GDK_MOD4_MASK | GDK_SUPER_MASK, VxBackendModifiers::Super},
        {GDK_LOCK_MASK, VxBackendModifiers::CapsLock},
    };
    uint32_t modifiers = 0;
    for (const auto& [mask, modifier] : kBits)
        modifiers |= state & mask ? modifier : 0;
    return modifiers;
}

// Tries the layouts in order, with the event's own modifiers, and takes the first printable ASCII
// symbol, so shortcuts can work in other scripts. With a Russian layout first and a US one second,
// the key for ф gives a, or A with Shift. Zero means that no layout has one.
uint32_t findLatinSymbol(const GdkEventKey& event)
{
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event.window));
    for (int layout = 0; layout < kLayoutCount; ++layout) {
        guint symbol = 0;
        gdk_keymap_translate_keyboard_state(keymap, event.hardware_keycode, static_cast<GdkModifierType>(event.state),
                                            layout, &symbol, nullptr, nullptr, nullptr);
        if (symbol >= GDK_KEY_space && symbol <= GDK_KEY_asciitilde)
            return symbol;
    }
    return 0;
}

std::vector<KeyCode> heldKeyCodes(Display* connection)
{
    // One bit per key code, lowest bit first: code 38 is bit 6 of byte 4.
    char bits[kKeyCodeCount / 8];
    XQueryKeymap(connection, bits);
    std::vector<KeyCode> codes;
    for (int code = 0; code < kKeyCodeCount; ++code) {
        if (bits[code / 8] >> (code % 8) & 1)
            codes.push_back(static_cast<KeyCode>(code));
    }
    return codes;
}

class AbortKeyProbe final : public VxAbortKeyProbe {
public:
    explicit AbortKeyProbe(Display* connection) : m_connection(connection) {}

    bool isAbortKeyDown() override
    {
        Display* connection = m_connection.get();
        XkbStateRec state;
        if (XkbGetState(connection, XkbUseCoreKbd, &state) != Success)
            return false;
        // Reading its notices is what makes the connection follow a change of layout.
        for (XEvent event; XPending(connection) > 0;)
            XNextEvent(connection, &event);
        if ((state.mods & ControlMask) == 0)
            return false;

        // Level 1 holds the shifted symbols. On a French layout the period needs Shift, so it is
        // found with Shift held; on a US layout Shift turns that key into another symbol, and it
        // does not count.
        const int level = state.mods & ShiftMask ? 1 : 0;
        for (const KeyCode code : heldKeyCodes(connection)) {
            if (XkbKeycodeToKeysym(connection, code, state.group, level) == XK_period)
                return true;
        }
        return false;
    }

private:
    VxGtkOwned<Display, XCloseDisplay> m_connection;
};

} // namespace

// Rounds down, so -0.5 becomes -1 and not 0 as a plain cast would give. The buttons end up in the
// low bits: the first and third held are 0x500 in the state and 5 after the shift.
VxPointerState VxGtkPointerState(double rootX, double rootY, guint state)
{
    return {{static_cast<int32_t>(std::floor(rootX)), static_cast<int32_t>(std::floor(rootY))},
            modifiersOf(state),
            (state & kButtonMask) >> kFirstButtonShift};
}

VxKeyChanged VxGtkDescribeKey(const GdkEventKey& event)
{
    return {.isDown = event.type == GDK_KEY_PRESS,
            .modifiers = modifiersOf(event.state),
            .symbol = event.keyval,
            .character = gdk_keyval_to_unicode(event.keyval),
            .latinSymbol = findLatinSymbol(event),
            .nativeState = event.state,
            .nativeCode = event.hardware_keycode,
            .nativeGroup = event.group};
}

std::vector<uint32_t> VxGtkGetKeysDown(GdkDisplay* display)
{
    Display* connection = gdk_x11_display_get_xdisplay(display);
    std::vector<uint32_t> symbols;
    for (const KeyCode code : heldKeyCodes(connection)) {
        // Takes the unshifted symbol of the first layout whatever else is held, and leaves out
        // codes that have none.
        if (const KeySym symbol = XkbKeycodeToKeysym(connection, code, 0, 0))
            symbols.push_back(static_cast<uint32_t>(symbol));
    }
    return symbols;
}

std::unique_ptr<VxAbortKeyProbe> VxGtkCreateAbortKeyProbe(GdkDisplay* display)
{
    Display* connection = XOpenDisplay(gdk_display_get_name(display));
    // The probe owns the connection and closes it with itself. If the display cannot be opened,
    // there is no probe.
    return connection ? std::make_unique<AbortKeyProbe>(connection) : nullptr;
}
