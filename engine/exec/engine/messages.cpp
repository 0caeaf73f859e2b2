#include "engine/exec/engine/messages.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/error_list.h"
#include "engine/core/exec_errors.h"
#include "engine/core/global_names.h"
#include "engine/core/util/c_strings.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/exec/engine/control.h"
#include "engine/objects/defined_above/parsed_script.h"
#include "engine/objects/message_path.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/script_lists.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/system.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/unicode/properties.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace VxExecErrors {
constexpr VxExecError DispatchFailed{675};
constexpr VxExecError TooManyPendingMessages{807};
} // namespace VxExecErrors

namespace {

bool isSpace(char16_t unit)
{
    return unit < kVxFirstNonAscii ? VxCharIsSpace(unit) : VxUnicodeIsWhitespace(unit);
}

// A whole number written in digits alone evaluates to the word of its digits, as a written number does in a script, so
// it needs no reader.
bool isWrittenDigits(VxTextView text)
{
    constexpr uint32_t kMostDigits = 9;
    if (text.empty() || text.length() > kMostDigits)
        return false;
    for (uint32_t index = 0; index < text.length(); ++index) {
        if (text[index] < u'0' || text[index] > u'9')
            return false;
    }
    return true;
}

// The place among COUNT that a short spelling picks, by a hash of its bytes.
size_t placeOfSpelling(std::string_view spelling, size_t count)
{
    uint32_t hash = 2166136261U;
    for (const char byte : spelling)
        hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619U;
    return (hash ^ (hash >> 16)) % count;
}

// A script sends the same few messages, with the same written numbers, over and over. The names last made from short
// native text are kept with their spelling, each in the place that its spelling picks: since a name is found by its
// spelling, and these stay alive, the table would give the same ones again. A message and the numbers sent with it
// take different places, so they do not push one another out. They are never given back, so that nothing is released
// after the table has gone.
class RecentNames {
public:
    bool find(VxTextView text, VxOwnedName& name) const
    {
        const Entry& entry = m_entries[placeOf(text.nativeView())];
        if (entry.name == nullptr || entry.spelling != text.nativeView())
            return false;
        name = VxRetained(entry.name);
        return true;
    }

    void keep(VxTextView text, VxNameRef name)
    {
        Entry& entry = m_entries[placeOf(text.nativeView())];
        if (entry.name != nullptr)
            VxValueRelease(VxValueOf(entry.name));
        entry.spelling.assign(text.nativeView());
        entry.name = VxValueRetain(name);
    }

    static bool suits(VxTextView text) { return text.isNative() && text.length() <= kLongest; }

private:
    static constexpr size_t kCount = 32;
    static constexpr uint32_t kLongest = 32;
    struct Entry {
        std::string spelling;
        VxNameRef name = nullptr;
    };

    static size_t placeOf(std::string_view spelling) { return placeOfSpelling(spelling, kCount); }

    std::array<Entry, kCount> m_entries;
};

RecentNames& recentNames()
{
    static RecentNames& names = *new RecentNames;
    return names;
}

// The name of a text, made without a string of its own.
bool nameOf(VxTextView text, VxOwnedName& name)
{
    const bool cached = RecentNames::suits(text);
    if (cached && recentNames().find(text, name))
        return true;
    const bool made = text.isNative() ? VxNameCreateWithNativeChars(text.native(), text.length(), name.out())
                                      : VxNameCreateWithChars(text.units(), text.length(), name.out());
    if (made && cached)
        recentNames().keep(text, name.get());
    return made;
}

// The name of a message: its text up to the first space. Where that ends, or nothing when the name cannot be made.
std::optional<uint32_t> nameBeforeSpace(VxTextView view, VxOwnedName& name)
{
    uint32_t nameEnd = 0;
    while (nameEnd < view.length() && !isSpace(view[nameEnd]))
        ++nameEnd;
    if (!nameOf(view.slice({0, nameEnd}), name))
        return std::nullopt;
    return nameEnd;
}

void addWord(VxOwnedName word, VxArgumentList& arguments)
{
    arguments.addEmpty().valueSlot().setName(std::move(word));
}

// What splitting a short native text gave, when every argument was written digits: nothing was evaluated, so the same
// text splits the same way again. A script sends a few such texts over and over ("bump 3"), each kept in the place that
// its spelling picks. Like the names above, the entries are never given back.
class RecentMessages {
public:
    static constexpr uint32_t kMostWords = 4;

