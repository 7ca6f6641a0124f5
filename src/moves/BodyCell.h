// The cell a draw hook takes from a body's sheets: the sheet pair by facing, a motion frame's
// cell in it, and the frame's sprite offset as drawn for that facing.
#pragma once
#include "chara/CharaData.h"
#include "chara/MotionEntry.h"
#include "chara/MotionFrame.h"
#include "platform/SpriteDesc.h"

struct BodyCell {
    SpriteDesc desc;
    DeviceTexture* texture = nullptr;
    float offsetX = 0.0f;  // the frame's sprite offset x, negated facing right
    MotionFrame frame;

    // The cell of `status`'s motion and motion timer in the pair its facing picks (the second
    // pair facing right). False when the pair, the texture or the cell is missing.
    static bool Of(const CharaData& record, const CharaStatus& status, BodyCell& out)
    {
        const TexData* pair = status.facing == 1 ? record.GetSpriteSet2() : record.GetSpriteSet();
        if (pair == nullptr) return false;
        GetMotionFrame(out.frame, status, record.motionTable.get());
        out.desc = GetSpriteCell(out.frame, pair);
        const int set = out.frame.textureSet >= 0 && out.frame.textureSet < kSpriteSetSize ? out.frame.textureSet : 0;
        out.texture = pair[set].texture;
        out.offsetX = status.facing == 1 ? -out.frame.spriteOffsetX : out.frame.spriteOffsetX;
        return out.texture != nullptr && out.desc.w > 0.0f && out.desc.h > 0.0f;
    }
};

