// The toolkit's file, colour and print choosers. Each shows at once and answers when the toolkit's loop reports the
// response.

#include "platform/linux/gtk/gtk_backend.h"

#include <gtk/gtkunixprint.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

// Without an owner the dialog simply has no parent window.
GtkWindow* parentOf(VxWindowPeer* owner)
{
    return owner ? GTK_WINDOW(owner->getNativeHandle()) : nullptr;
}

// Compares what follows the last dot, ignoring case: "photo.JPG" matches "jpg", and
// "archive.tar.gz" matches "gz" but not "tar.gz". The extension comes without its dot; a name that
// is null or has no dot never matches.
bool endsWithExtension(const char* name, const std::string& extension)
{
    const char* dot = name ? strrchr(name, '.') : nullptr;
    if (dot == nullptr || strlen(dot + 1) != extension.size())
        return false;
    // The lengths are equal here, so the comparison stays within the name. The casts are needed
    // because tolower is undefined for negative values other than EOF.
    return std::equal(extension.begin(), extension.end(), dot + 1, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// Without extensions the filter accepts every name. The filter is returned with a floating
// reference, which the chooser takes over when the filter is given to it.
GtkFileFilter* makeFilter(const VxBackendFileFilter& wanted)
{
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, wanted.label.c_str());
    if (wanted.extensions.empty()) {
        gtk_file_filter_add_pattern(filter, "*");
        return filter;
    }
    // A custom test is used because a glob pattern would tell "jpg" from "JPG".
    const auto matches = [](const GtkFileFilterInfo* info, gpointer extensions) -> gboolean {
        const auto& list = *static_cast<const std::vector<std::string>*>(extensions);
        return std::ranges::any_of(list,
                                   [&](const std::string& one) { return endsWithExtension(info->display_name, one); });
    };
    const auto release = [](gpointer extensions) { delete static_cast<std::vector<std::string>*>(extensions); };
    // The filter owns this copy of the extensions and frees it through release, so the request
    // need not outlive the dialog. The flag makes GTK fill in the display name that the test
    // reads.
    gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_DISPLAY_NAME, +matches,
                               new std::vector<std::string>(wanted.extensions), +release);
    return filter;
}

// A dialog whose response ends it. The choice is taken as the response comes, before the dialog hides.
constexpr guint kDestroyDelayMilliseconds = 1000;

// The common course of all choosers: a derived constructor builds its dialog and hands it to run,
// the response handler calls take to read the widgets, and the owner then finds the result through
// isDone and getChoice.
template<typename Choice>
class VxGtkChooser : public VxChooserPeer<Choice> {
public:
    explicit VxGtkChooser(VxGtkBackend& backend) : m_backend(backend) {}
    ~VxGtkChooser() override
    {
        // A while later, so that the events that are still on their way to it, such as the release of the key that
        // closed it, find it.
        if (m_dialog)
            g_timeout_add(
                kDestroyDelayMilliseconds,
                [](gpointer dialog) {
                    // The chooser is gone by the time this runs, so the timer is given the widget
                    // alone.
                    gtk_widget_destroy(GTK_WIDGET(dialog));
                    return G_SOURCE_REMOVE;
                },
                m_dialog);
    }

