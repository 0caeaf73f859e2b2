// The widget control: a control whose looks and behaviour come from a widget module of the typed language.
//
// The control holds the kind, the name of its module, and the root of a tree of implementations. It is unbound while
// its module cannot be found, linked, made or loaded: it then shows a placeholder, and keeps the state that it was
// given, so that saving or copying it loses nothing. Widgets are stored only in the newest stack-file format.

#pragma once

#include "engine/objects/control.h"
#include "widget/implementation.h"

class VxWidget final : public VxControl {
public:
    VxWidget();
    VxWidget(const VxWidget& source);
    ~VxWidget() override;

    static VxWidget* from(VxObject* object);

    // Once, on a control that has no kind yet. Gives whether it became bound. A module that cannot be found or made
    // leaves its error pending.
    bool bindToKind(VxNameRef kind, VxValueRef state);
    VxWidgetRef getImplementation() const { return m_root.get(); }
    VxNameRef getKind() const { return m_kind; }
    using VxObject::getState;
    // Through "OnSave", as a script value. Null when the widget gives none; a failure is thrown into the context.
    VxOwnedValue getState(VxExecutionContext& context);

    std::unique_ptr<VxControl> clone() const override;
    const VxPropertyTable& getPropertyTable() const override;
    bool visitSelf(VxObjectVisitor& visitor) override;
    bool deleteObject() override;

    void draw(VxDrawingContext& context, const VxRectangle& dirty, bool isolated, bool sprite) override;
    bool intersectsRect(const VxRectangle& rect) override;
    VxControl* hitTest(int16_t x, int16_t y) override;

    bool keyDown(VxStringRef text, uint32_t key) override;
    bool keyUp(VxStringRef text, uint32_t key) override;
    void focusIn() override;
    void focusOut() override;
    bool mouseMove(int16_t x, int16_t y) override;
    void mouseLeave() override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool releasedOutside) override;
    bool doubleDown(uint16_t button) override;
    bool doubleUp(uint16_t button) override;
    void timer(VxNameRef message, VxArguments arguments) override;

    void recompute() override;
    void SetDisabled(uint32_t part, bool disabled) override;
    void nativeLayerOpen() override;
    void nativeLayerClose() override;
    void toolChanged(VxTool tool) override;
    void layerChanged() override;
    void visibilityChanged(bool visible) override;
    void geometryChanged(const VxRectangle& rect) override;

    bool getProperty(VxExecutionContext& context, uint32_t part, VxPropertyId property, VxNameRef key, bool effective,
                     VxExecValue& value) override;
    bool setProperty(VxExecutionContext& context, uint32_t part, VxPropertyId property, VxNameRef key, bool effective,
                     VxExecValue value) override;
    bool getCustomProperty(VxExecutionContext& context, VxNameRef setName, VxNameRef property,
                           VxExecValue& value) override;
    bool setCustomProperty(VxExecutionContext& context, VxNameRef setName, VxNameRef property,
                           const VxExecValue& value) override;
    // The element of the keyed property name[key], through the module's element handler. Nothing when the module has
    // no such handler, so the request is the object's own.
    std::optional<bool> accessModuleElement(VxExecutionContext& context, VxNameRef name, VxNameRef key, bool storing,
                                            VxExecValue& value);

    VxIOStatus save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version) override;
    VxIOStatus load(VxFileHandle& file, uint32_t version) override;
    VxIOStatus saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version) override;
    VxIOStatus loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length) override;

private:
    bool isBrowsing() const;
    // What saving and copying keep: the root's state, or else the state that a failed bind was given. Fails only when
    // "OnSave" does.
    [[nodiscard]] bool copyState(VxOwnedValue& state) const;
    void drawPlaceholder(VxDrawingContext& context, const VxRectangle& dirty);
    void paintForPrinter(VxDrawingContext& context, const VxRectangle& dirty);

    VxOwnedName m_kind;
    VxOwnedValue m_keptState;
    VxOwned<VxWidgetRef> m_root;
};
