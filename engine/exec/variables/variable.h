// A named holder of one value: a local, a parameter, a script local, a global or one of the engine's own variables.
//
// Text, data and arrays change in place while the variable alone holds them. Reading shares the value instead of
// copying it, and the next change then works on a copy, so a value that was read never changes under its reader.

#pragma once

#include <cstdint>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/run_state.h"
#include "engine/core/values/exec_value.h"
#include "foundation/array.h"
#include "foundation/string.h"

class VxExecutionContext;

enum class VxPutMode : uint8_t { Into = 0, After = 1, Before = 2 };

// The keys of an element, outermost first. The empty path is the whole variable.
using VxKeyPath = std::span<const VxArrayKey>;

// Whether the debugger watches any variable.
inline constexpr bool& Vxhaswatchedvariables = Vxpathflags.hasWatchedVariables;

class VxVariable {
public:
    VxVariable() = default;
    explicit VxVariable(VxNameRef name) : m_name(VxRetained(name)) {}
    // Without an initial value the variable reads as its own name until something is stored.
    VxVariable(VxNameRef name, VxValueRef initialValue)
        : m_value(VxRetained(initialValue ? initialValue : name)),
          m_name(VxRetained(name)),
          m_flags(initialValue ? 0 : kNeverAssigned)
    {}
    // Holding a value from the start, as a parameter does; or reading as its name, which it holds. The name may be
    // null.
    VxVariable(VxNameRef name, VxExecValue value, bool neverAssigned = false)
        : m_value(std::move(value)), m_name(VxRetained(name)), m_flags(neverAssigned ? kNeverAssigned : 0)
    {}
    VxVariable(const VxVariable&) = delete;
    VxVariable& operator=(const VxVariable&) = delete;

    // Globals are caseless and live until shut-down. One whose name begins with "$" mirrors the environment.
    static VxVariable& findOrCreateGlobal(VxNameRef name);
    static VxVariable* findGlobal(VxNameRef name);
    static VxVariable* findGlobalByCString(const char* name);
    static std::vector<VxVariable*> globals(); // Newest first.
    static bool isEnvironmentName(VxNameRef name);

    VxNameRef name() const;
    bool isGlobal() const { return (m_flags & kGlobal) != 0; }
    bool isNeverAssigned() const { return (m_flags & kNeverAssigned) != 0; }
    bool isClear() const { return m_value.isNone(); }
    bool isArray() const { return m_value.isArray(); }

    // Reading. A missing element reads as the empty string.

    const VxExecValue& value() const { return m_value; }
    // The text that the variable alone holds, which may grow in place before it synchronizes; else null.
    VxStringRef ownMutableText() const
    {
        const bool own = m_value.kind() == VxExecValueKind::StringRef &&
                         VxValueGetRetainCount(m_value.asValue()) == 1 && VxStringIsMutable(m_value.asString());
        return own ? m_value.asString() : nullptr;
    }
    VxValueRef getValueRef(); // Borrowed until the next store; boxes a number in place.
    VxValueRef getValueRefOnPath(VxKeyPath path, bool caseSensitive);
    VxValueRef findElement(VxKeyPath path, bool caseSensitive) const; // Null when it is missing.
    VxOwnedValue copyValue() const;                                   // Immutable.

    // Stores that tell nobody.

    [[nodiscard]] bool setValueRef(VxValueRef value);
    [[nodiscard]] bool setValueOnPath(VxKeyPath path, bool caseSensitive, VxValueRef value);
    void assign(VxExecValue&& value)
    {
        m_flags &= ~kNeverAssigned;
        m_value = std::move(value);
    }
    void setNumber(double number) { assign(VxExecValue(number)); }
    // Holds a value that can no longer change, as an element of an array that can no longer change is, sharing it
    // with its other holders.
    void holdImmutable(VxValueRef value)
    {
        m_flags &= ~kNeverAssigned;
        m_value.setValueRef(value);
    }
    // Rewrites the text in place while the variable alone holds it, as a read into "it" line after line does.
    [[nodiscard]] bool setNativeChars(std::span<const uint8_t> chars);
    void clear() { assign(VxExecValue()); }
    void clearNeverAssigned();

    // Stores that a script makes. Each ends with synchronize.

    [[nodiscard]] bool setValue(VxExecutionContext& context, VxValueRef value, VxPutMode mode = VxPutMode::Into);
    [[nodiscard]] bool setOnPath(VxExecutionContext& context, VxValueRef value, VxKeyPath path, VxPutMode mode);
    [[nodiscard]] bool setExecValue(VxExecutionContext& context, VxExecValue&& value, VxPutMode mode = VxPutMode::Into)
    {
        if (mode != VxPutMode::Into)
            return setExecValueOnPath(context, std::move(value), {}, mode);
        value.detach();
        assign(std::move(value));
        synchronize(context);
        return true;
    }
    [[nodiscard]] bool setExecValueOnPath(VxExecutionContext& context, VxExecValue&& value, VxKeyPath path,
                                          VxPutMode mode);
    // Puts the text before or after the whole value, as a put before or after does with a string of it. The text must
    // not be the variable's own changeable text.
    [[nodiscard]] bool putText(VxExecutionContext& context, VxTextView text, VxPutMode mode);
    // Puts the value into the element of the key, as setExecValueOnPath does with that one key.
    [[nodiscard]] bool setElement(VxExecutionContext& context, VxArrayKey key, VxExecValue&& value);
    // The same for a key given by its name, as a written one is.
    [[nodiscard]] bool setElementByName(VxExecutionContext& context, VxNameRef name, VxExecValue&& value);
    // The same with the name of the text for key, found by the text alone where the array can tell it so.
    [[nodiscard]] bool setSpelledElement(VxExecutionContext& context, VxStringRef text, VxExecValue&& value);
    // The same for the element whose key the comma makes of two whole numbers, found by their values where the array
    // can tell it so.
    [[nodiscard]] bool setPairElement(VxExecutionContext& context, int64_t first, int64_t second, VxExecValue&& value);
    // The range counts code units, or bytes where data goes into data.
    [[nodiscard]] bool replaceRange(VxExecutionContext& context, VxValueRef value, VxRange range, VxKeyPath path = {});
    [[nodiscard]] bool deleteRange(VxExecutionContext& context, VxRange range, VxKeyPath path = {});
    // Puts the units in place of the range of the variable's text, as replaceRange does with a string of them. The
    // units must not be the variable's own.
    [[nodiscard]] bool replaceRangeWithText(VxExecutionContext& context, VxRange range, VxTextView units);

