// Makes the scene object for a scene id; null for an id without a scene.
#pragma once
#include "frame/SceneId.h"

class PartControlClass;

// A new scene for the id (owned by the caller), or null when the id has none.
PartControlClass* CreateScene(int id);
