#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/CallbackContext.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputBinding.h"
#include "engine/input/InputControlScheme.h"

/// The game's input wrapper: owns a freshly parsed copy of the embedded configuration
/// "PlayerController" (maps "Player" and "UI", five control schemes), keeps every map and action
/// found by name, forwards the configuration's collection operations and offers one view per map.
/// Every map starts disabled.
class PlayerController {
public:
    /// Receivers of the "Player" actions' started, performed and canceled notifications.
    class IPlayerActions {
    public:
        virtual ~IPlayerActions() = default;
        virtual void OnMove(const engine::CallbackContext& context) = 0;
        virtual void OnLook(const engine::CallbackContext& context) = 0;
        virtual void OnFire(const engine::CallbackContext& context) = 0;
    };
    /// Receivers of the "UI" actions' notifications.
    class IUIActions {
    public:
        virtual ~IUIActions() = default;
        virtual void OnNavigate(const engine::CallbackContext& context) = 0;
        virtual void OnSubmit(const engine::CallbackContext& context) = 0;
        virtual void OnCancel(const engine::CallbackContext& context) = 0;
        virtual void OnPoint(const engine::CallbackContext& context) = 0;
        virtual void OnClick(const engine::CallbackContext& context) = 0;
        virtual void OnScrollWheel(const engine::CallbackContext& context) = 0;
        virtual void OnMiddleClick(const engine::CallbackContext& context) = 0;
        virtual void OnRightClick(const engine::CallbackContext& context) = 0;
        virtual void OnTrackedDevicePosition(const engine::CallbackContext& context) = 0;
        virtual void OnTrackedDeviceOrientation(const engine::CallbackContext& context) = 0;
    };

    /// A view of the "Player" map; copying a view copies the wrapper it views.
    class PlayerActions {
    public:
        explicit PlayerActions(PlayerController& wrapper) : m_Wrapper(&wrapper) {}
        engine::InputAction& Move() const { return *m_Wrapper->m_Player_Move; }
        engine::InputAction& Look() const { return *m_Wrapper->m_Player_Look; }
        engine::InputAction& Fire() const { return *m_Wrapper->m_Player_Fire; }
        engine::InputActionMap& Get() const { return *m_Wrapper->m_Player; }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().enabled(); }
        operator engine::InputActionMap&() const { return Get(); }
        /// Registers a receiver once: its handlers join every action's started, performed and
        /// canceled notifications. Null or an already registered receiver changes nothing.
        void AddCallbacks(IPlayerActions* instance) const;
        /// Deregisters one receiver; one that is not registered changes nothing.
        void RemoveCallbacks(IPlayerActions* instance) const;
        /// Replaces every receiver by `instance` (none when null).
        void SetCallbacks(IPlayerActions* instance) const;

