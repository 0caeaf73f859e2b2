#include "engine/media/named_effects.h"

#include "engine/core/settings/media.h"
#include "engine/media/visual_effects.h"

#include "foundation/data.h"
#include "foundation/data_filters.h"
#include "foundation/string.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

using namespace VxVisualEffectCode;

// The effects offered by name, each with the code that stands for it.
struct VxNamedEffect {
    std::string_view name;
    std::string_view code;
};
constexpr VxNamedEffect kNamedEffects[] = {
    {"Cross Fade", "dslv"},
    {"Iris", "smp2"},
    {"Push", "push"},
    {"Wipe", "smpt"},
};

// A description is "qtfx" after its total size, then the effect's parameters as atoms of a type, an id and four
// bytes of data, all big-endian. Its 'what' atom of id 1 holds the effect's code.
constexpr std::string_view kDescriptionTag = "qtfx";
constexpr size_t kAtomSize = 12;

void putWord(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(value >> shift));
}

uint32_t wordAt(std::string_view bytes, size_t offset)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<uint8_t>(bytes[offset + i]);
    return value;
}

uint32_t codeOf(std::string_view text)
{
    return text.size() == 4 ? wordAt(text, 0) : 0;
}

// The code that a description names, or empty.
std::string codeOfDescription(std::string_view name)
{
    VxOwnedString text = VxStringFromUTF8(std::string(name));
    VxOwnedData data;
    if (!text || !VxFilterBase64Decode(text, data.out()))
        return {};
    const std::string_view bytes(reinterpret_cast<const char*>(VxDataGetBytePtr(data)), VxDataGetLength(data));
    if (bytes.size() <= 8 || bytes.substr(4, 4) != kDescriptionTag)
        return {};
    for (size_t atom = 8; atom + kAtomSize <= bytes.size(); atom += kAtomSize)
        if (wordAt(bytes, atom) == codeOf("what") && wordAt(bytes, atom + 4) == 1)
            return std::string(bytes.substr(atom + 8, 4));
    return {};
}

// What an SMPTE pattern number draws.
enum class Pattern { Horizontal = 1, Vertical = 2, Box = 101 };

std::optional<VxNamedEffectPlan> planFor(std::string_view code, uint16_t direction)
{
    const auto pattern = [](Pattern kind, bool exchanged) {
        switch (kind) {
        case Pattern::Horizontal: return VxNamedEffectPlan{Wipe, Right, exchanged};
        case Pattern::Vertical: return VxNamedEffectPlan{Wipe, Down, exchanged};
        default: return VxNamedEffectPlan{Iris, Open, exchanged};
        }
    };
    if (code == "dslv")
        return VxNamedEffectPlan{Dissolve, None, false};
    if (code == "smpt") {
        switch (direction) {
        case Close: return pattern(Pattern::Box, true);
        case Open: return pattern(Pattern::Box, false);
        case Down: return pattern(Pattern::Vertical, false);
        case Left: return pattern(Pattern::Horizontal, true);
        case Up: return pattern(Pattern::Vertical, true);
        default: return pattern(Pattern::Horizontal, false);
        }
    }
    if (code == "smp2")
        return pattern(Pattern::Box, direction == Close);
    if (code == "push") {
        switch (direction) {
        case Left: return VxNamedEffectPlan{Push, Left, false};
        case Up: return VxNamedEffectPlan{Push, Up, false};
        case Bottom:
        case Down: return VxNamedEffectPlan{Push, Down, false};
        default: return VxNamedEffectPlan{Push, Right, false};
        }
    }
    return std::nullopt;
}

std::optional<VxNamedEffectPlan> current;

} // namespace

bool VxNamedEffectBegin(std::string_view name, uint16_t direction)
{
    current.reset();
    // Either setting keeps these effects out of use, as it keeps their names out of the list.
    if (Vxdontuseqt || Vxdontuseqteffects)
        return false;
    // A name from the list, else a description that the chooser gave, else a four-character name is the code itself.
    std::string code = name.size() == 4 ? std::string(name) : std::string();
    bool found = false;
    for (const VxNamedEffect& effect : kNamedEffects)
        if (effect.name == name) {
            code = effect.code;
            found = true;
        }
    if (!found && name.size() != 4)
        code = codeOfDescription(name);
    current = planFor(code, direction);
    return current.has_value();
}

void VxNamedEffectEnd()
{
    current.reset();
}

const VxNamedEffectPlan* VxNamedEffectCurrent()
{
    return current ? &*current : nullptr;
}

std::vector<std::string_view> VxNamedEffectNames()
{
    std::vector<std::string_view> names;
    for (const VxNamedEffect& effect : kNamedEffects)
        names.push_back(effect.name);
    std::ranges::sort(names);
    return names;
}

bool VxNamedEffectDescribe(std::string_view name, VxOwnedString& description)
{
    const auto effect = std::ranges::find(kNamedEffects, name, &VxNamedEffect::name);
    if (effect == std::end(kNamedEffects))
        return false;
    std::string atoms;
    const auto atom = [&](std::string_view type, uint32_t id, uint32_t data) {
        putWord(atoms, codeOf(type));
        putWord(atoms, id);
        putWord(atoms, data);
    };
    atom("what", 1, codeOf(effect->code));
    atom("src ", 1, codeOf("srcA"));
    atom("src ", 2, codeOf("srcB"));
    std::string bytes;
    putWord(bytes, static_cast<uint32_t>(8 + atoms.size()));
    bytes += kDescriptionTag;
    bytes += atoms;
    VxOwnedData data;
    return VxDataCreateWithBytes(bytes.data(), bytes.size(), data.out()) &&
           VxFilterBase64Encode(data, description.out());
}
