// The texture record with its cells.
#include "platform/TexData.h"

#include "platform/DeviceTexture.h"
#include "platform/ErrorReport.h"

// Keeps a cell table beside a texture whose owner depends on shared_: while that is null the raw
// pointer is deleted here, otherwise texture only mirrors it.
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

void TexData::LetGoOfTexture()
{
    if (shared_ != nullptr) {
        shared_.reset();  // the texture goes with its last holder
    } else {
        delete texture;
    }
    texture = nullptr;
}

void TexData::Share(std::shared_ptr<DeviceTexture> shared)
{
    // The by-value parameter already holds a reference, so sharing the current texture again
    // survives this release.
    LetGoOfTexture();
    shared_ = std::move(shared);
    texture = shared_.get();
}

const std::shared_ptr<DeviceTexture>& TexData::MakeShared()
{
    // Ownership moves while texture keeps its value; LetGoOfTexture then resets shared_ and must
    // not delete.
    if (shared_ == nullptr && texture != nullptr) shared_.reset(texture);
    return shared_;
}

void TexData::Release()
{
    LetGoOfTexture();
    if (rectCount) {
        delete[] rect;
        rect = nullptr;
        rectCount = 0;
    }
}