    // Replaces the number that the element of `key` holds by `operation` of it and `amount`, as add and its kin do.
    // NotANumber, with nothing changed, when the variable is no array or the element is missing or no number; Failed
    // when the operation throws or there is no memory.
    enum class NumberChange : uint8_t { Changed, Failed, NotANumber };
    using NumberOperation = void (*)(VxExecutionContext&, double, double, double&);
    [[nodiscard]] NumberChange changeElementNumber(VxExecutionContext& context, VxArrayKey key,
                                                   NumberOperation operation, double amount);
    // The same for an element of nested arrays, which all must be there.
    [[nodiscard]] NumberChange changeElementNumberOnPath(VxExecutionContext& context, VxKeyPath path,
                                                         NumberOperation operation, double amount);
    // The same for the element whose key has this text, when the array can tell it by the text alone; NotANumber,
    // with nothing changed, when it cannot. An element that no key can stand for is added, as a missing element that
    // counts from empty would be.
    [[nodiscard]] NumberChange changeSpelledElementNumber(VxExecutionContext& context, VxStringRef text,
                                                          NumberOperation operation, double amount);
    // The same for the element whose key the comma makes of two whole numbers, when the array can tell it by their
    // values; NotANumber, with nothing changed, when it cannot or has no such element.
    [[nodiscard]] NumberChange changePairElementNumber(VxExecutionContext& context, int64_t first, int64_t second,
                                                       NumberOperation operation, double amount);

    // Deletes the value or one element, without synchronizing.
    [[nodiscard]] bool remove(VxExecutionContext& context, VxKeyPath path = {});

    // Gives up the value, leaving the variable clear, so that a command can change it in place and store it back.
    VxExecValue take() { return std::move(m_value); }
    // Lets go of the value without releasing it, leaving the variable clear, for a program that is about to end and
    // may leave its values to the system (VxValuesMayBeAbandoned).
    void abandonValue()
    {
        if (m_value.isValueRef())
            std::ignore = m_value.takeValue().take();
    }

    // Carries a change to the environment, the message box or the debugger.
    void synchronize(VxExecutionContext& context)
    {
        if (((m_flags & (kMessageBox | kEnvironment)) | Vxhaswatchedvariables) != 0) [[unlikely]]
            announceChange(context);
    }

private:
    friend class VxCallFrame; // Makes its slots with names that the handler lends.
    friend class VxGlobalVariables;

    static constexpr uint8_t kMessageBox = 1 << 0;
    static constexpr uint8_t kEnvironment = 1 << 1;
    static constexpr uint8_t kGlobal = 1 << 2;
    static constexpr uint8_t kNeverAssigned = 1 << 4;
    // The units that a text rewritten in place may leave unused beyond four times its own length.
    static constexpr uint32_t kKeptSlack = 256;

    template<typename Edit>
    bool editOnPath(VxKeyPath path, bool caseSensitive, Edit edit);
    bool splice(VxExecutionContext& context, const VxExecValue& value, VxRange range, VxKeyPath path);
    bool makeArrayUnshared();
    bool makeArrayOfOwn();
    NumberChange changeNumberIn(VxExecutionContext& context, VxValueRef& element, NumberOperation operation,
                                double amount);
    NumberChange changeTextNumberIn(VxExecutionContext& context, VxValueRef& element, NumberOperation operation,
                                    double amount);
    NumberChange addSpelledElement(VxExecutionContext& context, VxStringRef text, NumberOperation operation,
                                   double amount);
    VxOwnedString environmentName() const;
    void announceChange(VxExecutionContext& context);

    VxExecValue m_value;
    VxOwnedName m_name;
    uint8_t m_flags = 0;
};

// The engine's own variables, which exist from start-up to shut-down. The engine's names of them are references into
// this.
struct VxEngineVariables {
    VxVariable* result = nullptr;
    VxVariable* urlResult = nullptr;
    VxVariable* dialogData = nullptr;
    VxVariable* message = nullptr; // The global "msg".
    VxVariable* each = nullptr;    // The global "each".
};

inline constinit VxEngineVariables Vxenginevariables;

inline constexpr VxVariable*& Vxresult = Vxenginevariables.result;
inline constexpr VxVariable*& Vxurlresult = Vxenginevariables.urlResult;
inline constexpr VxVariable*& Vxdialogdata = Vxenginevariables.dialogData;
inline constexpr VxVariable*& Vxmessagevariable = Vxenginevariables.message;
inline constexpr VxVariable*& Vxeach = Vxenginevariables.each;
