// The portraits as the game stores them: read in pieces from the portrait pack and decoded on the
// loader thread, made into textures on the game thread.
#include "scenes/PortraitPackSource.h"

#include <vector>

#include "chara/CharaSheetTable.h"
#include "platform/DecodedImage.h"
#include "platform/PackFile.h"
#include "platform/RenderClass.h"
#include "platform/TexData.h"
#include "platform/Utf16.h"

std::shared_ptr<void> PortraitPackSource::Decode(int index)
{
    if (packBroken_.load()) return nullptr;
    std::vector<uint8_t> bytes;
    std::u16string pack = utf16::FromUtf8(kPortraitPack);
    std::u16string name = utf16::FromUtf8(PortraitName(index));
    uint32_t size = PackReadMemberChunked(pack, name, bytes, kChunkBytes);
    if (size == 0) {
        packBroken_.store(true);
        return nullptr;
    }
    auto image = std::make_shared<DecodedImage>();
    if (!RenderClass::DecodeTex(bytes.data(), size, kColourKey, kWidth, kHeight, *image)) return nullptr;
    return image;
}

std::shared_ptr<TexData> PortraitPackSource::Upload(int, const std::shared_ptr<void>& picture)
{
    auto* image = static_cast<DecodedImage*>(picture.get());
    if (!image) return nullptr;
    auto tex = std::make_shared<TexData>();
    if (!RenderClass::GetInstance()->UploadTex(*image, &tex->texture)) return nullptr;
    tex->GetSize();
    tex->InitRect(1);
    tex->SetRect(0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight), 0);
    return tex;
}
