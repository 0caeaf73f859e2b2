// The widget implementations behind a widget control: a tree of module instances, each reached from the typed language
// as a value of com.norvane.widget.Widget. The root belongs to a host control; children are made by modules and drawn,
// hit and told of events inside their owner's frame.
//
// A value and its implementation live and die together. The host is held weakly, so a root that a timer or the event
// manager keeps alive past its control finds no host and does nothing. Calls that fail leave an error pending.

#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/defined_above/object_handle.h"
#include "foundation/value.h"
#include "graphics/geometry.h"
#include "graphics/handles.h"
#include "modules/custom_value.h"
#include "vm/builtin_function.h"
#include "vm/module.h"

class VxFont;
class VxWidget;
class VxWidgetBase;
enum class VxTool : uint8_t;

// The payload of a widget value. Only the value that was made with the implementation owns it.
struct VxWidgetPayload {
    std::unique_ptr<VxWidgetBase> owned;
    VxWidgetBase* implementation = nullptr;
};

VX_EXPORT VxTypeInfoRef VxWidgetTypeInfo();
using VxWidgetRef = VxCustomValue<VxWidgetPayload, VxWidgetTypeInfo>*;
VX_SCRIPT_TYPE_NAME(VxWidgetRef, "Widget");

// The widget whose handler is running, or null.
inline VxWidgetRef Vxcurrentwidget = nullptr;

// The errors of the widget module.
enum class VxWidgetError : uint8_t { NoCurrentWidget, SizeFormat };
bool VxWidgetThrow(VxWidgetError error); // Always false.

class VxWidgetBase {
public:
    virtual ~VxWidgetBase();
    VxWidgetBase(const VxWidgetBase&) = delete;
    VxWidgetBase& operator=(const VxWidgetBase&) = delete;

    virtual bool isRoot() const = 0;
    // Null while a child is unplaced, and once the host control has gone.
    virtual VxWidget* getHost() const = 0;
    virtual VxWidgetRef getOwner() const = 0;
    virtual VxGRectangle getFrame() const = 0;
    virtual bool getDisabled() const = 0;
    // Null for a child.
    virtual std::shared_ptr<VxFont> getFont() const = 0;

    VxWidgetRef value() const { return m_value; }
    VxScriptInstance* instance() const { return m_instance.get(); }
    const std::vector<VxOwned<VxWidgetRef>>& children() const { return m_children; }

    VxValueRef getAnnotation(VxNameRef name) const;
    [[nodiscard]] bool setAnnotation(VxNameRef name, VxValueRef value);

    bool m_timerPending = false;
    bool m_timerDeferred = false;

protected:
    VxWidgetBase() = default;

private:
    friend struct VxWidgetLifecycle;
    friend class VxWidgetTree;

    VxWidgetRef m_value = nullptr; // Not retained: it owns this.
    VxScriptInstanceRef m_instance;
    std::vector<VxOwned<VxWidgetRef>> m_children; // Bottom first.
    VxOwnedArray m_annotations;
    bool m_tornDown = false;
};

class VxWidgetRoot final : public VxWidgetBase {
public:
    explicit VxWidgetRoot(VxWidget& host);

    bool isRoot() const override { return true; }
    VxWidget* getHost() const override;
    VxWidgetRef getOwner() const override { return nullptr; }
    VxGRectangle getFrame() const override;
    bool getDisabled() const override;
    std::shared_ptr<VxFont> getFont() const override;

private:
    VxHandleOf<VxWidget> m_host;
};

class VxWidgetChild final : public VxWidgetBase {
public:
    VxWidget* getHost() const override;
    bool isRoot() const override { return false; }
    VxWidgetRef getOwner() const override { return m_owner; }
    VxGRectangle getFrame() const override { return m_frame; }
    bool getDisabled() const override { return m_disabled; }
    std::shared_ptr<VxFont> getFont() const override { return nullptr; }

    // "OnGeometryChanged" when it changed.
    void setFrame(const VxGRectangle& frame);
    // "OnParentPropertyChanged" to the subtree when it changed.
    void setDisabled(bool disabled);

private:
    friend class VxWidgetTree;
    friend struct VxWidgetLifecycle;

    VxGRectangle m_frame{};
    VxWidgetRef m_owner = nullptr; // Not retained: it holds this child.
    bool m_disabled = false;
};

// Null for a value of another type.
VxWidgetBase* VxWidgetGetImplementation(VxValueRef value);
inline VxWidgetBase* VxWidgetImplementationOf(VxWidgetRef widget)
{
    return widget ? widget->payload.implementation : nullptr;
}

