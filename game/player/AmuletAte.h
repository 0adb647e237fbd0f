#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"

class Player;

/// One guardian orb: an enemy or the boss entering its trigger meets the ball's combat rule with
/// the ball's current attack value. An orb is not used up by a contact.
class AmuletAte : public engine::Component {
public:
    static void Describe(engine::Fields<AmuletAte>&) {}

    /// Links the orb to the ball's Player; done when the orb is placed.
    void SetAmuletAte(engine::Ref<Player> player);
    engine::Ref<Player> GetPlayer() const { return player; }

protected:
    void OnTriggerEnter(engine::Collider2D& other) override;

private:
    engine::Ref<Player> player;
};