    private:
        void UnregisterCallbacks(IPlayerActions* instance) const;
        PlayerController* m_Wrapper;
    };

    /// A view of the "UI" map.
    class UIActions {
    public:
        explicit UIActions(PlayerController& wrapper) : m_Wrapper(&wrapper) {}
        engine::InputAction& Navigate() const { return *m_Wrapper->m_UI_Navigate; }
        engine::InputAction& Submit() const { return *m_Wrapper->m_UI_Submit; }
        engine::InputAction& Cancel() const { return *m_Wrapper->m_UI_Cancel; }
        engine::InputAction& Point() const { return *m_Wrapper->m_UI_Point; }
        engine::InputAction& Click() const { return *m_Wrapper->m_UI_Click; }
        engine::InputAction& ScrollWheel() const { return *m_Wrapper->m_UI_ScrollWheel; }
        engine::InputAction& MiddleClick() const { return *m_Wrapper->m_UI_MiddleClick; }
        engine::InputAction& RightClick() const { return *m_Wrapper->m_UI_RightClick; }
        engine::InputAction& TrackedDevicePosition() const { return *m_Wrapper->m_UI_TrackedDevicePosition; }
        engine::InputAction& TrackedDeviceOrientation() const { return *m_Wrapper->m_UI_TrackedDeviceOrientation; }
        engine::InputActionMap& Get() const { return *m_Wrapper->m_UI; }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().enabled(); }
        operator engine::InputActionMap&() const { return Get(); }
        void AddCallbacks(IUIActions* instance) const;
        void RemoveCallbacks(IUIActions* instance) const;
        void SetCallbacks(IUIActions* instance) const;

    private:
        void UnregisterCallbacks(IUIActions* instance) const;
        PlayerController* m_Wrapper;
    };

    /// Parses the configuration into a new configuration object and finds its maps and actions;
    /// throws engine::InputError when one is missing.
    PlayerController();
    ~PlayerController();
    PlayerController(const PlayerController&) = delete;
    PlayerController& operator=(const PlayerController&) = delete;

    /// The configuration text every wrapper parses.
    static const char* ConfigurationJson();

    engine::InputActionAsset& asset() const { return *asset_; }
    /// Destroys the configuration object: its maps take no more input.
    void Dispose();

    const std::optional<engine::InputBinding>& bindingMask() const { return asset_->bindingMask(); }
    void SetBindingMask(std::optional<engine::InputBinding> mask) { asset_->SetBindingMask(std::move(mask)); }
    std::optional<std::vector<engine::InputDevice*>> devices() const { return asset_->devices(); }
    void SetDevices(std::optional<std::vector<engine::InputDevice*>> list) { asset_->SetDevices(std::move(list)); }
    const std::vector<engine::InputControlScheme>& controlSchemes() const { return asset_->controlSchemes(); }
    bool Contains(const engine::InputAction* action) const { return asset_->Contains(action); }
    /// Every action of the configuration, map by map.
    std::vector<engine::InputAction*> GetEnumerator() const { return asset_->actions(); }
    /// Enables or disables every map.
    void Enable() { asset_->Enable(); }
    void Disable() { asset_->Disable(); }
    std::vector<engine::InputBinding> bindings() const { return asset_->bindings(); }
    engine::InputAction* FindAction(const std::string& actionNameOrId, bool throwIfNotFound = false) const {
        return asset_->FindAction(actionNameOrId, throwIfNotFound);
    }
    int FindBinding(const engine::InputBinding& bindingMask, engine::InputAction** action) const {
        return asset_->FindBinding(bindingMask, action);
    }

    PlayerActions Player() { return PlayerActions(*this); }
    UIActions UI() { return UIActions(*this); }

    const engine::InputControlScheme& KeyboardMouseScheme();
    const engine::InputControlScheme& GamepadScheme();
    const engine::InputControlScheme& TouchScheme();
    const engine::InputControlScheme& JoystickScheme();
    const engine::InputControlScheme& XRScheme();

private:
    const engine::InputControlScheme& Scheme(int& cachedIndex, const char* name);

    std::unique_ptr<engine::InputActionAsset> asset_;
    engine::InputActionMap* m_Player = nullptr;
    std::vector<IPlayerActions*> m_PlayerActionsCallbackInterfaces;
    engine::InputAction* m_Player_Move = nullptr;
    engine::InputAction* m_Player_Look = nullptr;
    engine::InputAction* m_Player_Fire = nullptr;
    engine::InputActionMap* m_UI = nullptr;
    std::vector<IUIActions*> m_UIActionsCallbackInterfaces;
    engine::InputAction* m_UI_Navigate = nullptr;
    engine::InputAction* m_UI_Submit = nullptr;
    engine::InputAction* m_UI_Cancel = nullptr;
    engine::InputAction* m_UI_Point = nullptr;
    engine::InputAction* m_UI_Click = nullptr;
    engine::InputAction* m_UI_ScrollWheel = nullptr;
    engine::InputAction* m_UI_MiddleClick = nullptr;
    engine::InputAction* m_UI_RightClick = nullptr;
    engine::InputAction* m_UI_TrackedDevicePosition = nullptr;
    engine::InputAction* m_UI_TrackedDeviceOrientation = nullptr;
    int m_KeyboardMouseSchemeIndex = -1;
    int m_GamepadSchemeIndex = -1;
    int m_TouchSchemeIndex = -1;
    int m_JoystickSchemeIndex = -1;
    int m_XRSchemeIndex = -1;
};
