/*
 * Puts the engine's data on the clipboard or into a drag, and reads what other programs offer
 * there. An offer is kept as a list whose index doubles as the GTK info number, so a later request
 * leads straight back to its bytes. Reading a board that we own is answered from that list.
 * Reading the clipboard of another program, or the data of its drag, starts a request and runs the
 * main loop until a callback fills the shared answer or the time runs out. The image functions at
 * the end stand apart and turn image data into PNG.
 */
#include "platform/linux/gtk/boards.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Long enough for a busy program, short enough that one that never answers is soon given up.
constexpr double kAnswerSeconds = 2.0;

// Stands for text in whatever form: a comparison with it decides between GTK's text conversion and
// plain bytes.
constexpr std::string_view kTextTarget = "UTF8_STRING";

// Targets that say something about the selection rather than hold its contents.
constexpr std::array<std::string_view, 8> kProtocolTargets = {
    "TARGETS", "TIMESTAMP",       "MULTIPLE",         "SAVE_TARGETS",
    "DELETE",  "INSERT_PROPERTY", "INSERT_SELECTION", "_GTK_TEXT_BUFFER_CONTENTS",
};

// Keeps the source's order and drops protocol targets, empty names and repeats. When text is there
// only under other names, UTF8_STRING goes in front: TARGETS, STRING, STRING, image/png becomes
// UTF8_STRING, STRING, image/png.
std::vector<std::string> targetsFrom(GdkAtom* atoms, gint count)
{
    std::vector<std::string> targets;
    bool hasText = false;
    for (gint index = 0; index < count; ++index) {
        // The name is a fresh allocation, so it is copied and freed before any branch can skip the
        // rest.
        gchar* name = gdk_atom_name(atoms[index]);
        const std::string target = name ? name : "";
        g_free(name);
        if (target.empty() || std::ranges::find(kProtocolTargets, target) != kProtocolTargets.end())
            continue;
        hasText = hasText || target == kTextTarget;
        if (std::ranges::find(targets, target) == targets.end())
            targets.push_back(target);
    }
    if (!hasText && gtk_targets_include_text(atoms, count))
        targets.insert(targets.begin(), std::string(kTextTarget));
    return targets;
}

// A negative length is how GTK reports a failed transfer, and gives nullopt; a length of zero is
// an answer with no bytes.
std::optional<std::string> bytesOf(GtkSelectionData* data, bool asText)
{
    if (data == nullptr || gtk_selection_data_get_length(data) < 0)
        return std::nullopt;
    if (asText) {
        // Converts from the encoding that arrived to UTF-8, and gives null when the data is not
        // text. The result ends at its first zero byte.
        guchar* text = gtk_selection_data_get_text(data);
        if (text == nullptr)
            return std::nullopt;
        std::string bytes(reinterpret_cast<const char*>(text));
        g_free(text);
        return bytes;
    }
    const guchar* bytes = gtk_selection_data_get_data(data);
    return std::string(reinterpret_cast<const char*>(bytes), gtk_selection_data_get_length(data));
}

} // namespace

// Answers

gpointer VxGtkAnswer::hold(const std::shared_ptr<VxGtkAnswer>& answer)
{
    // The callback takes a bare pointer, so a copy of the shared pointer goes on the heap. It
    // keeps the answer alive until release, which must be called once for each hold.
    return new std::shared_ptr<VxGtkAnswer>(answer);
}

// Moves the reference out before deleting its holder, so the held pointer must not be used again.
std::shared_ptr<VxGtkAnswer> VxGtkAnswer::release(gpointer held)
{
    auto* holder = static_cast<std::shared_ptr<VxGtkAnswer>*>(held);
    std::shared_ptr<VxGtkAnswer> answer = std::move(*holder);
    delete holder;
    return answer;
}

