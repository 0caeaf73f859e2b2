#include "engine/exec/network/url_io.h"

#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/exec/variables/variable.h"
#include "engine/objects/object.h"
#include "engine/system/files.h"
#include "engine/system/services.h"
#include "foundation/string.h"

#include <algorithm>

namespace {

using Scheme = VxLocalUrl::Scheme;

constexpr std::pair<std::string_view, Scheme> kLocalSchemes[] = {
    {"file:", Scheme::File},
    {"binfile:", Scheme::BinaryFile},
    {"resfile:", Scheme::ResourceFile},
};

bool hasPrefix(VxStringRef text, std::string_view prefix)
{
    return VxStringBeginsWithCString(text, prefix, VxStringOptions::Caseless);
}

bool isLetter(char16_t unit)
{
    return (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z');
}

bool isSchemeCharacter(char16_t unit)
{
    return isLetter(unit) || (unit >= '0' && unit <= '9') || unit == '+' || unit == '-' || unit == '.';
}

VxOwnedValue load(const VxLocalUrl& url)
{
    VxOwnedString text;
    VxOwnedData data;
    switch (url.scheme) {
    case Scheme::File: std::ignore = VxSystemLoadTextFile(url.path, text); break;
    case Scheme::BinaryFile: std::ignore = VxSystemLoadBinaryFile(url.path, data); return data;
    case Scheme::ResourceFile: VxSystemLoadResourceFork(url.path, text); break;
    }
    return text;
}

void store(VxExecutionContext& context, const VxLocalUrl& url, VxValueRef value)
{
    VxOwnedString text;
    VxOwnedData data;
    if (url.scheme == Scheme::File ? !context.convertToString(value, text) : !context.convertToData(value, data))
        return context.setError();
    switch (url.scheme) {
    case Scheme::File: std::ignore = VxSystemSaveTextFile(url.path, text); break;
    case Scheme::BinaryFile: std::ignore = VxSystemSaveBinaryFile(url.path, data); break;
    case Scheme::ResourceFile: VxSystemWriteResourceFork(url.path, data); break;
    }
}

} // namespace

bool VxUtilIsUrl(VxStringRef text)
{
    const VxTextView view = VxStringGetView(text);
    uint32_t colon = 0;
    while (colon < view.length() && isSchemeCharacter(view[colon]))
        ++colon;
    return colon >= 2 && colon + 1 < view.length() && view[colon] == ':' && isLetter(view[0]);
}

bool VxUtilPathIsRemoteUrl(VxStringRef path)
{
    return hasPrefix(path, "http://") || hasPrefix(path, "https://") || hasPrefix(path, "ftp://");
}

std::optional<VxLocalUrl> VxUtilParseLocalUrl(VxStringRef url)
{
    for (const auto& [prefix, scheme] : kLocalSchemes) {
        VxOwnedString path;
        if (hasPrefix(url, prefix) &&
            VxStringCopySubstring(url, {static_cast<uint32_t>(prefix.size()), UINT32_MAX}, path.out()))
            return VxLocalUrl{scheme, std::move(path)};
    }
    return std::nullopt;
}

bool VxUtilEnsureIsUrl(VxStringRef text)
{
    if (VxUtilIsUrl(text))
        return true;
    VxExecutionContext::setTheResultToValue(VxStringFormatted("invalid URL: %@", text));
    return false;
}

bool VxUtilSendUrlMessage(VxExecutionContext& context, VxNameRef message, std::initializer_list<VxValueRef> values)
{
    VxArgumentList arguments;
    for (const VxValueRef value : values)
        arguments.add(value);
    // Sent as by "send", which leaves the handler's answer in the result.
    if (context.object() && context.object()->sendMessage(message, arguments, false, true) == VxExecStatus::Error)
        context.setError();
    return !context.hasError();
}

void VxUtilGetUrl(VxExecutionContext& context, VxStringRef url, VxOwnedValue& value)
{
    value.reset();
    if (const std::optional<VxLocalUrl> local = VxUtilParseLocalUrl(url); local && !VxStringIsEmpty(local->path)) {
        value = load(*local);
    } else if (VxUtilEnsureIsUrl(url)) {
        const VxScopedValue unlocked(Vxlockmessages, false);
        Vxurlresult->assign(VxExecValue(VxRetained(kVxEmptyString)));
        if (VxUtilSendUrlMessage(context, VxNames::GetURL, {url}) && !Vxurlresult->value().isNone()) {
            VxExecValue contents = Vxurlresult->value();
            contents.detach();
            value = contents.takeValue();
        }
    }
    if (!value)
        value = VxRetained(kVxEmptyString);
}

void VxUtilPutUrl(VxExecutionContext& context, VxStringRef url, VxValueRef value)
{
    if (const std::optional<VxLocalUrl> local = VxUtilParseLocalUrl(url)) {
        store(context, *local, value);
    } else if (VxUtilEnsureIsUrl(url)) {
        const VxScopedValue unlocked(Vxlockmessages, false);
        VxUtilSendUrlMessage(context, VxNames::PutURL, {value, url});
    }
}
