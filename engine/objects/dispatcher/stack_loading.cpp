// Making a stack of a file: a stack file, a script-only stack or, for the first file of a run, a plain script.

#include "engine/core/defined_above/result.h"
#include "engine/core/global_names.h"
#include "engine/core/invocation.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/files/stack_file.h"
#include "engine/objects/hypercard/importer.h"
#include "engine/objects/parent_script.h"
#include "engine/objects/stack/stack.h"
#include "engine/program/startup.h"
#include "engine/script/script_reader.h"
#include "engine/system/file_io.h"
#include "engine/system/text_encodings.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>

namespace {

// Holds what parseScriptOnlyFile takes from a file. Both members own their values, so they outlive
// the reader and the text.
struct ScriptOnlyFile {
    VxOwnedName name;
    VxOwnedString script;
};

// Puts the message in the result and returns null, so that a loader can report and give up in one
// return statement.
VxStack* fail(const char* message)
{
    VxResultSetToCString(message);
    return nullptr;
}

// The span borrows the bytes, so the data must stay alive for as long as the span is used.
std::span<const uint8_t> bytesOf(VxDataRef data)
{
    return {VxDataGetBytePtr(data), VxDataGetLength(data)};
}

// Native text, unless a UTF-8 or UTF-16 mark says otherwise.
VxOwnedString decodeText(std::span<const uint8_t> bytes)
{
    VxByteOrderMark mark = VxSystemFindByteOrderMark(bytes);
    // A mark at or beyond Utf32 in the enumeration is not decoded here. Searching no bytes gives
    // the answer for unmarked text, so such a file is read as native text from its first byte.
    if (mark.encoding >= VxFileEncoding::Utf32)
        mark = VxSystemFindByteOrderMark({});
    bytes = bytes.subspan(mark.length);

    // parseScriptOnlyFile cuts lines at \n alone, so the line endings are normalized before it
    // sees the text.
    VxOwnedString raw;
    VxOwnedString text;
    if (!VxStringCreateWithBytes(bytes.data(), bytes.size(), mark.stringEncoding, raw.out()) ||
        !VxUtilStringNormalizeLineEndings(raw, text))
        return nullptr;
    return text;
}

// The first line must be the word "script" and the stack's name in quotes; the script is all that follows.
std::optional<ScriptOnlyFile> parseScriptOnlyFile(VxStringRef text)
{
    VxScriptReader reader = VxScriptReader::createForText(text);
    if (!reader.acceptWord("script") || !reader.accept(VxTokenKind::Quoted))
        return std::nullopt;
    // Retained before next() moves the reader off the quoted token.
    const VxOwnedName name = VxRetained(reader.getTokenName());
    const VxParseStatus next = reader.next();
    // Anything more on the header line, as in script "A" extra, means that this is no script-only
    // file, and the caller goes on to the other formats.
    if (next != VxParseStatus::EndOfLine && next != VxParseStatus::EndOfText)
        return std::nullopt;

    // Block comments and continuations can have carried the header over several lines.
    std::u16string_view script = reader.text();
    // Drops line() + 1 lines, since lines count from 0. If line() is 0, the text script "A"\non x
    // leaves on x. Without a further line end the script becomes empty and stays so for the
    // remaining rounds.
    for (uint32_t line = 0; line <= reader.line(); ++line) {
        const size_t end = script.find(u'\n');
        script = end == std::u16string_view::npos ? std::u16string_view() : script.substr(end + 1);
    }
    return ScriptOnlyFile{name, VxStringFromUTF16(script)};
}

} // namespace

// Turns a null path or name into the empty string, so that the steps behind it need not tell the
// two apart.
VxStack* VxStackDispatcher::loadFromStream(VxStringRef path, VxStringRef requestedName, VxFileHandle& file)
{
    return readStackFile(path ? path : kVxEmptyString, requestedName ? requestedName : kVxEmptyString, file);
}