    // Any response ends the chooser, so one that is done but has no choice was cancelled or
    // closed.
    bool isDone() const override { return m_isDone; }
    std::optional<Choice> getChoice() const override { return m_choice; }

protected:
    // Comes last in a derived constructor, when the dialog is complete. The virtual take is not
    // called from here but from a later response, once the derived object is fully built.
    void run(GtkWidget* dialog)
    {
        m_dialog = dialog;
        gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
        // Escape and the close box send a delete event, which would destroy the dialog under us.
        g_signal_connect(dialog, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
        // The backend is told last, when the choice and the done flag are in place and the dialog
        // is hidden; nothing of the chooser is touched after that.
        VxGtkConnect(dialog, "response", this, [](GtkDialog*, gint response, gpointer self) {
            auto& chooser = *static_cast<VxGtkChooser*>(self);
            if (response == GTK_RESPONSE_ACCEPT || response == GTK_RESPONSE_OK)
                chooser.m_choice = chooser.take();
            chooser.m_isDone = true;
            gtk_widget_hide(chooser.m_dialog);
            chooser.m_backend.chooserAnswered();
        });
        // Shows the children too, so derived classes need not show the widgets that they add.
        gtk_widget_show_all(dialog);
        gtk_window_present(GTK_WINDOW(dialog));
    }

    // Reads the choice from the dialog's widgets. Called for an accepting response only; an empty
    // result leaves the chooser done without a choice.
    virtual std::optional<Choice> take() = 0;

    // Null until run; the destructor arranges for it to be destroyed.
    GtkWidget* m_dialog = nullptr;

private:
    // Told of the response, so it must outlive the chooser.
    VxGtkBackend& m_backend;
    bool m_isDone = false;
    std::optional<Choice> m_choice;
};

// Opens files, picks a folder or names a file to save. The filters keep the order of the request,
// so that the one in use can be reported by its position.
class VxGtkFileChooser final : public VxGtkChooser<VxBackendFileChoice> {
public:
    VxGtkFileChooser(VxGtkBackend& backend, const VxBackendFileRequest& request) : VxGtkChooser(backend)
    {
        using Action = VxBackendFileAction;
        // Opening one file and opening several are the same GTK action and differ only in the
        // multiple selection set below.
        const GtkFileChooserAction action = request.action == Action::Save     ? GTK_FILE_CHOOSER_ACTION_SAVE
                                            : request.action == Action::Folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                                               : GTK_FILE_CHOOSER_ACTION_OPEN;
        const char* accept = request.action == Action::Save     ? "_Save"
                             : request.action == Action::Folder ? "Choose"
                                                                : "_Open";
        GtkWidget* dialog =
            gtk_file_chooser_dialog_new(request.title.c_str(), parentOf(request.owner), action, "_Cancel",
                                        GTK_RESPONSE_CANCEL, accept, GTK_RESPONSE_ACCEPT, nullptr);
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
        // The choice is returned as file paths, which places without a local path could not give.
        gtk_file_chooser_set_local_only(chooser, TRUE);
        gtk_file_chooser_set_select_multiple(chooser, request.action == Action::OpenSeveral);
        // A new folder makes sense when saving or choosing a folder, not when opening what already
        // exists.
        gtk_file_chooser_set_create_folders(chooser,
                                            request.action != Action::Open && request.action != Action::OpenSeveral);
        // GTK asks this when saving, and the accepting response comes only after the user agrees.
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        if (!request.message.empty())
            gtk_file_chooser_set_extra_widget(chooser, gtk_label_new(request.message.c_str()));
        if (!request.folder.empty())
            gtk_file_chooser_set_current_folder(chooser, request.folder.c_str());
        if (!request.name.empty())
            gtk_file_chooser_set_current_name(chooser, request.name.c_str());
        for (const VxBackendFileFilter& wanted : request.filters)
            m_filters.push_back(makeFilter(wanted));
        // One filter applies without a list to choose from; the chooser shows the list only when there is one.
        if (m_filters.size() == 1) {
            gtk_file_chooser_set_filter(chooser, m_filters.front());
        } else {
            for (GtkFileFilter* filter : m_filters)
                gtk_file_chooser_add_filter(chooser, filter);
        }
        run(dialog);
    }

private:
    // Reads paths and filter while the dialog still stands. With several files chosen, each
    // becomes one entry.
    std::optional<VxBackendFileChoice> take() override
    {
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(m_dialog);
        VxBackendFileChoice choice;
        GSList* names = gtk_file_chooser_get_filenames(chooser);
        for (GSList* name = names; name; name = name->next)
            choice.paths.emplace_back(static_cast<const char*>(name->data));
        // Both the list and the names in it belong to the caller; the paths were copied above.
        g_slist_free_full(names, g_free);
        // The position among the request's filters is the result: the second of three gives 1.
        // When no filter is in use the search finds nothing and the field keeps its default.
        const auto chosen = std::ranges::find(m_filters, gtk_file_chooser_get_filter(chooser));
        if (chosen != m_filters.end())
            choice.filter = static_cast<int32_t>(chosen - m_filters.begin());
        return choice;
    }

