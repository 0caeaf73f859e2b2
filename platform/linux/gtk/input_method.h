// The input method of one window.

#pragma once

#include "platform/linux/gtk/toolkit.h"

class VxGtkInputMethod {
public:
    // The function takes the text that arrives while no key is being offered.
    VxGtkInputMethod(GdkWindow* window, std::function<void(VxTextEntered)> post);
    VxGtkInputMethod(const VxGtkInputMethod&) = delete;
    ~VxGtkInputMethod();

    void setActive(bool isActive);
    // Drops the marked text without a word.
    void reset();
    void setCaret(const VxBackendRect& caret);
    std::optional<std::vector<VxTextEntered>> filterKey(const VxKeyChanged& key, uint32_t time);

private:
    void preeditChanged();
    void deliver(VxTextEntered text);

    GdkWindow* m_window;
    VxGtkOwned<GtkIMContext> m_context;
    std::function<void(VxTextEntered)> m_post;
    std::optional<std::vector<VxTextEntered>> m_collected;
    bool m_hasMarkedText = false;
};
