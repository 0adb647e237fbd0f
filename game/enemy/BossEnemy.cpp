#include "game/enemy/BossEnemy.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"

QUORVEL_COMPONENT(BossEnemy);

void BossEnemy::SetHp(int count) {
    int value;
    if (count >= 10)
        value = 30;
    else if (count <= 5)
        value = 15;
    else
        value = hpMax + 3 * count;
    hp = value;
    hpMax = value;
}

int BossEnemy::GetAc() const { return std::clamp(hp, 10, 25); }