    std::vector<GtkFileFilter*> m_filters; // The chooser holds them, a single one as its current filter.
};

// Colours go in and out as 0xRRGGBB, and transparency is neither shown nor returned.
class VxGtkColorChooser final : public VxGtkChooser<uint32_t> {
public:
    VxGtkColorChooser(VxGtkBackend& backend, uint32_t initial, const std::string& title, VxWindowPeer* owner)
        : VxGtkChooser(backend)
    {
        GtkWidget* dialog = gtk_color_chooser_dialog_new(title.c_str(), parentOf(owner));
        gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(dialog), FALSE);
        // Each byte becomes a fraction: 0xFF8000 gives 1.0, about 0.502 and 0. Bits above the red
        // byte are ignored.
        const GdkRGBA color{(initial >> 16 & 0xFF) / 255.0, (initial >> 8 & 0xFF) / 255.0, (initial & 0xFF) / 255.0, 1};
        gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &color);
        run(dialog);
    }

private:
    std::optional<uint32_t> take() override
    {
        GdkRGBA color;
        gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(m_dialog), &color);
        // Rounding brings an untouched colour back exactly: 128 / 255.0 times 255 gives 128 even
        // if the product falls just below it. The clamp keeps a component from spilling into the
        // byte beside it.
        const auto byte = [](double component) {
            return static_cast<uint32_t>(std::lround(std::clamp(component, 0.0, 1.0) * 255));
        };
        return byte(color.red) << 16 | byte(color.green) << 8 | byte(color.blue);
    }
};

// The print settings of the engine and of the toolkit, both ways.
constexpr std::pair<int32_t, GtkPageOrientation> kOrientations[] = {
    {0, GTK_PAGE_ORIENTATION_PORTRAIT},
    {1, GTK_PAGE_ORIENTATION_REVERSE_PORTRAIT},
    {2, GTK_PAGE_ORIENTATION_LANDSCAPE},
    {3, GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE},
};
// One-sided, along the short edge, along the long edge.
constexpr GtkPrintDuplex kDuplexes[] = {GTK_PRINT_DUPLEX_SIMPLEX, GTK_PRINT_DUPLEX_VERTICAL,
                                        GTK_PRINT_DUPLEX_HORIZONTAL};

using VxGtkPaperSize = VxGtkOwned<GtkPaperSize, gtk_paper_size_free>;

// A paper of the toolkit's own list where one has the size, so that the dialog shows its name.
VxGtkPaperSize paperOf(int32_t width, int32_t height)
{
    // FALSE leaves out the user's custom sizes. The list and its papers belong to this function,
    // so the match is copied before everything is freed.
    GList* sizes = gtk_paper_size_get_paper_sizes(FALSE);
    VxGtkPaperSize found;
    for (GList* size = sizes; size; size = size->next) {
        auto* paper = static_cast<GtkPaperSize*>(size->data);
        // Sizes come in whole points while papers are defined in millimetres or inches, so less
        // than a point of difference counts as equal. A4 is about 595.28 by 841.89 points and is
        // found for 595 by 842. The first match is kept.
        if (!found && std::abs(gtk_paper_size_get_width(paper, GTK_UNIT_POINTS) - width) < 1 &&
            std::abs(gtk_paper_size_get_height(paper, GTK_UNIT_POINTS) - height) < 1)
            found.reset(gtk_paper_size_copy(paper));
    }
    g_list_free_full(sizes, reinterpret_cast<GDestroyNotify>(gtk_paper_size_free));
    // No listed paper fits, so a custom one carries the exact size; the result is never empty.
    if (!found)
        found.reset(gtk_paper_size_new_custom("custom", "Custom", width, height, GTK_UNIT_POINTS));
    return found;
}