    bool find(VxTextView text, VxOwnedName& name, VxArgumentList& arguments) const
    {
        if (!suits(text))
            return false;
        const Entry& entry = m_entries[placeOf(text.nativeView())];
        if (entry.name == nullptr || entry.spelling != text.nativeView())
            return false;
        name = VxRetained(entry.name);
        for (uint32_t index = 0; index < entry.wordCount; ++index)
            addWord(VxRetained(entry.words[index]), arguments);
        return true;
    }

    // The words are the arguments, in order.
    void keep(VxTextView text, VxNameRef name, std::span<const VxNameRef> words)
    {
        if (!suits(text))
            return;
        Entry& entry = m_entries[placeOf(text.nativeView())];
        entry.release();
        entry.spelling.assign(text.nativeView());
        entry.name = VxValueRetain(name);
        for (const VxNameRef word : words)
            entry.words[entry.wordCount++] = VxValueRetain(word);
    }

private:
    static constexpr size_t kCount = 64;
    static constexpr uint32_t kLongest = 48;
    struct Entry {
        void release()
        {
            if (name != nullptr)
                VxValueRelease(VxValueOf(std::exchange(name, nullptr)));
            for (uint32_t index = 0; index < wordCount; ++index)
                VxValueRelease(VxValueOf(words[index]));
            wordCount = 0;
        }

        std::string spelling;
        VxNameRef name = nullptr;
        std::array<VxNameRef, kMostWords> words{};
        uint32_t wordCount = 0;
    };

    static bool suits(VxTextView text) { return text.isNative() && text.length() <= kLongest; }

    static size_t placeOf(std::string_view spelling) { return placeOfSpelling(spelling, kCount); }

    std::array<Entry, kCount> m_entries;
};

RecentMessages& recentMessages()
{
    static RecentMessages& messages = *new RecentMessages;
    return messages;
}

bool addArgument(VxExecutionContext& context, VxTextView source, VxArgumentList& arguments)
{

    VxOwnedString text;
    if (!VxStringCreateWithText(source, text.out()))
        return false;
    const VxErrorLock lock;
    VxExecValue value;
    if (!context.evalExprTextAsExecValue(text, value) || context.hasError())
        value.setString(std::move(text));
    context.ignoreError();
    arguments.add(std::move(value));
    return true;
}

VxObject& targetOrMe(VxExecutionContext& context, VxObject* target)
{
    return target != nullptr ? *target : *context.object();
}

void runUnhandledMessage(VxExecutionContext& context, VxObject& target, VxNameRef name, VxArguments arguments)
{
    // Run as a statement of the target, the message would reach a handler that is not meant for outsiders.
    const VxScriptHandler* handler = target.findHandler(VxHandlerKind::Command, name);
    if (handler != nullptr && VxHandlerIsPrivate(*handler))
        return context.throwError(VxExecErrors::SendFailed, name);

    if (!target.runMessageAsStatement(name, arguments))
        context.throwError(VxExecErrors::CommandCall, name);
}

void sendSplit(VxExecutionContext& context, VxNameRef name, VxArguments arguments, VxObject& target,
               bool changeDefaultStack)
{
    const VxScopedValue unlocked(Vxlockmessages, false);
    const VxExecutionStackEntry caller(context, context.line(), context.column());
    const VxExecStatus status = target.sendMessage(name, arguments, changeDefaultStack, true);
    if (status == VxExecStatus::Error)
        context.throwError(VxExecErrors::SendFailed, name);
    else if (status == VxExecStatus::NotHandled)
        runUnhandledMessage(context, target, name, arguments);
}

void VxEngineSendScript(VxExecutionContext& context, VxStringRef text, VxObject& target, bool changeDefaultStack)
{
    const VxObjectPin pin(target);
    VxOwnedName name;
    VxArgumentList arguments;
    if (!VxEngineSplitMessage(context, text, name, arguments))
        return context.setError();
    sendSplit(context, name, arguments, target, changeDefaultStack);
}

VxExecStatus deliver(VxExecutionContext& context, VxHandlerKind kind, VxNameRef message, VxObject& target,
                     VxArguments arguments)
{
    const VxScopedValue aimed(Vxtarget, {target.weakHandle()});
    const VxScopedValue unlocked(Vxlockmessages, false);
    const VxScopedValue current(Vxcurrentcontext, &context);
    const VxExecutionStackEntry caller(context, context.line(), context.column());

    const VxExecStatus front = VxUtilSendToFrontScripts(kind, message, arguments);
    if (!VxExecStatusContinues(front))
        return front;
    const VxScopedValue dynamic(Vxdynamicpath, Vxdynamiccard.isValid());
    return target.handle(kind, message, arguments, &target);
}

VxNameRef outcomeOf(VxExecStatus status)
{
    switch (status) {
    case VxExecStatus::Normal:
    case VxExecStatus::ExitHandler: return VxNames::Handled;
    case VxExecStatus::Pass: return VxNames::Passed;
    case VxExecStatus::NotHandled:
    case VxExecStatus::NotFound: return VxNames::Unhandled;
    default: return kVxEmptyName;
    }
}

} // namespace