// The header decides the way. Without a stack header the whole contents go to readOtherFormats; a
// mangled or too new file is refused; the rest is read and adopted. Null means that no stack came
// of it, and the failures found here leave their message in the result. The stack returned can be
// one that was loaded before, as adoptLoadedStack explains.
VxStack* VxStackDispatcher::readStackFile(VxStringRef path, VxStringRef requestedName, VxFileHandle& file)
{
    // The path may be the result's own value.
    const VxOwnedString fileName = VxRetained(path);
    VxResultSetToEmpty();
    // Cleared before the read, so that a value left by an earlier load cannot make
    // adoptLoadedStack resolve parent scripts for this one.
    Vxloadedparentscripts = false;

    const VxStackFileHeader header = VxStackFileReadHeader(file);
    if (header.kind == VxStackHeaderKind::None) {
        // Reading the header has already taken bytes off the stream. They are put in front of the
        // rest again: with 8 bytes taken from a file of 100, start holds 8, rest 92 and bytes all
        // 100.
        VxOwnedData start, rest, bytes;
        if (!VxDataCreateWithBytes(header.bytes.data(), header.bytes.size(), start.out()) ||
            VxSystemReadFileToEnd(file, rest) != VxIOStatus::Normal || !VxDataCreateWithData(bytes.out(), start, rest))
            return fail("unable to read file");
        return readOtherFormats(fileName, requestedName, bytes);
    }
    if (header.kind == VxStackHeaderKind::Mangled)
        return fail("stack was corrupted by a non-binary file transfer");
    if (header.version > VxFormatVersion::Newest)
        return fail("stack was produced by a newer version");

    std::unique_ptr<VxStack> stack = VxStackFileRead(file, header.version, getOwnerOfMainStacks());
    if (!stack)
        return fail("stack is corrupted, check for ~ backup file");
    // Must come before adoption, which compares this path with that of a loaded stack of the same
    // name.
    stack->setFileName(fileName);
    stack->markSharedGroups();
    return adoptLoadedStack(std::move(stack));
}

// Makes the stack in the file the home stack: the first main stack and the owner of those already
// loaded. A header of another kind or a failed read gives null and, unlike readStackFile, puts no
// message in the result.
VxStack* VxStackDispatcher::loadStartupStack(VxFileHandle& file)
{
    const VxStackFileHeader header = VxStackFileReadHeader(file);
    std::unique_ptr<VxStack> stack =
        header.kind == VxStackHeaderKind::Stack ? VxStackFileRead(file, header.version, *this) : nullptr;
    if (!stack)
        return nullptr;

    stack->setFileName(Vxcommandpath);
    // Done before the new stack joins m_mainStacks, or the loop would make it its own owner.
    for (VxStack& other : m_mainStacks)
        other.setOwner(stack.get());
    VxStack& home = m_mainStacks.insert(0, std::move(stack));
    // The exchange reads the flag and clears it in one step, so that the next load starts without
    // it.
    if (std::exchange(Vxloadedparentscripts, false))
        home.resolveParentScripts();
    return &home;
}

// Tries a script-only stack first, then, as long as there is no home stack, a plain script, and
// otherwise a HyperCard import. Text that cannot be decoded skips only the first of these.
VxStack* VxStackDispatcher::readOtherFormats(VxStringRef path, VxStringRef, VxDataRef bytes)
{
    const VxOwnedString text = decodeText(bytesOf(bytes));
    if (const std::optional<ScriptOnlyFile> contents = text ? parseScriptOnlyFile(text) : std::nullopt) {
        auto stack = std::make_unique<VxStack>();
        stack->setOwner(&getOwnerOfMainStacks());
        // File name and name are both set before adoption, which looks for a namesake by the one
        // and compares paths by the other.
        stack->setFileName(path);
        stack->setName(contents->name);
        stack->setFlag(VxObjectFlags::Visible, false);
        stack->setScriptOnlyScript(contents->script);
        return adoptLoadedStack(std::move(stack));
    }
    // Gets the raw bytes and not the decoded text, because makeCommandLineStack has its own rules
    // for marks and 0 bytes.
    if (getHomeStack() == nullptr)
        return makeCommandLineStack(bytes);

    std::unique_ptr<VxStack> imported;
    // A normal status without a stack counts as a failure too.
    if (VxHcImportStack(path, bytesOf(bytes), imported) != VxIOStatus::Normal || !imported)
        return fail("file is not a stack");
    return adoptImportedStack(std::move(imported));
}

