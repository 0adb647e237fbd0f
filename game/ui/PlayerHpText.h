#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"

namespace engine {
class Text;
}

/// The on-screen hit-point number, coloured by thirds of `hpMax`, and the entry of the +N popup.
class PlayerHpText : public engine::Component {
public:
    static inline engine::Ref<PlayerHpText> instance;

    /// Designer link: the ball; its Player is looked up every frame.
    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::Text> _textHp;
    /// The +N popup text; its object carries HpAdd and rests switched off.
    engine::Ref<engine::Text> _textHpAdd;
    /// Display maximum: 10 on every enable, raised by every granted bonus.
    int hpMax = 10;

    static void Describe(engine::Fields<PlayerHpText>& f);

    static engine::Ref<PlayerHpText> GetPlayerHpText() { return instance; }
    /// Level-up hook (levels 2 to 5): shows "+hpAdd" and grants it when the popup ends.
    void PlayerHpAdd(int level, int hpAdd);
    /// Raises `hpMax` by `count` and gives the ball `count` hit points.
    void UpdateHpMax(int count);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