bool VxEngineSplitMessage(VxExecutionContext& context, VxStringRef text, VxOwnedName& name, VxArgumentList& arguments)
{
    if (recentMessages().find(VxStringGetView(text), name, arguments))
        return true;

    // Evaluating an argument may change the variable that the text came from.
    VxOwnedString source;
    if (!VxStringCopy(text, source.out()))
        return false;
    const VxTextView view = VxStringGetView(source);
    const std::optional<uint32_t> nameEnd = nameBeforeSpace(view, name);
    if (!nameEnd)
        return false;

    // The words made so far, while every argument is one.
    std::array<VxNameRef, RecentMessages::kMostWords> words;
    uint32_t wordCount = 0;
    bool onlyWords = true;
    bool quoted = false;
    for (uint32_t start = *nameEnd + 1, end = start; end <= view.length(); ++end) {
        const char16_t unit = end < view.length() ? view[end] : u',';
        if (unit == '"') {
            quoted = !quoted;
        } else if (unit == ',' && !quoted) {
            const VxTextView piece = view.slice({start, end - start});
            if (isWrittenDigits(piece)) {
                VxOwnedName word;
                if (!nameOf(piece, word))
                    return false;
                if (wordCount < words.size())
                    words[wordCount++] = word.get();
                else
                    onlyWords = false;
                addWord(std::move(word), arguments);
            } else {
                onlyWords = false;
                if (!addArgument(context, piece, arguments))
                    return false;
            }
            start = end + 1;
        }
    }
    if (onlyWords)
        recentMessages().keep(view, name.get(), std::span(words).first(wordCount));
    return true;
}

bool VxEngineMessageNameOfWord(VxStringRef word, VxOwnedName& name)
{
    const VxTextView view = VxStringGetView(word);
    if (view.empty())
        return false;
    for (uint32_t index = 0; index < view.length(); ++index) {
        if (isSpace(view[index]))
            return false;
    }
    return nameOf(view, name);
}

