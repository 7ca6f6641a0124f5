// The gauge item's taking and its drawing from the maker's sheet.
#include "arms/ShinkouItemClass.h"

// Flies an item until it reaches a body or has aged 300 updates. Update changes a copy of the
// target, which takes effect only through SetBody.
bool ShinkouItemClass::Update(int16_t*, int32_t)
{
    ArmsBody body;
    if (HasTarget()) body = World().GetBody(target);
    Fly(body);
    if (Reaches(body)) {
        // Other characters use the item up without gain. For these three gaugeRaised is set even
        // when the gauge is already full.
        if (body.charaId == 25 || body.charaId == 26 || body.charaId == 27) {
            if (body.gauge < kGaugeMax) body.gauge++;
            body.gaugeRaised = 1;
        }
        World().SetBody(target, body);
        return false;
    }
    if (age < 300) {
        age++;
        return true;
    }
    return false;
}

void ShinkouItemClass::Draw(ItemCamera camera, const ArmsTexture*) { DrawCell(camera, nullptr, textureSource); }

void ShinkouItemClass::DrawShadow(ItemCamera camera, const ArmsTexture*)
{
    DrawCellShadow(camera, nullptr, textureSource);
}
