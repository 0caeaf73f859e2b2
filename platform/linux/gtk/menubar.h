// The bar of menus at the top of a window. It only shows the menus and tells what the user did with them: the keys of
// its accelerators still go to the window.

#pragma once

#include "platform/linux/gtk/toolkit.h"

#include <functional>

class VxGtkMenubar {
public:
    using Poster = std::function<void(decltype(VxBackendEvent::what))>;

    explicit VxGtkMenubar(Poster poster);
    VxGtkMenubar(const VxGtkMenubar&) = delete;
    ~VxGtkMenubar();

    // What to put above the content.
    GtkWidget* getWidget() const { return m_holder; }
    // In points; 0 without menus.
    int32_t getHeight() const;
    bool isEmpty() const { return m_menus.empty(); }
    void setMenus(std::span<const VxBackendMenuItem> menus);

private:
    void connectItems();
    void itemChosen(GtkWidget* item);
    void menuShown(GtkWidget* item);

    Poster m_poster;
    GtkWidget* m_holder; // Lets the window be narrower than all the titles of the bar.
    GtkWidget* m_bar;
    std::vector<VxBackendMenuItem> m_menus;
    bool m_isTracking = false;
};
