// The texture record with its cells.
#include "platform/TexData.h"

#include "platform/DeviceTexture.h"
#include "platform/ErrorReport.h"

bool TexData::InitRect(uint32_t n)
{
    delete[] rect;
    rect = n ? new TexRect[n]() : nullptr;
    rectCount = n;
    return true;
}

bool TexData::SetRect(float x, float y, float w, float h, uint32_t index)
{
    if (index >= rectCount || !rect) return false;
    rect[index] = TexRect{x, y, w, h};
    return true;
}

bool TexData::GetSize()
{
    if (!texture) {
        ErrorReport::Show(u"テクスチャが設定されてません");
        return false;
    }
    width = texture->width();
    height = texture->height();
    return true;
}

void TexData::Release()
{
    delete texture;
    texture = nullptr;
    if (rectCount) {
        delete[] rect;
        rect = nullptr;
        rectCount = 0;
    }
}