bool VxEngineAddWrittenArgument(VxTextView text, VxArgumentList& arguments)
{
    if (!isWrittenDigits(text))
        return false;
    // The digits of a whole number without a leading zero spell the name of that index.
    constexpr uint32_t kMostIndexDigits = 3;
    if (text.length() <= kMostIndexDigits && (text[0] != u'0' || text.length() == 1)) {
        int32_t index = 0;
        for (uint32_t place = 0; place < text.length(); ++place)
            index = index * 10 + (text[place] - u'0');
        return VxEngineAddIndexArgument(index, arguments);
    }
    VxOwnedName word;
    if (!nameOf(text, word))
        return false;
    addWord(std::move(word), arguments);
    return true;
}

bool VxEngineAddIndexArgument(int32_t index, VxArgumentList& arguments)
{
    VxOwnedName word;
    if (!VxNameCreateWithIndex(index, word.out()))
        return false;
    addWord(std::move(word), arguments);
    return true;
}

bool VxEngineSplitWrittenMessage(VxStringRef text, VxOwnedName& name, std::vector<VxOwnedName>& words)
{
    const VxTextView view = VxStringGetView(text);
    const std::optional<uint32_t> nameEnd = nameBeforeSpace(view, name);
    if (!nameEnd)
        return false;
    if (*nameEnd == view.length())
        return true;
    for (uint32_t start = *nameEnd + 1, end = start; end <= view.length(); ++end) {
        if (end < view.length() && view[end] != ',')
            continue;
        const VxTextView piece = view.slice({start, end - start});
        if (!isWrittenDigits(piece) || !nameOf(piece, words.emplace_back()))
            return false;
        start = end + 1;
    }
    return true;
}

void VxEngineExecSendSplit(VxExecutionContext& context, VxNameRef name, VxArguments arguments, VxObject* target,
                           bool isSend)
{
    VxObject& receiver = targetOrMe(context, target);
    const VxObjectPin pin(receiver);
    sendSplit(context, name, arguments, receiver, isSend);
}

void VxEngineExecSend(VxExecutionContext& context, VxStringRef text, VxObject* target)
{
    VxEngineSendScript(context, text, targetOrMe(context, target), true);
}

void VxEngineExecCall(VxExecutionContext& context, VxStringRef text, VxObject* target)
{
    VxEngineSendScript(context, text, targetOrMe(context, target), false);
}

void VxEngineExecSendInTime(VxExecutionContext& context, VxStringRef text, VxObject* target, double delay,
                            VxFunctionId unit)
{
    const VxObjectHandle receiver = &targetOrMe(context, target);
    VxOwnedName name;
    VxArgumentList arguments;
    if (!VxEngineSplitMessage(context, text, name, arguments))
        return context.setError();
    if (!receiver)
        return; // An argument has deleted it, which cancels its messages.

    const double time = VxSystemGetCurrentTime() + VxDurationInSeconds(delay, unit);
    if (!Vxscreen->sendInTime(*receiver.get(), name, time, std::move(arguments)))
        context.throwError(VxExecErrors::TooManyPendingMessages, name);
}

void VxEngineExecCancelMessage(VxExecutionContext&, uint32_t id)
{
    if (id != 0)
        Vxscreen->cancelMessageId(id);
}

void VxEngineExecDispatch(VxExecutionContext& context, VxHandlerKind kind, VxNameRef message, VxObject* target,
                          VxArguments arguments)
{
    if (Vxscreen->checkAbortKey())
        return context.throwError(VxExecErrors::CallAborted);

    VxObject& receiver = targetOrMe(context, target);
    const VxObjectPin pin(receiver);
    const VxHandleOf<VxStack> outerStack = VxHandleOf<VxStack>::of(Vxdefaultstack);
    VxStack* const targetStack = Vxdefaultstack = receiver.getStack();

    const VxExecStatus status = deliver(context, kind, message, receiver, arguments);

    // A handler that chose another default stack keeps its choice.
    if (Vxdefaultstack == targetStack && outerStack)
        Vxdefaultstack = outerStack.get();
    context.setItToValue(outcomeOf(status));
    if (status == VxExecStatus::Error)
        context.throwError(VxExecErrors::DispatchFailed, message);
}
