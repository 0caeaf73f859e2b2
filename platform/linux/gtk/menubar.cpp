/*
 * Mirrors the engine's list of menus in a GtkMenuBar and reports two things back: that a menu
 * opened and which item was chosen. setMenus rebuilds the bar, or refills its submenus in place
 * when the titles are the same, and connectItems then hooks up the new widgets. Widgets stand in
 * the same order as the engine's items, separators included, so positions alone identify a choice.
 * m_isTracking lasts from the first menu shown until the bar is deactivated, so moving between
 * menus makes no further report.
 */
#include "platform/linux/gtk/menubar.h"

#include <algorithm>

namespace {

constexpr const char* kOwnerKey = "norvane-menubar";

GdkModifierType modifiersOf(uint32_t modifiers)
{
    namespace Modifiers = VxBackendModifiers;
    guint mask = 0;
    if (modifiers & Modifiers::Shift)
        mask |= GDK_SHIFT_MASK;
    if (modifiers & Modifiers::Ctrl)
        mask |= GDK_CONTROL_MASK;
    if (modifiers & Modifiers::Alt)
        mask |= GDK_MOD1_MASK;
    if (modifiers & Modifiers::Super)
        mask |= GDK_SUPER_MASK;
    return static_cast<GdkModifierType>(mask);
}

// The result is a copy, so callers can destroy the children as they go through it. Only the list
// is freed here; the widgets belong to the container.
std::vector<GtkWidget*> childrenOf(GtkWidget* container)
{
    GList* list = gtk_container_get_children(GTK_CONTAINER(container));
    std::vector<GtkWidget*> children;
    for (GList* link = list; link; link = link->next)
        children.push_back(GTK_WIDGET(link->data));
    g_list_free(list);
    return children;
}

void removeChildren(GtkWidget* container)
{
    for (GtkWidget* child : childrenOf(container))
        gtk_widget_destroy(child);
}

// Separators count too, as they do in the engine's list. A child that is not there gives the
// number of children.
uint32_t positionIn(GtkWidget* container, GtkWidget* child)
{
    const std::vector<GtkWidget*> children = childrenOf(container);
    return static_cast<uint32_t>(std::ranges::find(children, child) - children.begin());
}

// Declared ahead because makeItem and fillMenu call each other to build nested submenus.
GtkWidget* makeItem(const VxBackendMenuItem& item);

void fillMenu(GtkWidget* menu, std::span<const VxBackendMenuItem> items)
{
    for (const VxBackendMenuItem& item : items)
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), makeItem(item));
}

GtkWidget* makeItem(const VxBackendMenuItem& item)
{
    if (item.isSeparator) {
        GtkWidget* separator = gtk_separator_menu_item_new();
        gtk_widget_show(separator);
        return separator;
    }
    const VxGtkOwned<gchar, g_free> title(g_utf8_make_valid(item.title.c_str(), -1));
    GtkWidget* widget = item.mark == VxBackendMenuMark::None ? gtk_menu_item_new_with_label(title.get())
                                                             : gtk_check_menu_item_new_with_label(title.get());
    if (item.mark != VxBackendMenuMark::None) {
        GtkCheckMenuItem* check = GTK_CHECK_MENU_ITEM(widget);
        gtk_check_menu_item_set_draw_as_radio(check, item.mark == VxBackendMenuMark::Radio);
        gtk_check_menu_item_set_inconsistent(check, item.mark == VxBackendMenuMark::Mixed);
        // This emits "activate" when it changes the state. The item has no handler yet, since
        // connectItems runs after the menus are filled, so no choice is reported.
        gtk_check_menu_item_set_active(check, item.mark != VxBackendMenuMark::Mixed);
    }
    if (item.acceleratorKey != 0) {
        // The label merely shows the key combination. No accelerator is registered here, so
        // pressing the keys does not activate the item.
        if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget)); GTK_IS_ACCEL_LABEL(label))
            gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), item.acceleratorKey,
                                      modifiersOf(item.acceleratorModifiers));
    }
    gtk_widget_set_sensitive(widget, item.isEnabled);
    if (!item.submenu.empty()) {
        GtkWidget* submenu = gtk_menu_new();
        fillMenu(submenu, item.submenu);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), submenu);
    }
    gtk_widget_show(widget);
    return widget;
}

// Decides whether the bar's widgets can stay. Lists of different lengths are unequal, and so are
// menus of which just one is empty. The enabled state is left out, as setMenus updates it in
// place.
bool haveSameTitles(std::span<const VxBackendMenuItem> left, std::span<const VxBackendMenuItem> right)
{
    return std::ranges::equal(left, right, [](const VxBackendMenuItem& one, const VxBackendMenuItem& other) {
        return one.title == other.title && one.submenu.empty() == other.submenu.empty();
    });
}

} // namespace

