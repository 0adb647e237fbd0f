#pragma once
#include "engine/core/Component.h"
#include "engine/data/Fields.h"
#include "engine/render/CameraNoise.h"

namespace engine {

/// A camera rig the game moves and zooms; after each frame's LateUpdate the plain camera
/// (Camera::Main) takes the live rig's position, lens size and noise offset.
/// JSON: {"type": "VirtualCamera", "orthographicSize": 6, "priority": 10, "noise": {...}}
class VirtualCamera : public Component {
public:
    /// Lens: half the view height in world units (bounded as Camera's when the rig wakes and when
    /// it is applied).
    float orthographicSize = 5;
    /// The enabled rig with the highest priority is live (ties: the last switched on).
    int priority = 10;
    CameraNoise noise;

    /// The live rig, or null.
    static VirtualCamera* Live();
    /// Advances the noise by `dt` and puts `camera` on this rig (position + noise, lens, roll).
    void Apply(class Camera& camera, float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(Fields<VirtualCamera>& f) {
        f("orthographicSize", &VirtualCamera::orthographicSize)("priority", &VirtualCamera::priority)(
            "noise", &VirtualCamera::noise);
    }

    long enableSequence = 0;
};

}  // namespace engine
