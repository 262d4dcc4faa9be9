// The battle's sound effects: the battle scene preloads them, and the level choice unloads them
// when the player is back from a battle.
#pragma once

namespace battleeffects {

constexpr const char* FILES[] = {
    "sound/mp3/tower/Pin.mp3",          "sound/mp3/tower/Water.mp3",          "sound/mp3/tower/Bell.mp3",
    "sound/mp3/tower/Magnet.mp3",       "sound/mp3/tower/PBoomerang.mp3",     "sound/mp3/tower/Glove.mp3",
    "sound/mp3/tower/Rocket1.mp3",      "sound/mp3/hero/PCLAttack.mp3",       "sound/mp3/hero/LLAttack.mp3",
    "sound/mp3/hero/VSKAttack.mp3",     "sound/mp3/hero/MNBAttack.mp3",       "sound/mp3/hero/TKAttack.mp3",
    "sound/mp3/hero/PCLAttack2.mp3",    "sound/mp3/hero/LLAttack2.mp3",       "sound/mp3/hero/VSKAttack2.mp3",
    "sound/mp3/hero/MNBAttack2.mp3",    "sound/mp3/hero/TKAttack2.mp3",       "sound/mp3/battle/Gold.mp3",
    "sound/mp3/battle/Strong.mp3",      "sound/mp3/battle/SelectedFault.mp3", "sound/mp3/battle/TowerUpdata.mp3",
    "sound/mp3/battle/TowerSell.mp3",   "sound/mp3/battle/TowerBulid.mp3",    "sound/mp3/battle/TowerDeselect.mp3",
    "sound/mp3/battle/BarrierDestroy.mp3",
};

} // namespace battleeffects