VxGtkMenubar::VxGtkMenubar(Poster poster)
    : m_poster(std::move(poster)), m_holder(gtk_scrolled_window_new(nullptr, nullptr)), m_bar(gtk_menu_bar_new())
{
    // Holds a reference of its own, so the widget does not depend on the container it is packed
    // into; the destructor gives it back.
    g_object_ref_sink(m_holder);
    // The external policy shows no scroll bar yet lets the window be narrower than its menus,
    // which would otherwise set its least width.
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(m_holder), GTK_POLICY_EXTERNAL, GTK_POLICY_NEVER);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(m_holder), TRUE);
    gtk_container_add(GTK_CONTAINER(m_holder), m_bar);
    g_object_set_data(G_OBJECT(m_bar), kOwnerKey, this);
    VxGtkConnect(m_bar, "deactivate", this, [](GtkMenuShell*, VxGtkMenubar* self) { self->m_isTracking = false; });
    // The window paints nothing of its own, so the bar's background comes from the window's style.
    VxGtkConnect(m_holder, "draw", this, [](GtkWidget* widget, cairo_t* cairo, VxGtkMenubar*) -> gboolean {
        GtkStyleContext* style = gtk_widget_get_style_context(gtk_widget_get_toplevel(widget));
        gtk_render_background(style, cairo, 0, 0, gtk_widget_get_allocated_width(widget),
                              gtk_widget_get_allocated_height(widget));
        // Lets the drawing go on to the bar itself, over this background.
        return GDK_EVENT_PROPAGATE;
    });
}

VxGtkMenubar::~VxGtkMenubar()
{
    g_signal_handlers_disconnect_by_data(m_bar, this);
    g_signal_handlers_disconnect_by_data(m_holder, this);
    removeChildren(m_bar);
    gtk_widget_destroy(m_holder);
    g_object_unref(m_holder);
}

int32_t VxGtkMenubar::getHeight() const
{
    if (m_menus.empty())
        return 0;
    int natural = 0;
    gtk_widget_get_preferred_height(m_holder, nullptr, &natural);
    return natural;
}

void VxGtkMenubar::setMenus(std::span<const VxBackendMenuItem> menus)
{
    // Compared before m_menus is replaced. A bar without menus has nothing to keep and takes the
    // other branch.
    const bool keepsBar = !m_menus.empty() && haveSameTitles(menus, m_menus);
    m_menus.assign(menus.begin(), menus.end());
    if (keepsBar) {
        // The open menu, if there is one, stays open with its new items.
        const std::vector<GtkWidget*> items = childrenOf(m_bar);
        // haveSameTitles has made sure that both lists are of the same length, so the index fits
        // m_menus too.
        for (size_t index = 0; index < items.size(); ++index) {
            gtk_widget_set_sensitive(items[index], m_menus[index].isEnabled);
            GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(items[index]));
            removeChildren(submenu);
            fillMenu(submenu, m_menus[index].submenu);
        }
    } else {
        removeChildren(m_bar);
        // The old items go without a sure "deactivate", and a flag left set would swallow the next
        // opening.
        m_isTracking = false;
        for (const VxBackendMenuItem& menu : m_menus) {
            GtkWidget* item = makeItem(menu);
            // A menu without items still gets a submenu, so that it can open and be reported. The
            // refill above and connectItems rely on it and do not check for null.
            if (gtk_menu_item_get_submenu(GTK_MENU_ITEM(item)) == nullptr)
                gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), gtk_menu_new());
            gtk_menu_shell_append(GTK_MENU_SHELL(m_bar), item);
        }
    }
    // Needed in both cases, since refilled submenus hold new widgets without handlers.
    connectItems();
    gtk_widget_set_visible(m_holder, !m_menus.empty());
    gtk_widget_show(m_bar);
}

void VxGtkMenubar::connectItems()
{
    // Every item below the bar reports its choice through the bar.
    const std::function<void(GtkWidget*)> connect = [&](GtkWidget* item) {
        if (!GTK_IS_MENU_ITEM(item) || GTK_IS_SEPARATOR_MENU_ITEM(item))
            return;
        g_signal_handlers_disconnect_by_data(item, this);
        if (GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(item))) {
            // Opening a submenu is not a choice, so an item that has one is not connected itself,
            // and the search goes on among its children.
            for (GtkWidget* child : childrenOf(submenu))
                connect(child);
            return;
        }
        VxGtkConnect(item, "activate", this, [](GtkWidget* chosen, VxGtkMenubar* self) { self->itemChosen(chosen); });
    };
    for (GtkWidget* item : childrenOf(m_bar)) {
        GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(item));
        // The submenus survive when the bar is kept; without this, each setMenus would add another
        // "show" handler.
        g_signal_handlers_disconnect_by_data(submenu, this);
        VxGtkConnect(submenu, "show", this, [](GtkWidget* menu, VxGtkMenubar* self) {
            self->menuShown(gtk_menu_get_attach_widget(GTK_MENU(menu)));
        });
        for (GtkWidget* child : childrenOf(submenu))
            connect(child);
    }
}

void VxGtkMenubar::menuShown(GtkWidget* item)
{
    // The flag is set even if the menu has no item to name. Opening the third menu first posts
    // position 2, and going on to its neighbour posts nothing until the bar is deactivated.
    if (std::exchange(m_isTracking, true) || item == nullptr)
        return;
    m_poster(VxMenuOpened{positionIn(m_bar, item)});
}

void VxGtkMenubar::itemChosen(GtkWidget* item)
{
    // Climbs from the chosen item to the bar and puts each position in front of those found
    // before. The first entry of a submenu under the fourth item of the second menu gives 0, then
    // 3, 0, then 1, 3, 0.
    VxMenuChosen chosen;
    for (GtkWidget* shell = gtk_widget_get_parent(item); item && shell; shell = gtk_widget_get_parent(item)) {
        chosen.path.insert(chosen.path.begin(), positionIn(shell, item));
        if (shell == m_bar)
            return m_poster(std::move(chosen));
        // A menu's parent widget is its own popup window, so the way up leads through the item it
        // is attached to. If the chain ends before the bar, nothing is posted.
        item = GTK_IS_MENU(shell) ? gtk_menu_get_attach_widget(GTK_MENU(shell)) : nullptr;
    }
}