// The setup keeps its own copy of the paper, so the temporary one may go at the end of the
// statement. An orientation that is not in the table leaves GTK's default.
VxGtkOwned<GtkPageSetup> pageSetupOf(const VxPrintDialogSettings& settings)
{
    VxGtkOwned<GtkPageSetup> setup(gtk_page_setup_new());
    gtk_page_setup_set_paper_size(setup.get(), paperOf(settings.paperWidth, settings.paperHeight).get());
    for (const auto& [ours, theirs] : kOrientations)
        if (ours == settings.orientation)
            gtk_page_setup_set_orientation(setup.get(), theirs);
    return setup;
}

// The reverse of pageSetupOf. It changes only paper size and orientation and leaves the other
// settings as they were.
void takePageSetup(GtkPageSetup* setup, VxPrintDialogSettings& settings)
{
    // The paper belongs to the setup and is not freed. Its size is that of the paper itself, not
    // turned by the orientation; rounding gives whole points, 595 by 842 for A4, which paperOf
    // finds again.
    GtkPaperSize* paper = gtk_page_setup_get_paper_size(setup);
    settings.paperWidth = static_cast<int32_t>(std::lround(gtk_paper_size_get_width(paper, GTK_UNIT_POINTS)));
    settings.paperHeight = static_cast<int32_t>(std::lround(gtk_paper_size_get_height(paper, GTK_UNIT_POINTS)));
    for (const auto& [ours, theirs] : kOrientations)
        if (theirs == gtk_page_setup_get_orientation(setup))
            settings.orientation = ours;
}

// Serves for two dialogs, page setup and printing, told apart by m_pageSetup. The initial settings
// are kept as the base of the result, so whatever the dialog does not change comes back as it was
// given.
class VxGtkPrintDialog final : public VxGtkChooser<VxPrintDialogSettings> {
public:
    VxGtkPrintDialog(VxGtkBackend& backend, bool pageSetup, const VxPrintDialogSettings& initial, VxWindowPeer* owner)
        : VxGtkChooser(backend), m_pageSetup(pageSetup), m_initial(initial)
    {
        const VxGtkOwned<GtkPageSetup> setup = pageSetupOf(initial);
        GtkWidget* dialog;
        if (pageSetup) {
            dialog = gtk_page_setup_unix_dialog_new("Page Setup", parentOf(owner));
            gtk_page_setup_unix_dialog_set_page_setup(GTK_PAGE_SETUP_UNIX_DIALOG(dialog), setup.get());
        } else {
            dialog = gtk_print_unix_dialog_new("Print", parentOf(owner));
            GtkPrintUnixDialog* print = GTK_PRINT_UNIX_DIALOG(dialog);
            gtk_print_unix_dialog_set_page_setup(print, setup.get());
            // Names what the application can handle itself, so the dialog offers these controls
            // even where the printer has no support of its own.
            gtk_print_unix_dialog_set_manual_capabilities(
                print, static_cast<GtkPrintCapabilities>(GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_COPIES |
                                                         GTK_PRINT_CAPABILITY_COLLATE | GTK_PRINT_CAPABILITY_SCALE |
                                                         GTK_PRINT_CAPABILITY_GENERATE_PDF));
            const VxGtkOwned<GtkPrintSettings> owned(gtk_print_settings_new());
            GtkPrintSettings* settings = owned.get();
            // Without a name the dialog is left to select a printer by itself.
            if (!initial.printer.empty())
                gtk_print_settings_set_printer(settings, initial.printer.c_str());
            // At least one copy, even when the settings hold zero or less.
            gtk_print_settings_set_n_copies(settings, std::max(initial.copies, 1));
            gtk_print_settings_set_collate(settings, initial.collate);
            // The engine's scale is a factor and GTK's a percentage, so 1 becomes 100.
            gtk_print_settings_set_scale(settings, initial.scale * 100);
            // A value outside the table is not passed on, which also keeps the index within its
            // three entries.
            if (initial.duplex >= 0 && initial.duplex < 3)
                gtk_print_settings_set_duplex(settings, kDuplexes[initial.duplex]);
            if (!initial.ranges.empty()) {
                std::vector<GtkPageRange> ranges;
                ranges.reserve(initial.ranges.size());
                // The engine counts pages from 1 and GTK from 0, so 3 to 5 becomes 2 to 4. The
                // floor keeps a page 0 from turning negative.
                for (const auto& [from, to] : initial.ranges)
                    ranges.push_back({std::max(from - 1, 0), std::max(to - 1, 0)});
                // The ranges take effect only when the pages to print are set to ranges as well.
                gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_RANGES);
                gtk_print_settings_set_page_ranges(settings, ranges.data(), static_cast<gint>(ranges.size()));
            }
            gtk_print_unix_dialog_set_settings(print, settings);
        }
        run(dialog);
    }

