#include "engine/controls/image/url_images.h"

#include "engine/controls/image/image.h"
#include "engine/core/run_state.h"
#include "engine/core/services.h"
#include "engine/exec/context.h"
#include "engine/exec/network/url_io.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace {

std::vector<std::unique_ptr<VxImage>> fetchedImages;

const VxShutdownStep kDropImages{VxShutdownStage::Objects, [] { fetchedImages.clear(); }};

} // namespace

VxImage* VxImageFindByUrl(VxNameRef url)
{
    std::erase_if(fetchedImages, [](const std::unique_ptr<VxImage>& image) {
        return !image->isOpen() && !VxObjectPin::delaysDestructionOf(*image);
    });
    if (VxStringConvertToUTF8(VxNameGetString(url)).find(':') == std::string::npos)
        return nullptr;
    for (const std::unique_ptr<VxImage>& image : fetchedImages) {
        if (image->hasName(url))
            return image.get();
    }

    VxExecutionContext context(Vxcurrentcontext ? Vxcurrentcontext->object() : Vxdefaultstack);
    VxOwnedValue contents;
    VxOwnedData data;
    VxUtilGetUrl(context, VxNameGetString(url), contents);
    if (context.hasError() || !context.convertToData(contents, data))
        return nullptr;

    auto image = std::make_unique<VxImage>();
    image->setName(url);
    image->SetText(data);
    return fetchedImages.emplace_back(std::move(image)).get();
}