// Creation: the module of the kind is found, linked and instantiated, and "OnCreate" runs.
[[nodiscard]] bool VxWidgetCreateRoot(VxWidget& host, VxNameRef kind, VxOwned<VxWidgetRef>& root);
[[nodiscard]] bool VxWidgetCreateChild(VxNameRef kind, VxOwned<VxWidgetRef>& child);

// Handler calls by name. A handler that the module lacks counts as a success that gives nothing.

// The event form: with a host, its failure goes to the user; without one it stays pending.
[[nodiscard]] bool VxWidgetCallHandler(VxWidgetRef widget, VxNameRef handler, std::span<VxValueRef> arguments,
                                       VxOwnedValue* result = nullptr);
[[nodiscard]] bool VxWidgetDispatchWithArguments(VxWidgetRef widget, VxNameRef handler, VxProperListRef arguments);
// The blocked form: scripts cannot be reached meanwhile, and a failure goes to the user.
[[nodiscard]] bool VxWidgetCallBlocked(VxWidgetRef widget, VxNameRef handler, std::span<VxValueRef> arguments,
                                       VxOwnedValue* result = nullptr);
// A mouse handler. Passes the event on to the owner when it is missing, fails or returns exactly true.
bool VxWidgetCallMouseHandler(VxWidgetRef widget, VxNameRef handler, std::span<VxValueRef> arguments);

// "OnSave": null when the widget has no state to give or the handler failed; `failed` tells which.
VxOwnedValue VxWidgetSaveState(VxWidgetRef root, bool& failed);
[[nodiscard]] bool VxWidgetLoadState(VxWidgetRef root, VxValueRef state);

// The tree

[[nodiscard]] bool VxWidgetPaint(VxWidgetRef widget, VxGContextRef context);
// In the owner's coordinates; for a root, the card's. Null when the point misses.
VxWidgetRef VxWidgetHitTest(VxWidgetRef widget, float x, float y);
[[nodiscard]] bool VxWidgetOpen(VxWidgetRef widget);
[[nodiscard]] bool VxWidgetClose(VxWidgetRef widget);
[[nodiscard]] bool VxWidgetToolChanged(VxWidgetRef widget, VxTool tool);
// These two go to the widget and each child's subtree, even past a failure.
[[nodiscard]] bool VxWidgetNotifyTree(VxWidgetRef widget, VxNameRef handler);
void VxWidgetRedraw(VxWidgetRef widget);
VxGPoint VxWidgetMapToHost(VxWidgetRef widget, VxGPoint point);
VxGPoint VxWidgetMapFromHost(VxWidgetRef widget, VxGPoint point);
// Whether a is b or one of b's owners.
bool VxWidgetIsAncestorOf(VxWidgetRef a, VxWidgetRef b);

// The relative child may be null.
[[nodiscard]] bool VxWidgetPlaceChild(VxWidgetRef parent, VxWidgetRef child, VxWidgetRef relative, bool below);
[[nodiscard]] bool VxWidgetUnplaceChild(VxWidgetRef parent, VxWidgetRef child);

void VxWidgetScheduleTimer(VxWidgetRef widget, double seconds);
void VxWidgetCancelTimer(VxWidgetRef widget);
// The host's "internal" message has fired for the widget.
void VxWidgetTimerFired(VxWidgetRef widget);

// Runs with the widget as the current one, the widget and its instance kept alive, and the host counted as running a
// handler. Fails with "No current widget." for a widget that has no instance.
[[nodiscard]] bool VxWidgetUseInstance(VxWidgetRef widget, const std::function<bool(VxScriptInstance&)>& use);

// Module properties. False, with no error, when the module exports no property of that name; the types are borrowed.
[[nodiscard]] bool VxWidgetQueryProperty(VxWidgetRef widget, VxNameRef name, VxTypeInfoRef& getter,
                                         VxTypeInfoRef& setter);
[[nodiscard]] bool VxWidgetGetProperty(VxWidgetRef widget, VxNameRef name, VxOwnedValue& value);
[[nodiscard]] bool VxWidgetSetProperty(VxWidgetRef widget, VxNameRef name, VxValueRef value);

// Elements of a keyed property, through the handlers "Get<property>OfElement" (the key) and "Set<property>OfElement"
// (the key and the value). False, with no error, when the module has no such handler with that count of parameters.
// The types, borrowed, are those of the key and of the element.
[[nodiscard]] bool VxWidgetQueryElementHandler(VxWidgetRef widget, VxNameRef property, bool storing,
                                               VxOwnedName& handler, VxTypeInfoRef& keyType,
                                               VxTypeInfoRef& elementType);
// With scripts out of reach, as for the other calls that a module cannot turn into script work; a failure stays
// pending for the property request.
[[nodiscard]] bool VxWidgetCallElementHandler(VxWidgetRef widget, VxNameRef handler, std::span<VxValueRef> arguments,
                                              VxOwnedValue& result);
