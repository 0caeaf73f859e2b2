/*
 * Keeps the list of font files in use in step with the platform's registrations. Starting or
 * stopping a file changes the registration first, then the list, and then has all stacks recompute
 * their fonts. The shutdown step empties both this list and the platform font list.
 */
#include "engine/drawing/fonts/font_files.h"

#include "engine/core/services.h"
#include "engine/drawing/fonts/platform_fonts.h"
#include "engine/objects/stack/stack_list.h"
#include "foundation/string.h"

#include <algorithm>

namespace {

struct FontFile {
    VxOwnedString path;
    bool globally; // Only remembered: a font file always serves this process alone.
};

// The newest first.
std::vector<FontFile> fontFiles;

auto findFile(VxStringRef path)
{
    return std::ranges::find_if(
        fontFiles, [&](const FontFile& file) { return VxStringIsEqualTo(file.path, path, VxStringOptions::Exact); });
}

void finalizeFonts()
{
    fontFiles.clear();
    VxPlatformFontListClear();
}

const VxShutdownStep dropFonts{VxShutdownStage::Libraries, finalizeFonts};

} // namespace

bool VxFontStartUsingFile(VxStringRef path, bool globally)
{
    // A file in use with the other `globally` goes on, to be stopped and registered afresh.
    if (const auto file = findFile(path); file != fontFiles.end() && file->globally == globally)
        return true;
    VxOwnedString kept;
    // Stopping answers true for a file that is not in use, so a first start passes through it
    // unharmed.
    if (!VxStringCopy(path, kept.out()) || !VxFontStopUsingFile(kept) || !VxPlatformRegisterFontFile(kept))
        return false;
    fontFiles.insert(fontFiles.begin(), {std::move(kept), globally});
    Vxstacks.recomputeAllFonts();
    return true;
}

bool VxFontStopUsingFile(VxStringRef path)
{
    const auto file = findFile(path);
    if (file == fontFiles.end())
        return true;
    // The entry goes only after the platform has let go of the file, so a failure leaves it
    // listed.
    if (!VxPlatformUnregisterFontFile(path))
        return false;
    fontFiles.erase(file);
    Vxstacks.recomputeAllFonts();
    return true;
}

std::vector<VxOwnedString> VxFontListFontFiles()
{
    std::vector<VxOwnedString> paths;
    paths.reserve(fontFiles.size());
    for (const FontFile& file : fontFiles)
        paths.push_back(file.path);
    return paths;
}
