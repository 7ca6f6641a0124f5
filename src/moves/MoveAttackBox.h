// An own attack record with a box relative to a point, given for facing right and mirrored for
// facing left (x a..b covers px + a .. px + b facing right, px - b .. px - a facing left).
#pragma once
#include <cstdint>

#include "chara/AttackData.h"
#include "chara/CharaData.h"
#include "chara/CharaGrappleAction.h"

inline AttackData* NewBoxAttack(const CharaData& record, const CharaStatus& status, int32_t id, float px, float py,
                                float pz, float x1, float x2, float y1, float y2, float z1 = -18.0f,
                                float z2 = 17.0f)
{
    AttackData* a = CharaGrappleAction::NewOwnAttack(record, status);
    a->attackId = static_cast<uint16_t>(id);
    if (status.facing != 0) {
        a->x1 = px + x1;
        a->x2 = px + x2;
    } else {
        a->x1 = px - x2;
        a->x2 = px - x1;
    }
    a->y1 = py + y1;
    a->y2 = py + y2;
    a->z1 = pz + z1;
    a->z2 = pz + z2;
    return a;
}

// The same at the body's own position.
inline AttackData* NewBodyAttack(const CharaData& record, const CharaStatus& status, int32_t id, float x1, float x2,
                                 float y1, float y2, float z1 = -18.0f, float z2 = 17.0f)
{
    return NewBoxAttack(record, status, id, status.x, status.y, status.z, x1, x2, y1, y2, z1, z2);
}
