// The picture before is a page that curls up from its side along the angle and rolls back over itself, around a
// cylinder of the radius, uncovering the picture after. The back of the page shows the backside image, or a paler
// picture before; the shading image lights the curl across its width. The extent is the page. The second filter casts
// the page's shadow on the picture after, within the shadow extent.

#include "graphics/transitions/transition_frame.h"

#include <cmath>
#include <optional>

namespace {

// Where a point of the window comes from on the page, and which side of the page shows there.
struct VxGPagePoint {
    VxGTransitionPoint source;
    bool back = false;
    double turn = 0; // 0 where the page lies flat, 1 at the top of the curl.
};

class VxGCurl {
public:
    VxGCurl(const VxGTransitionRect& page, double angle, double radius, double time)
        : m_page(page), m_c(std::cos(angle)), m_s(std::sin(angle)), m_radius(std::max(radius, 1.0))
    {
        const auto [least, most] = page.spanAlong(angle);
        m_fold = most - time * (most - least + m_radius);
    }

    // What shows at the point, from the top down; none where the page has gone.
    std::optional<VxGPagePoint> at(VxGTransitionPoint p) const
    {
        const double along = p.x * m_c + p.y * m_s, beyond = along - m_fold;
        if (beyond <= 0) // The page rolled back over itself lies flat on top.
            if (auto back = onPage(p, 2 * m_fold + M_PI * m_radius - along, true, 0))
                return back;
        if (beyond >= 0 && beyond <= m_radius) {
            const double theta = std::asin(beyond / m_radius);
            if (auto top = onPage(p, m_fold + m_radius * (M_PI - theta), true, theta / (M_PI / 2)))
                return top;
            if (auto under = onPage(p, m_fold + m_radius * theta, false, theta / (M_PI / 2)))
                return under;
        }
        if (beyond < 0 && m_page.contains(p))
            return VxGPagePoint{p, false, 0};
        return std::nullopt;
    }
    // How far beyond the curl's outer edge the point lies.
    double pastCurl(VxGTransitionPoint p) const { return p.x * m_c + p.y * m_s - m_fold - m_radius; }

private:
    std::optional<VxGPagePoint> onPage(VxGTransitionPoint p, double sourceAlong, bool back, double turn) const
    {
        const double shift = sourceAlong - (p.x * m_c + p.y * m_s);
        const VxGTransitionPoint source{p.x + shift * m_c, p.y + shift * m_s};
        if (!m_page.contains(source))
            return std::nullopt;
        return VxGPagePoint{source, back, turn};
    }

    VxGTransitionRect m_page;
    double m_c, m_s, m_radius, m_fold = 0;
};

constexpr float kPaleBack = 0.6f;
constexpr float kCurlDarkening = 0.35f;

struct VxGPageLook {
    VxGTransitionPicture backside, shading;
};

VxGTransitionColor pageColor(const VxGTransitionFrame& frame, const VxGPageLook& look, const VxGPagePoint& point)
{
    VxGTransitionColor color;
    if (!point.back)
        color = frame.before.at(point.source);
    else if (!look.backside.isEmpty())
        color = look.backside.at(point.source);
    else
        color = VxGTransitionMix(frame.before.at(point.source), {1, 1, 1, 1}, kPaleBack);
    if (point.turn == 0)
        return color;
    if (!look.shading.isEmpty()) {
        const VxGTransitionPoint across{point.turn * look.shading.width(), look.shading.height() / 2.0};
        const VxGTransitionColor light = look.shading.at(across);
        return {color.red * light.red, color.green * light.green, color.blue * light.blue, color.alpha};
    }
    return color * (1 - kCurlDarkening * static_cast<float>(point.back ? 1 - point.turn : point.turn));
}

enum class Curl : size_t { BacksideImage = 0, ShadingImage = 1, Extent = 2, Angle = 3, Radius = 4 };
constexpr VxGTransitionInput kCurlInputs[] = {
    {"BacksideImage", VxGTransitionNoImage()}, {"ShadingImage", VxGTransitionNoImage()},
    {"Extent", kVxGTransitionWhole},           {"Angle", VxGTransitionNumber(0)},
    {"Radius", VxGTransitionNumber(100)},
};

void drawPageCurl(const VxGTransitionFrame& frame)
{
    const VxGCurl curl(frame.extent(Curl::Extent), frame.number(Curl::Angle), frame.number(Curl::Radius), frame.time);
    const VxGPageLook look{frame.image(Curl::BacksideImage), frame.image(Curl::ShadingImage)};
    frame.paint([&](VxGTransitionPoint p) {
        const std::optional<VxGPagePoint> page = curl.at(p);
        return (page ? pageColor(frame, look, *page) : frame.after.at(p)).toOpaquePixel();
    });
}

enum class Shadowed : size_t {
    BacksideImage = 0,
    Extent = 1,
    Angle = 2,
    Radius = 3,
    ShadowSize = 4,
    ShadowAmount = 5,
    ShadowExtent = 6,
};
constexpr VxGTransitionInput kShadowedInputs[] = {
    {"BacksideImage", VxGTransitionNoImage()}, {"Extent", kVxGTransitionWhole},
    {"Angle", VxGTransitionNumber(0)},         {"Radius", VxGTransitionNumber(100)},
    {"ShadowSize", VxGTransitionNumber(0.5)},  {"ShadowAmount", VxGTransitionNumber(0.7)},
    {"ShadowExtent", kVxGTransitionWhole},
};

// The shadow's reach, as a share of the radius for a size of 1.
constexpr double kShadowReach = 1.0;

void drawPageCurlWithShadow(const VxGTransitionFrame& frame)
{
    const double radius = std::max(frame.number(Shadowed::Radius), 1.0);
    const VxGCurl curl(frame.extent(Shadowed::Extent), frame.number(Shadowed::Angle), radius, frame.time);
    const VxGPageLook look{frame.image(Shadowed::BacksideImage), {nullptr, 0, 0, 0, false}};
    const VxGTransitionRect shadowed = frame.extent(Shadowed::ShadowExtent);
    const double reach = std::max(frame.number(Shadowed::ShadowSize) * radius * kShadowReach, 1.0);
    // The shadow lifts as the page leaves, so that nothing of it is left at the end.
    const double amount = std::clamp(frame.number(Shadowed::ShadowAmount), 0.0, 1.0) * (1 - frame.time);
    frame.paint([&](VxGTransitionPoint p) {
        if (const std::optional<VxGPagePoint> page = curl.at(p))
            return pageColor(frame, look, *page).toOpaquePixel();
        const double past = curl.pastCurl(p);
        const double shade = shadowed.contains(p) && past >= 0 && past < reach ? amount * (1 - past / reach) : 0;
        return (frame.after.at(p) * static_cast<float>(1 - shade)).toOpaquePixel();
    });
}

} // namespace

const VxGTransitionFilter kVxGPageCurlTransition{"CIPageCurlTransition", kCurlInputs, drawPageCurl};
const VxGTransitionFilter kVxGPageCurlWithShadowTransition{"CIPageCurlWithShadowTransition", kShadowedInputs,
                                                           drawPageCurlWithShadow};
