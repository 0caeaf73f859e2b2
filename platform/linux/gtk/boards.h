// The X clipboard, and the data of the drag that is over one of the windows or that one of them started.
//
// What the engine offers is kept here whole, so that any program may ask for it while the engine is busy. Asking
// another program runs the toolkit's loop until it answers, for a short while at most, so a program that never answers
// holds nothing up. Text targets are all served from the UTF-8 text, and any of them is read as UTF8_STRING.

#pragma once

#include "platform/linux/gtk/toolkit.h"

#include <memory>

class VxGtkWindow;

// Runs the toolkit's loop until the answer comes or the time is up.
class VxGtkAnswer {
public:
    std::optional<std::string> bytes;
    bool asText = false; // Any text target, read as UTF-8.
    bool isDone = false;

    // Shared with the callback, which may come after the caller gave up.
    static std::shared_ptr<VxGtkAnswer> make() { return std::make_shared<VxGtkAnswer>(); }
    static gpointer hold(const std::shared_ptr<VxGtkAnswer>& answer);
    // Takes back what hold gave; the last holder frees the answer.
    static std::shared_ptr<VxGtkAnswer> release(gpointer held);
    void awaitFor(double seconds);
};

// The targets and bytes on offer, in the form that the toolkit serves them.
class VxGtkOffer {
public:
    void set(std::vector<VxBackendRepresentation> representations);
    bool isEmpty() const { return m_representations.empty(); }
    GtkTargetList* makeTargetList() const;
    std::vector<std::string> listTargets() const;
    std::optional<std::string> find(const std::string& target) const;
    // The representation of the target's info number.
    void serve(GtkSelectionData* data, guint info) const;

private:
    std::vector<VxBackendRepresentation> m_representations;
};

class VxGtkClipboard final : public VxBoardPeer {
public:
    explicit VxGtkClipboard(GdkDisplay* display);
    ~VxGtkClipboard() override;

    bool isOwned() override { return m_isOwned; }
    uint32_t getChangeCount() override { return m_changes; }
    std::optional<std::vector<std::string>> getTargets() override;
    std::optional<std::string> fetch(const std::string& target) override;
    bool offer(std::vector<VxBackendRepresentation> representations) override;
    bool store() override;

private:
    GtkClipboard* m_clipboard;
    GObject* m_owner;
    VxGtkOffer m_offer;
    bool m_isOwned = false;
    uint32_t m_changes = 0;
};

// A drag from another program is read through the window that it is over; one from the engine serves what was offered.
class VxGtkDragBoard final : public VxBoardPeer {
public:
    bool isOwned() override { return m_context == nullptr || m_isOurs; }
    uint32_t getChangeCount() override { return m_changes; }
    std::optional<std::vector<std::string>> getTargets() override;
    std::optional<std::string> fetch(const std::string& target) override;
    bool offer(std::vector<VxBackendRepresentation> representations) override;
    bool store() override { return true; }

    const VxGtkOffer& getOffer() const { return m_offer; }
    // The drag over a window, from its first move until it leaves or is dropped.
    void enter(GtkWidget* widget, GdkDragContext* context, guint32 time);
    void leave(GdkDragContext* context);
    // What the window received for a fetch.
    void received(GtkSelectionData* data);

private:
    VxGtkOffer m_offer;
    GtkWidget* m_widget = nullptr;
    GdkDragContext* m_context = nullptr; // Borrowed: the toolkit keeps it while the drag lasts.
    guint32 m_time = 0;
    bool m_isOurs = false;
    uint32_t m_changes = 0;
    std::shared_ptr<VxGtkAnswer> m_pending;
};

// The image file data as PNG, through the image loaders.
std::optional<std::string> VxGtkConvertImageToPng(const std::string& image);
std::optional<std::string> VxGtkEncodePng(GdkPixbuf* pixbuf);