// Other events are dispatched while this waits, so engine code may run, and even fetch again,
// before it returns.
void VxGtkAnswer::awaitFor(double seconds)
{
    gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(seconds * G_USEC_PER_SEC);
    GMainContext* context = g_main_context_default();
    bool timedOut = false;
    // The iteration below blocks until some event comes. This timer wakes it when none does; the
    // deadline alone would not be looked at.
    const guint timer = g_timeout_add(
        static_cast<guint>(seconds * 1000),
        [](gpointer flag) {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &timedOut);
    while (!isDone && !timedOut && g_get_monotonic_time() < deadline)
        g_main_context_iteration(context, TRUE);
    // The timer points at a local flag, so it must be gone before this returns. One that has fired
    // removed itself already.
    if (!timedOut)
        g_source_remove(timer);
}

// Offers

void VxGtkOffer::set(std::vector<VxBackendRepresentation> representations)
{
    // Info numbers are indices into this list, so a target list made before this call no longer
    // fits it.
    m_representations = std::move(representations);
}

// Gives each target its index as info. Text adds all of GTK's text targets under one number: with
// UTF8_STRING at 0 and image/png at 1, any text request arrives as 0. The caller owns the list.
GtkTargetList* VxGtkOffer::makeTargetList() const
{
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    for (size_t index = 0; index < m_representations.size(); ++index) {
        const std::string& target = m_representations[index].target;
        if (target == kTextTarget)
            gtk_target_list_add_text_targets(list, static_cast<guint>(index));
        else
            gtk_target_list_add(list, gdk_atom_intern(target.c_str(), FALSE), 0, static_cast<guint>(index));
    }
    return list;
}

// Names the targets as they were offered, so text stays one entry and is not spread over its
// variants.
std::vector<std::string> VxGtkOffer::listTargets() const
{
    std::vector<std::string> targets;
    targets.reserve(m_representations.size());
    for (const VxBackendRepresentation& representation : m_representations)
        targets.push_back(representation.target);
    return targets;
}

// The first match wins. Empty bytes still count as found; nullopt means that the target is not
// offered.
std::optional<std::string> VxGtkOffer::find(const std::string& target) const
{
    for (const VxBackendRepresentation& representation : m_representations) {
        if (representation.target == target)
            return representation.bytes;
    }
    return std::nullopt;
}

// An info number outside the list leaves the selection data unset, which the asking program sees
// as a refusal.
void VxGtkOffer::serve(GtkSelectionData* data, guint info) const
{
    if (info >= m_representations.size())
        return;
    const VxBackendRepresentation& representation = m_representations[info];
    const std::string& bytes = representation.bytes;
    // GTK converts the UTF-8 text to the text target that was asked for; other bytes go out
    // unchanged, in units of 8 bits.
    if (representation.target == kTextTarget)
        gtk_selection_data_set_text(data, bytes.data(), static_cast<gint>(bytes.size()));
    else
        gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8,
                               reinterpret_cast<const guchar*>(bytes.data()), static_cast<gint>(bytes.size()));
}

// The clipboard

VxGtkClipboard::VxGtkClipboard(GdkDisplay* display)
    : m_clipboard(gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD)),
      m_owner(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr)))
{
    // Counts changes made while the clipboard is not ours. The loss of our own ownership is
    // counted by the clear callback in offer.
    VxGtkConnect(m_clipboard, "owner-change", this, [](GtkClipboard*, GdkEvent*, VxGtkClipboard* self) {
        if (!self->m_isOwned)
            ++self->m_changes;
    });
}

// The order matters: clearing may run the clear callback, which finds this object through m_owner,
// so the owner is released last.
VxGtkClipboard::~VxGtkClipboard()
{
    g_signal_handlers_disconnect_by_data(m_clipboard, this);
    if (m_isOwned)
        gtk_clipboard_clear(m_clipboard);
    g_object_unref(m_owner);
}

