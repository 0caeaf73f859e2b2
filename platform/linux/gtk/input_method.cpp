/*
 * Offers keys to GTK's input method and turns what it commits or composes into VxTextEntered
 * values. The context answers through signals, which may come during a call or later, so deliver
 * picks the route: into m_collected while a key is being offered or a reset runs, and otherwise
 * out through m_post.
 */
#include "platform/linux/gtk/input_method.h"

VxGtkInputMethod::VxGtkInputMethod(GdkWindow* window, std::function<void(VxTextEntered)> post)
    : m_window(window), m_context(gtk_im_multicontext_new()), m_post(std::move(post))
{
    gtk_im_context_set_client_window(m_context.get(), window);
    VxGtkConnect(m_context.get(), "commit", this,
                 [](GtkIMContext*, const char* text, VxGtkInputMethod* self) { self->deliver({text}); });
    VxGtkConnect(m_context.get(), "preedit-changed", this,
                 [](GtkIMContext*, VxGtkInputMethod* self) { self->preeditChanged(); });
}

VxGtkInputMethod::~VxGtkInputMethod()
{
    g_signal_handlers_disconnect_by_data(m_context.get(), this);
    gtk_im_context_set_client_window(m_context.get(), nullptr);
}

void VxGtkInputMethod::setActive(bool isActive)
{
    isActive ? gtk_im_context_focus_in(m_context.get()) : gtk_im_context_focus_out(m_context.get());
}

void VxGtkInputMethod::reset()
{
    // Catches what the context emits as it resets, so that this text is dropped and not posted.
    m_collected.emplace();
    gtk_im_context_reset(m_context.get());
    m_collected.reset();
    m_hasMarkedText = false;
}

void VxGtkInputMethod::setCaret(const VxBackendRect& caret)
{
    const GdkRectangle area{caret.x, caret.y, caret.width, caret.height};
    gtk_im_context_set_cursor_location(m_context.get(), &area);
}

std::optional<std::vector<VxTextEntered>> VxGtkInputMethod::filterKey(const VxKeyChanged& key, uint32_t time)
{
    const VxGtkOwned<GdkEvent, gdk_event_free> event(gdk_event_new(key.isDown ? GDK_KEY_PRESS : GDK_KEY_RELEASE));
    // gdk_event_free releases the event's window, so the event needs a reference of its own.
    event->key.window = GDK_WINDOW(g_object_ref(m_window));
    event->key.time = time;
    event->key.state = key.nativeState;
    event->key.keyval = key.symbol;
    event->key.hardware_keycode = key.nativeCode;
    event->key.group = key.nativeGroup;
    gdk_event_set_device(event.get(),
                         gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(m_window))));

    m_collected.emplace();
    const bool isTaken = gtk_im_context_filter_keypress(m_context.get(), &event->key);
    auto texts = std::exchange(m_collected, std::nullopt);
    // A list, even an empty one, tells the caller that the key is used up. Text that came with a
    // key not taken is posted, and the key still goes back to the caller.
    if (isTaken)
        return texts;
    if (texts) {
        for (VxTextEntered& text : *texts)
            m_post(std::move(text));
    }
    return std::nullopt;
}

void VxGtkInputMethod::preeditChanged()
{
    gchar* characters = nullptr;
    gint caret = 0;
    gtk_im_context_get_preedit_string(m_context.get(), &characters, nullptr, &caret);
    const VxGtkOwned<gchar, g_free> text(characters);
    // Empty text matters only if marked text was there before, which it then clears. The caret
    // counts characters, not bytes.
    if (*text != '\0' || m_hasMarkedText)
        deliver({text.get(), true, static_cast<uint32_t>(caret)});
}

void VxGtkInputMethod::deliver(VxTextEntered text)
{
    m_hasMarkedText = text.isMarked && !text.text.empty();
    m_collected ? m_collected->push_back(std::move(text)) : m_post(std::move(text));
}