private:
    // Starts from the initial settings and overwrites what the dialog lets the user change; for
    // page setup that is paper and orientation alone.
    std::optional<VxPrintDialogSettings> take() override
    {
        VxPrintDialogSettings chosen = m_initial;
        if (m_pageSetup) {
            takePageSetup(gtk_page_setup_unix_dialog_get_page_setup(GTK_PAGE_SETUP_UNIX_DIALOG(m_dialog)), chosen);
            return chosen;
        }
        GtkPrintUnixDialog* print = GTK_PRINT_UNIX_DIALOG(m_dialog);
        takePageSetup(gtk_print_unix_dialog_get_page_setup(print), chosen);
        // This call hands over a reference of its own, which must be released, while the page
        // setup above is borrowed from the dialog.
        const VxGtkOwned<GtkPrintSettings> owned(gtk_print_unix_dialog_get_settings(print));
        GtkPrintSettings* settings = owned.get();
        chosen.copies = std::max(gtk_print_settings_get_n_copies(settings), 1);
        chosen.collate = gtk_print_settings_get_collate(settings);
        chosen.scale = gtk_print_settings_get_scale(settings) / 100;
        const GtkPrintDuplex duplex = gtk_print_settings_get_duplex(settings);
        // A mode missing from the table is found at its end, index 3, and the remainder turns that
        // into 0, one-sided. The indices 0 to 2 stay as they are.
        chosen.duplex = static_cast<int32_t>(std::ranges::find(kDuplexes, duplex) - std::begin(kDuplexes)) % 3;
        // The initial ranges must not survive when the user now prints all pages.
        chosen.ranges.clear();
        if (gtk_print_settings_get_print_pages(settings) == GTK_PRINT_PAGES_RANGES) {
            gint count = 0;
            // The array is allocated for the caller and holds page numbers from 0, so 2 to 4 is
            // returned as 3 to 5.
            const VxGtkOwned<GtkPageRange, g_free> ranges(gtk_print_settings_get_page_ranges(settings, &count));
            for (gint index = 0; index < count; ++index)
                chosen.ranges.emplace_back(ranges.get()[index].start + 1, ranges.get()[index].end + 1);
        }
        // Cleared first, so that a file from the initial settings does not remain when the user
        // now picks a real printer.
        chosen.outputFile.clear();
        // With no printer selected, the name from the initial settings stays.
        if (GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(print)) {
            chosen.printer = gtk_printer_get_name(printer);
            // Printing to a file: the dialog says where.
            const char* uri = gtk_printer_is_virtual(printer)
                                  ? gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI)
                                  : nullptr;
            // The path is null when there is no address or when it does not name a local file;
            // then the printer's name is kept and no file is set.
            if (const VxGtkOwned<gchar, g_free> path(uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr);
                path) {
                // A file takes the place of the printer, so the result never names both.
                chosen.outputFile = path.get();
                chosen.printer.clear();
            }
        }
        return chosen;
    }

    bool m_pageSetup;
    VxPrintDialogSettings m_initial;
};