// Replaces the stored offer first, because GTK may ask for its data as soon as the clipboard is
// taken.
bool VxGtkClipboard::offer(std::vector<VxBackendRepresentation> representations)
{
    m_offer.set(std::move(representations));
    GtkTargetList* list = m_offer.makeTargetList();
    gint count = 0;
    GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
    gtk_target_list_unref(list);
    // GTK needs a GObject as owner and hands it to both callbacks, which find the board again
    // through this entry.
    g_object_set_data(m_owner, "board", this);
    const auto get = [](GtkClipboard*, GtkSelectionData* data, guint info, gpointer owner) {
        if (auto* self = static_cast<VxGtkClipboard*>(g_object_get_data(G_OBJECT(owner), "board")))
            self->m_offer.serve(data, info);
    };
    // Runs when the clipboard passes to another owner; from then on reads go to that program.
    const auto clear = [](GtkClipboard*, gpointer owner) {
        if (auto* self = static_cast<VxGtkClipboard*>(g_object_get_data(G_OBJECT(owner), "board"))) {
            self->m_isOwned = false;
            ++self->m_changes;
        }
    };
    // Setting anew clears what was set before, which counts as no change.
    const uint32_t changes = m_changes;
    // Offering nothing still takes the clipboard, which other programs then find empty; GTK wants a table even so.
    static constexpr GtkTargetEntry kNoTargets[1] = {};
    // Ownership is assigned from the result after the call, so a clear callback that runs within
    // it does not have the last word.
    m_isOwned = gtk_clipboard_set_with_owner(m_clipboard, targets ? targets : kNoTargets, count, +get, +clear, m_owner);
    m_changes = changes;
    gtk_target_table_free(targets, count);
    // No list means that every target may be stored, which is what lets store hand the contents
    // over.
    if (m_isOwned)
        gtk_clipboard_set_can_store(m_clipboard, nullptr, 0);
    return m_isOwned;
}