// The importer is not told of an owner, so the stack gets one here before it takes the common way.
VxStack* VxStackDispatcher::adoptImportedStack(std::unique_ptr<VxStack> stack)
{
    stack->setOwner(&getOwnerOfMainStacks());
    return adoptLoadedStack(std::move(stack));
}

// Two main stacks cannot have the same name. Scripts get the chance to make way for the new one.
VxStack* VxStackDispatcher::adoptLoadedStack(std::unique_ptr<VxStack> stack)
{
    // Retained because the name is still needed after the new stack has been destroyed.
    const VxOwnedName name = VxRetained(stack->getName());
    const auto findNamesake = [&]() -> VxStack* {
        for (VxStack& loaded : m_mainStacks) {
            if (loaded.hasName(name))
                return &loaded;
        }
        return nullptr;
    };

    if (VxStack* namesake = findNamesake()) {
        const VxOwnedString path = VxRetained(stack->getFileName());
        // The new stack goes before any message is sent, which is why its path was copied first.
        // If the namesake came from exactly the same path, the file is already loaded and the
        // loaded stack is the answer.
        stack.reset();
        if (VxStringIsEqualTo(namesake->getFileName(), path, VxStringOptions::Exact))
            return namesake;
        if (Vxdefaultstack)
            Vxdefaultstack->ensureCurrentCard().sendMessageWithValues(VxNames::ReloadStack,
                                                                      {namesake->getName(), path});
        // Searched again because the handler may have deleted or renamed the namesake. The caller
        // gets whichever main stack has the name now, or null if none has.
        return findNamesake();
    }

    const VxHandleOf<VxStack> added = &addMainStack(std::move(stack));
    added->preOpen();
    if (std::exchange(Vxloadedparentscripts, false))
        added->resolveParentScripts();
    if (added)
        VxParentScript::resolveInStack(*added.get());
    return added.get();
}

// Runs a plain script as a stack of its own, without a user interface. If the script does not pass
// checkScriptFile, the stack is destroyed again and null returned.
VxStack* VxStackDispatcher::makeCommandLineStack(VxDataRef data)
{
    VxEngineDropUserInterface();
    VxStack& stack = addMainStack(std::make_unique<VxStack>());
    stack.setNameFromCString("ambScript");
    Vxdefaultstack = Vxbasedefaultstack = &stack;

    // Native text up to the first 0 byte; after the UTF-8 mark, UTF-8. A script is never UTF-16 or UTF-32.
    std::span<const uint8_t> bytes = bytesOf(data);
    const VxByteOrderMark mark = VxSystemFindByteOrderMark(bytes);
    const bool isUtf8 = mark.encoding == VxFileEncoding::Utf8;
    // Only a UTF-8 mark is skipped. The bytes of another mark stay in the script as native text.
    if (isUtf8)
        bytes = bytes.subspan(mark.length);
    // Copies up to the first 0 byte, or everything if there is none, and ends the last line: the
    // bytes of ab, 0, cd become ab\n.
    const std::string script = std::string(bytes.begin(), std::ranges::find(bytes, 0)) + '\n';
    if (stack.checkScriptFile(isUtf8 ? VxStringFromUTF8(script) : VxStringFromNative(script)))
        return &stack;
    destroyStack(stack);
    return nullptr;
}