// A menu for each field, beside its label, over the buttons.
class VxGtkOptionsDialog final : public VxGtkChooser<std::vector<uint32_t>> {
public:
    // Builds one row for each field, with the label in column 0 and the menu in column 1, and
    // preselects the field's chosen entry.
    VxGtkOptionsDialog(VxGtkBackend& backend, const std::string& title, const std::vector<VxOptionsDialogField>& fields,
                       VxWindowPeer* owner)
        : VxGtkChooser(backend)
    {
        GtkWidget* dialog = gtk_dialog_new_with_buttons(title.c_str(), parentOf(owner), GTK_DIALOG_MODAL, "_Cancel",
                                                        GTK_RESPONSE_CANCEL, "_OK", GTK_RESPONSE_OK, nullptr);
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        GtkWidget* grid = gtk_grid_new();
        gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
        gtk_grid_set_column_spacing(GTK_GRID(grid), 12);
        gtk_container_set_border_width(GTK_CONTAINER(grid), 12);
        for (size_t row = 0; row < fields.size(); ++row) {
            GtkWidget* label = gtk_label_new(fields[row].label.c_str());
            gtk_widget_set_halign(label, GTK_ALIGN_END);
            GtkWidget* menu = gtk_combo_box_text_new();
            for (const std::string& choice : fields[row].choices)
                gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(menu), choice.c_str());
            gtk_combo_box_set_active(GTK_COMBO_BOX(menu), static_cast<gint>(fields[row].chosen));
            gtk_grid_attach(GTK_GRID(grid), label, 0, static_cast<gint>(row), 1, 1);
            gtk_grid_attach(GTK_GRID(grid), menu, 1, static_cast<gint>(row), 1, 1);
            // Kept in the order of the fields, which is the order of the values that take returns.
            m_menus.push_back(menu);
        }
        gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), grid);
        // Return accepts and Escape cancels: the menus would take the keys for themselves.
        gtk_widget_grab_focus(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK));
        run(dialog);
    }

private:
    // Returns one index for each field. A menu with nothing selected, such as one without choices,
    // reports -1, which becomes 0, so the result always has as many entries as there are fields.
    std::optional<std::vector<uint32_t>> take() override
    {
        std::vector<uint32_t> chosen;
        chosen.reserve(m_menus.size());
        for (GtkWidget* menu : m_menus)
            chosen.push_back(static_cast<uint32_t>(std::max(gtk_combo_box_get_active(GTK_COMBO_BOX(menu)), 0)));
        return chosen;
    }

    // Borrowed: the menus belong to the dialog, which still stands when take reads them.
    std::vector<GtkWidget*> m_menus;
};

} // namespace

// Returns with the dialog already showing; the answer follows through chooserAnswered. The caller
// owns the chooser, and dropping it has the dialog destroyed about a second later.
std::unique_ptr<VxChooserPeer<VxPrintDialogSettings>>
VxGtkBackend::showPrintDialog(bool pageSetup, const VxPrintDialogSettings& initial, VxWindowPeer* owner)
{
    return std::make_unique<VxGtkPrintDialog>(*this, pageSetup, initial, owner);
}

// The request is read during construction only, so it may go once this returns.
std::unique_ptr<VxChooserPeer<VxBackendFileChoice>> VxGtkBackend::showFileChooser(const VxBackendFileRequest& request)
{
    return std::make_unique<VxGtkFileChooser>(*this, request);
}

// Both the initial colour and the answer are 0xRRGGBB.
std::unique_ptr<VxChooserPeer<uint32_t>> VxGtkBackend::showColorChooser(uint32_t initial, const std::string& title,
                                                                        VxWindowPeer* owner)
{
    return std::make_unique<VxGtkColorChooser>(*this, initial, title, owner);
}

// Labels and choices are copied into the widgets, so the fields need not outlive the call. The
// answer holds indices into each field's choices, not their texts.
std::unique_ptr<VxChooserPeer<std::vector<uint32_t>>>
VxGtkBackend::showOptionsDialog(const std::string& title, const std::vector<VxOptionsDialogField>& fields,
                                VxWindowPeer* owner)
{
    return std::make_unique<VxGtkOptionsDialog>(*this, title, fields, owner);
}