// Nullopt means that no answer came in time, while an empty list means that the answer named no
// targets.
std::optional<std::vector<std::string>> VxGtkClipboard::getTargets()
{
    if (m_isOwned)
        return m_offer.listTargets();
    const std::shared_ptr<VxGtkAnswer> answer = VxGtkAnswer::make();
    std::vector<std::string> targets;
    const auto received = [](GtkClipboard*, GdkAtom* atoms, gint count, gpointer held) {
        const std::shared_ptr<VxGtkAnswer> answer = VxGtkAnswer::release(held);
        if (atoms) {
            // The answer carries a single string, so the names travel joined by newlines and are
            // split again below.
            std::string joined;
            for (const std::string& target : targetsFrom(atoms, count))
                joined += target + '\n';
            answer->bytes = joined;
        }
        answer->isDone = true;
    };
    gtk_clipboard_request_targets(m_clipboard, +received, VxGtkAnswer::hold(answer));
    answer->awaitFor(kAnswerSeconds);
    if (!answer->isDone)
        return std::nullopt;
    if (!answer->bytes)
        return targets;
    std::string_view rest = *answer->bytes;
    // Each name ends with a newline, so "UTF8_STRING\nimage/png\n" gives two names and leaves
    // nothing over.
    for (size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
        targets.emplace_back(rest.substr(0, end));
    return targets;
}

// Gives nullopt when the target is not in our own offer, when the other program refuses, and when
// it does not answer in time.
std::optional<std::string> VxGtkClipboard::fetch(const std::string& target)
{
    if (m_isOwned)
        return m_offer.find(target);
    const std::shared_ptr<VxGtkAnswer> answer = VxGtkAnswer::make();
    const bool asText = target == kTextTarget;
    // The callback can capture nothing, so it learns from the answer how to read the data; this
    // must be set before the request.
    answer->asText = asText;
    const auto received = [](GtkClipboard*, GtkSelectionData* data, gpointer held) {
        const std::shared_ptr<VxGtkAnswer> answer = VxGtkAnswer::release(held);
        answer->bytes = bytesOf(data, answer->asText);
        answer->isDone = true;
    };
    gtk_clipboard_request_contents(
        m_clipboard, asText ? gdk_atom_intern_static_string("UTF8_STRING") : gdk_atom_intern(target.c_str(), FALSE),
        +received, VxGtkAnswer::hold(answer));
    answer->awaitFor(kAnswerSeconds);
    if (!answer->isDone)
        return std::nullopt;
    return answer->bytes;
}

// Asks the clipboard manager to keep the contents after the program ends. With nothing of ours on
// the clipboard there is nothing to do, which also counts as success.
bool VxGtkClipboard::store()
{
    if (m_isOwned)
        gtk_clipboard_store(m_clipboard);
    return true;
}

// Drags

bool VxGtkDragBoard::offer(std::vector<VxBackendRepresentation> representations)
{
    // Only keeps the data; unlike the clipboard, nothing is claimed here and the change count
    // stays.
    m_offer.set(std::move(representations));
    return true;
}

// May be called for every move: a context already known only refreshes widget and time, so a
// foreign drag counts as one change however often it moves. A source widget exists only for a drag
// that began in this program.
void VxGtkDragBoard::enter(GtkWidget* widget, GdkDragContext* context, guint32 time)
{
    if (context != m_context) {
        m_isOurs = gtk_drag_get_source_widget(context) != nullptr;
        if (!m_isOurs)
            ++m_changes;
    }
    m_widget = widget;
    m_context = context;
    m_time = time;
}

// A late leave from an earlier drag is ignored, so it cannot wipe out the one that has since
// entered.
void VxGtkDragBoard::leave(GdkDragContext* context)
{
    if (context == m_context) {
        m_context = nullptr;
        m_widget = nullptr;
    }
}

// A drag brings its target list along, so no request or wait is needed. Without a context the
// board counts as owned, so m_context is set past the first check. The list belongs to the context
// and is not freed.
std::optional<std::vector<std::string>> VxGtkDragBoard::getTargets()
{
    if (isOwned())
        return m_offer.listTargets();
    std::vector<GdkAtom> atoms;
    for (GList* item = gdk_drag_context_list_targets(m_context); item; item = item->next)
        atoms.push_back(GDK_POINTER_TO_ATOM(item->data));
    return targetsFrom(atoms.data(), static_cast<gint>(atoms.size()));
}

std::optional<std::string> VxGtkDragBoard::fetch(const std::string& target)
{
    if (isOwned())
        return m_offer.find(target);
    if (m_widget == nullptr)
        return std::nullopt;
    GdkAtom atom = gdk_atom_intern(target.c_str(), FALSE);
    if (target == kTextTarget) {
        // Whichever text target the source offers.
        GtkTargetList* text = gtk_target_list_new(nullptr, 0);
        gtk_target_list_add_text_targets(text, 0);
        atom = gtk_drag_dest_find_target(m_widget, m_context, text);
        gtk_target_list_unref(text);
        // The source offers no text at all, so there is nothing to ask for.
        if (atom == GDK_NONE)
            return std::nullopt;
    }
    // The reply comes through the window to received, which finds the waiting answer only in this
    // field, so it must be set before the request.
    m_pending = VxGtkAnswer::make();
    const std::shared_ptr<VxGtkAnswer> answer = m_pending;
    answer->asText = target == kTextTarget;
    gtk_drag_get_data(m_widget, m_context, atom, m_time);
    answer->awaitFor(kAnswerSeconds);
    // A fetch started from within the loop may have put its own answer here, which must stay.
    // After a timeout this drops ours, so that late data is ignored.
    if (m_pending == answer)
        m_pending.reset();
    if (!answer->isDone)
        return std::nullopt;
    return answer->bytes;
}

// Takes the answer out of the field, so data that comes twice, or that no fetch waits for, is
// ignored.
void VxGtkDragBoard::received(GtkSelectionData* data)
{
    const std::shared_ptr<VxGtkAnswer> answer = std::exchange(m_pending, nullptr);
    if (!answer)
        return;
    answer->bytes = bytesOf(data, answer->asText);
    answer->isDone = true;
}

// Images

std::optional<std::string> VxGtkConvertImageToPng(const std::string& image)
{
    const VxGtkOwned<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
    const bool written =
        gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(image.data()), image.size(), nullptr);
    // The loader must be closed even when writing failed, and closing also reports data that ends
    // too early.
    const bool closed = gdk_pixbuf_loader_close(loader.get(), nullptr);
    GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;
    // The pixbuf belongs to the loader, so it is encoded before the loader goes out of scope.
    return pixbuf ? VxGtkEncodePng(pixbuf) : std::nullopt;
}

std::optional<std::string> VxGtkEncodePng(GdkPixbuf* pixbuf)
{
    gchar* buffer = nullptr;
    gsize size = 0;
    if (!gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", nullptr, nullptr))
        return std::nullopt;
    // PNG data contains zero bytes, so the copy goes by size.
    std::string png(buffer, size);
    g_free(buffer);
    return png;
}
