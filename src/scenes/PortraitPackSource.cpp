// The portraits as the game stores them: read in pieces from the portrait pack on the loader
// thread, decoded straight into their textures on the game thread.
#include "scenes/PortraitPackSource.h"

#include <cstring>

#include "chara/CharaSheetTable.h"
#include "platform/BmpDecoder.h"
#include "platform/DeviceTexture.h"
#include "platform/PackFile.h"
#include "platform/RenderClass.h"
#include "platform/TexData.h"
#include "platform/Utf16.h"

std::shared_ptr<void> PortraitPackSource::Decode(int index)
{
    if (packBroken_.load()) return nullptr;
    std::u16string pack = utf16::FromUtf8(kPortraitPack);
    std::u16string name = utf16::FromUtf8(PortraitName(index));
    uint32_t size = PackReadMemberChunked(pack, name, bytes_, kChunkBytes);
    if (size == 0) {
        packBroken_.store(true);
        return nullptr;
    }
    // A picture that cannot be decoded is refused here, as a failed decode was.
    BmpDecoder::Picture picture;
    if (BmpDecoder::Open(std::span<const uint8_t>(bytes_.data(), size), kColourKey, kWidth, kHeight, picture) !=
        BmpDecoder::Error::None)
        return nullptr;
    auto read = std::make_shared<ReadPortrait>();
    read->bytes = PageBlock(size);
    if (read->bytes.empty()) return nullptr;
    std::memcpy(read->bytes.data(), bytes_.data(), size);
    read->size = size;
    return read;
}

std::shared_ptr<TexData> PortraitPackSource::Upload(int, const std::shared_ptr<void>& payload)
{
    auto* read = static_cast<ReadPortrait*>(payload.get());
    if (!read || read->bytes.empty()) return nullptr;
    BmpDecoder::Picture picture;
    if (BmpDecoder::Open(read->member(), kColourKey, kWidth, kHeight, picture) != BmpDecoder::Error::None) return nullptr;
    const DeviceTexture::RowSource rows = [&picture](uint32_t first, uint32_t count, uint32_t* out) {
        BmpDecoder::DecodeRows(picture, first, count, out, picture.width);
    };
    auto tex = std::make_shared<TexData>();
    if (!RenderClass::GetInstance()->UploadRows(picture.width, picture.height, rows, &tex->texture)) return nullptr;
    tex->GetSize();
    tex->InitRect(1);
    tex->SetRect(0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight), 0);
    return tex;
}
