// A movie kept in a stack, byte for byte, with a display scale and a frame rate. It is never decoded here: to play it,
// its bytes go to a temporary file that a player made for it shows.

#pragma once

#include "engine/objects/object.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace VxVideoClipFlags {
constexpr uint32_t HasFrameRate = 0x4000;
constexpr uint32_t HasScale = 0x8000;
constexpr uint32_t DontRefresh = 0x10000;
} // namespace VxVideoClipFlags

class VxVideoClip final : public VxObject {
public:
    VxVideoClip();
    VxVideoClip(const VxVideoClip& source) = default;

    const VxPropertyTable& getPropertyTable() const override;
    VxIOStatus save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version) override;
    VxIOStatus load(VxFileHandle& file, uint32_t version) override;
    VxIOStatus saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version) override;
    VxIOStatus loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length) override;
    bool deleteObject() override;
    void paste() override;

    // Takes the whole file, and the name of its last component.
    void import(const std::string& path, std::span<const uint8_t> file);
    // A temporary file with the movie, for a player to show; false when there is nothing to write or it failed.
    [[nodiscard]] bool exportToTemporaryFile(std::string& path) const;
    double getScale() const { return m_scale; }

    // Properties

    bool GetDontRefresh() const { return getFlag(VxVideoClipFlags::DontRefresh); }
    void SetDontRefresh(bool on) { setFlag(VxVideoClipFlags::DontRefresh, on); }
    std::optional<int16_t> GetFrameRate() const;
    void SetFrameRate(std::optional<int16_t> rate);
    double GetScale() const { return m_scale; }
    void SetScale(double scale);
    int16_t GetSize() const { return static_cast<int16_t>(m_data.size()); }
    VxOwnedString GetText() const;
    void SetText(VxStringRef text);

private:
    double m_scale = 1;
    uint16_t m_frameRate = 0;
    std::vector<uint8_t> m_data;
};

extern std::unique_ptr<VxVideoClip> Vxtemplatevideoclip;
