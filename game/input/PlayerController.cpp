/*
 * Turns an embedded JSON configuration into ready-to-use input actions and connects receiver
 * objects to them. The constructor parses the text once and caches a pointer to each map and
 * action, which the "Player" and "UI" views then hand out. Each view registers receivers through
 * its callback interface, and a list per view in the wrapper records who is registered, so that a
 * receiver is subscribed once and can be taken off again. Control schemes are looked up on first
 * use and remembered by index. The names in the JSON and in the lookups must stay identical,
 * because text is the only link between them.
 */
#include "game/input/PlayerController.h"

#include <algorithm>

#include "engine/input/ActionEvent.h"
#include "engine/input/InputError.h"

namespace {

// The game's input configuration "PlayerController": maps "Player" (Move, Look, Fire) and "UI"
// (ten actions), and the schemes "Keyboard&Mouse", "Gamepad", "Touch", "Joystick" and "XR".
// "Move" has no touch-screen binding: on a phone the on-screen stick feeds "<Gamepad>/leftStick".
constexpr const char* kConfiguration = R"json(
{
    "name": "PlayerController",
    "maps": [
        {
            "name": "Player",
            "id": "02723131-0b0a-4b3d-a73d-d87d24aa3d65",
            "actions": [
                {
                    "name": "Move",
                    "type": "Value",
                    "id": "c62fd2aa-2a5c-434f-b12f-4352619952d0",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "Look",
                    "type": "Value",
                    "id": "612f151c-c3cc-4b79-bc5d-9824fae796dc",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "Fire",
                    "type": "Button",
                    "id": "8309aa3f-a5b4-42e3-bada-ce1d47e37a41",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                }
            ],
            "bindings": [
                {
                    "name": "",
                    "id": "c4a699d7-a100-476d-a006-b362e6cbc956",
                    "path": "<Gamepad>/leftStick",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "WASD",
                    "id": "ab331978-9069-4cc9-89f6-8d8d4b845bf2",
                    "path": "Dpad",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": true,
                    "isPartOfComposite": false
                },
                {
                    "name": "up",
                    "id": "f3edb8c2-4006-4932-8a3e-be302e8c253e",
                    "path": "<Keyboard>/w",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "up",
                    "id": "912500fd-9d04-4209-b3e0-5f2960ae4f97",
                    "path": "<Keyboard>/upArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "fc315dd2-785d-4c34-bd72-2e94361179eb",
                    "path": "<Keyboard>/s",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "ef0b5342-e5bb-4b76-b10e-d0b03b59990d",
                    "path": "<Keyboard>/downArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "cd0cfdf9-ba21-49a8-a026-9a911d8e12ed",
                    "path": "<Keyboard>/a",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "92b5cd97-66ea-4e4e-a26d-0f5dbfa1b87b",
                    "path": "<Keyboard>/leftArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "407e9753-080c-4455-ae6f-465346b45545",
                    "path": "<Keyboard>/d",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "ae8b898a-5eb2-4762-a786-7a355848a55a",
                    "path": "<Keyboard>/rightArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "",
                    "id": "345db03e-a10a-445f-937a-5cd539944c5b",
                    "path": "<XRController>/{Primary2DAxis}",
                    "interactions": "",
                    "processors": "",
                    "groups": "XR",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "04641f42-4fab-44b9-9a8f-823b122904db",
                    "path": "<Joystick>/stick",
                    "interactions": "",
                    "processors": "",
                    "groups": "Joystick",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "67700277-847f-4e8d-9914-e402e88420fb",
                    "path": "<Gamepad>/rightStick",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Look",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "ee0b1309-f4ff-464b-ae81-86bbc129ba9d",
                    "path": "<Pointer>/delta",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse;Touch",
                    "action": "Look",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "15f277e3-d7ce-47e2-a352-cea28bd40ebd",
                    "path": "<Joystick>/{Hatswitch}",
                    "interactions": "",
                    "processors": "",
                    "groups": "Joystick",
                    "action": "Look",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "3e8da33d-f678-4f29-a09b-7f2d4241ea24",
                    "path": "<Gamepad>/rightTrigger",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Fire",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "87ff21d0-6e0b-4cf2-a7e1-844cd8227b3b",
                    "path": "<Mouse>/leftButton",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "Fire",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "b70f985a-421d-453c-924d-d2e2e3838b53",
                    "path": "<Touchscreen>/primaryTouch/tap",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Touch",
                    "action": "Fire",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "a88844af-385b-4ad1-a783-f46c4f17d64a",
                    "path": "<Joystick>/trigger",
                    "interactions": "",
                    "processors": "",
                    "groups": "Joystick",
                    "action": "Fire",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "2e4dbd07-0ceb-4bfa-ab4f-c6e4ae646a23",
                    "path": "<XRController>/{PrimaryAction}",
                    "interactions": "",
                    "processors": "",
                    "groups": "XR",
                    "action": "Fire",
                    "isComposite": false,
                    "isPartOfComposite": false
                }
            ]
        },
        {
            "name": "UI",
            "id": "7a95138b-c58c-4700-b734-b745c1cb1325",
            "actions": [
                {
                    "name": "Navigate",
                    "type": "PassThrough",
                    "id": "75d3e2e5-42ab-499d-8860-8bce386f8bf0",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "Submit",
                    "type": "Button",
                    "id": "b7a69c0d-6f76-4bbb-ba48-376e114cce34",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "Cancel",
                    "type": "Button",
                    "id": "2329cbda-7146-4508-bd90-a6914d02792f",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "Point",
                    "type": "PassThrough",
                    "id": "fab1d82a-5897-4e36-98c5-8822d18ecc71",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "Click",
                    "type": "PassThrough",
                    "id": "81aa3355-10ff-4a57-8e35-16e7750dc7d5",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "ScrollWheel",
                    "type": "PassThrough",
                    "id": "da2e4205-a276-428a-a0cc-cbb5a587b647",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "MiddleClick",
                    "type": "PassThrough",
                    "id": "47c915a9-19d9-47de-8861-d6b226bd625b",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "RightClick",
                    "type": "PassThrough",
                    "id": "166104af-a95e-4156-a8fd-8fdf3907537d",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "TrackedDevicePosition",
                    "type": "PassThrough",
                    "id": "8f18a91a-7350-429a-a294-29ceaad2416d",
                    "expectedControlType": "Vector3",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "TrackedDeviceOrientation",
                    "type": "PassThrough",
                    "id": "48e483ee-e84b-4049-adf0-33991996c906",
                    "expectedControlType": "Quaternion",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                }
            ],
            "bindings": [
                {
                    "name": "Gamepad",
                    "id": "23e05378-2870-4cc6-a8f7-34071558b152",
                    "path": "2DVector",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Navigate",
                    "isComposite": true,
                    "isPartOfComposite": false
                },
                {
                    "name": "up",
                    "id": "48530ef5-c94e-42ed-9c7b-65cd2944a36e",
                    "path": "<Gamepad>/leftStick/up",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "up",
                    "id": "2154ab54-e316-4106-86ac-150d0217fa33",
                    "path": "<Gamepad>/rightStick/up",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "c1d06b17-5bb7-4e67-9af4-5f334363e996",
                    "path": "<Gamepad>/leftStick/down",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "e8e98ca9-e552-4a69-95e1-b9c3cc26886e",
                    "path": "<Gamepad>/rightStick/down",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "0ddb3a0a-65e4-4ac0-b69e-a09961b74137",
                    "path": "<Gamepad>/leftStick/left",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "f90d9190-eea9-46c5-851d-54b12438787b",
                    "path": "<Gamepad>/rightStick/left",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "439823f9-8064-4320-9e00-53aebabc621c",
                    "path": "<Gamepad>/leftStick/right",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "2d9ca843-ce1d-4358-b068-e13831e0b18d",
                    "path": "<Gamepad>/rightStick/right",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "",
                    "id": "076f1c15-4a76-44dc-9792-a55a44a7f5d5",
                    "path": "<Gamepad>/dpad",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "Joystick",
                    "id": "dd63667e-50ea-474b-8d22-78848b7000a1",
                    "path": "2DVector",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Navigate",
                    "isComposite": true,
                    "isPartOfComposite": false
                },
                {
                    "name": "up",
                    "id": "aa203af3-cb5d-4b82-9068-0c077b881b85",
                    "path": "<Joystick>/stick/up",
                    "interactions": "",
                    "processors": "",
                    "groups": "Joystick",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "58e21f27-6229-4498-90e1-31dccb3a78b4",
                    "path": "<Joystick>/stick/down",
                    "interactions": "",
                    "processors": "",
                    "groups": "Joystick",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "08d202ce-cb49-4e38-8449-1db3c27fa9fb",
                    "path": "<Joystick>/stick/left",
                    "interactions": "",
                    "processors": "",
                    "groups": "Joystick",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "c84f42d9-cf9d-44c8-b8d3-05b6ec43ad77",
                    "path": "<Joystick>/stick/right",
                    "interactions": "",
                    "processors": "",
                    "groups": "Joystick",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "Keyboard",
                    "id": "afa3ed5d-4159-4b19-bcff-346a74b1663a",
                    "path": "2DVector",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Navigate",
                    "isComposite": true,
                    "isPartOfComposite": false
                },
                {
                    "name": "up",
                    "id": "0d49d6a4-d53f-4fed-81d6-76d2a377d710",
                    "path": "<Keyboard>/w",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "up",
                    "id": "cfa408d6-11f0-42fb-b83b-fcf63d94d921",
                    "path": "<Keyboard>/upArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "2ae36451-b554-4e19-b432-dd08285b7e61",
                    "path": "<Keyboard>/s",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "237dcc0d-4e74-4690-9341-f4399225321d",
                    "path": "<Keyboard>/downArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "d27ab31e-8fba-4983-b17e-f4c0fac77cae",
                    "path": "<Keyboard>/a",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "0aaae2f3-b014-4ee8-921a-49c9db074277",
                    "path": "<Keyboard>/leftArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "0fb60430-2ec3-4a50-8dc2-f3ac1d16bab9",
                    "path": "<Keyboard>/d",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "f13b3cfb-27a8-4044-8d4e-dc35610e3480",
                    "path": "<Keyboard>/rightArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "",
                    "id": "ccdfb1ad-ba88-49e3-9a63-21cd24a5dbc8",
                    "path": "*/{Submit}",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse;Gamepad;Touch;Joystick;XR",
                    "action": "Submit",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "6fb630e0-f569-4814-b55a-e9b93f6c4e8f",
                    "path": "*/{Cancel}",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse;Gamepad;Touch;Joystick;XR",
                    "action": "Cancel",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "7cb7c81a-c3bc-4aca-bf9a-646ca0b715f0",
                    "path": "<Mouse>/position",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Point",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "3b2714c3-8321-4096-a454-98f18c766532",
                    "path": "<Pen>/position",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Point",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "55617625-2600-4589-85d1-7cde54bdfe94",
                    "path": "<Touchscreen>/touch*/position",
                    "interactions": "",
                    "processors": "",
                    "groups": "Touch",
                    "action": "Point",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "e7424613-b02b-40a4-9994-4a776cacb5f3",
                    "path": "<Mouse>/leftButton",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "Click",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "71e35c17-d63b-44af-a788-7214a2bb2126",
                    "path": "<Pen>/tip",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "Click",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "b4dacddc-226e-40d7-8f57-22d4722d6370",
                    "path": "<Touchscreen>/touch*/press",
                    "interactions": "",
                    "processors": "",
                    "groups": "Touch",
                    "action": "Click",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "2718e9a7-2e05-4840-9664-0e75c402b9a4",
                    "path": "<XRController>/trigger",
                    "interactions": "",
                    "processors": "",
                    "groups": "XR",
                    "action": "Click",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "35111fec-1952-4def-990c-f7581aa54735",
                    "path": "<Mouse>/scroll",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "ScrollWheel",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "646573cb-b1f1-4376-9041-5edadd6dda1b",
                    "path": "<Mouse>/middleButton",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "MiddleClick",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "3651e558-b013-4274-bb32-da84431a25cd",
                    "path": "<Mouse>/rightButton",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "RightClick",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "d6df4e96-97a4-40df-86cd-7eb7fb2b3167",
                    "path": "<XRController>/devicePosition",
                    "interactions": "",
                    "processors": "",
                    "groups": "XR",
                    "action": "TrackedDevicePosition",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "bd7b47fa-d9e6-4098-8c55-deddef5ba1f2",
                    "path": "<XRController>/deviceRotation",
                    "interactions": "",
                    "processors": "",
                    "groups": "XR",
                    "action": "TrackedDeviceOrientation",
                    "isComposite": false,
                    "isPartOfComposite": false
                }
            ]
        }
    ],
    "controlSchemes": [
        {
            "name": "Keyboard&Mouse",
            "bindingGroup": "Keyboard&Mouse",
            "devices": [
                {
                    "devicePath": "<Keyboard>",
                    "isOptional": false,
                    "isOR": false
                },
                {
                    "devicePath": "<Mouse>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        },
        {
            "name": "Gamepad",
            "bindingGroup": "Gamepad",
            "devices": [
                {
                    "devicePath": "<Gamepad>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        },
        {
            "name": "Touch",
            "bindingGroup": "Touch",
            "devices": [
                {
                    "devicePath": "<Touchscreen>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        },
        {
            "name": "Joystick",
            "bindingGroup": "Joystick",
            "devices": [
                {
                    "devicePath": "<Joystick>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        },
        {
            "name": "XR",
            "bindingGroup": "XR",
            "devices": [
                {
                    "devicePath": "<XRController>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        }
    ]
}
)json";

// Subscribes `handler` of `receiver` to an action's started, performed and canceled notifications,
// keyed by the receiver so that it can take exactly its own handlers back.
template <class R>
void Subscribe(engine::InputAction& action, R* receiver, void (R::*handler)(const engine::CallbackContext&)) {
    // The lambda copies the receiver pointer and the member function pointer, not the receiver
    // itself. The receiver therefore has to stay alive until its handlers are removed, or a later
    // notification would call through a dangling pointer. The call goes through the interface, so
    // the override in the receiver's own class runs.
    auto call = [receiver, handler](const engine::CallbackContext& context) { (receiver->*handler)(context); };
    // The same callable goes into all three phases, so one handler such as OnMove runs for
    // started, performed and canceled alike. A receiver that cares about the phase has to read it
    // from the context it is given.
    action.started.Add(call, receiver);
    action.performed.Add(call, receiver);
    action.canceled.Add(call, receiver);
}

// Taking the key as a plain address lets one function serve both callback interfaces; the pointer
// is never dereferenced here. It must be the same interface pointer that Subscribe received: in an
// object that implements both interfaces, the two base parts can lie at different addresses, so a
// pointer to the whole object may not match.
void Unsubscribe(engine::InputAction& action, const void* receiver) {
    // These three removals mirror the three additions in Subscribe. A phase left out here would
    // keep calling a receiver that believes it has been removed.
    action.started.RemoveByKey(receiver);
    action.performed.RemoveByKey(receiver);
    action.canceled.RemoveByKey(receiver);
}

}  // namespace

// Returns the very text that the constructor parses, so a caller sees the same maps, actions and
// schemes as the wrapper. The text has static storage: the pointer stays valid for the whole run
// and must not be freed.
const char* PlayerController::ConfigurationJson() { return kConfiguration; }

// The order matters: the asset comes first, then each map from the asset, then the actions from
// their map. If a step throws, no wrapper exists and its destructor does not run; only the members
// already built are destroyed.
PlayerController::PlayerController() {
    // Each wrapper parses its own asset, so two wrappers do not share maps or actions through this
    // class. Everything cached below is obtained from this asset and depends on it.
    asset_ = engine::InputActionAsset::FromJson(kConfiguration, "PlayerController");
    // The map is used on the next line without a check, so the configuration has to contain a map
    // with exactly this name. Renaming it in the JSON means renaming it here too.
    m_Player = asset_->FindActionMap("Player", true);
    // "Move" is a Vector2 value with four sources: the gamepad's left stick, the "WASD" composite,
    // the XR controller's primary axis and the joystick's stick. The composite has eight parts,
    // two keys for each direction, so W and the up arrow both count as "up". The gamepad's d-pad
    // is not among the sources; it is bound to "Navigate" in the "UI" map.
    m_Player_Move = m_Player->FindAction("Move", true);
    // "Look" takes the gamepad's right stick, the joystick's hat switch or the pointer's movement.
    // The pointer binding belongs to both the "Keyboard&Mouse" and "Touch" groups, so one entry
    // covers mouse and finger. No binding of this action is in the "XR" group.
    m_Player_Look = m_Player->FindAction("Look", true);
    // "Fire" is the map's only button and, unlike "Move" and "Look", has its initial state check
    // switched off. Its mouse binding, the left button, is also bound to "Click" in the "UI" map,
    // which matters when both maps are enabled at the same time.
    m_Player_Fire = m_Player->FindAction("Fire", true);
    // From here on the lookups go through the second map. An action is searched for in its own
    // map, so moving one to the other map in the JSON also means changing the pointer it is looked
    // up through.
    m_UI = asset_->FindActionMap("UI", true);
    // "Navigate" gathers three composites and the gamepad's d-pad. The gamepad composite accepts
    // either stick, the joystick composite its single stick, and the keyboard composite the same
    // eight keys as "Move". A key such as W is therefore bound in both maps, and which action
    // reacts depends on which maps are enabled.
    m_UI_Navigate = m_UI->FindAction("Navigate", true);
    // "Submit" and "Cancel" each have a single binding that names a usage on any device instead of
    // a particular key. That binding lists all five scheme groups, so both actions stay available
    // whichever scheme is selected.
    m_UI_Submit = m_UI->FindAction("Submit", true);
    m_UI_Cancel = m_UI->FindAction("Cancel", true);
    // "Point" reads a position from the mouse, the pen or any touch. It and "Click" are the only
    // actions of this map with the initial state check switched on.
    m_UI_Point = m_UI->FindAction("Point", true);
    // "Click" pairs with "Point" for mouse, pen and touch, and adds the XR controller's trigger.
    // The XR controller has no "Point" binding; its pose arrives through the two tracked-device
    // actions instead.
    m_UI_Click = m_UI->FindAction("Click", true);
    // This action and the two after it are bound to the mouse alone, in the "Keyboard&Mouse"
    // group. Under the other four schemes they have no binding and so no source of input.
    m_UI_ScrollWheel = m_UI->FindAction("ScrollWheel", true);
    m_UI_MiddleClick = m_UI->FindAction("MiddleClick", true);
    m_UI_RightClick = m_UI->FindAction("RightClick", true);
    // Position and orientation are separate actions because their values differ in type: a Vector3
    // here and a Quaternion for the orientation. Both are bound only to the XR controller, so
    // their handlers have nothing to report on other devices.
    m_UI_TrackedDevicePosition = m_UI->FindAction("TrackedDevicePosition", true);
    m_UI_TrackedDeviceOrientation = m_UI->FindAction("TrackedDeviceOrientation", true);
}

// The destructor makes no call to Dispose; it only destroys the members. Defining it here, out of
// the header, means the member types have to be complete only in this source file.
PlayerController::~PlayerController() = default;

// Acts on the asset alone. The cached map and action pointers, the scheme indexes and both
// receiver lists keep their contents, so the views go on handing out the same pointers after this
// call.
void PlayerController::Dispose() { asset_->Dispose(); }

// Shared lookup behind the five scheme getters. Each getter passes its own index member by
// reference, so the result of the search is stored in the wrapper and later calls skip the search
// by name.
const engine::InputControlScheme& PlayerController::Scheme(int& cachedIndex, const char* name) {
    // The value -1 marks an index that has not been resolved yet. If the search itself gives -1,
    // the member stays in that state and the next call searches again, so a failure is not
    // remembered as a success.
    if (cachedIndex == -1) cachedIndex = asset_->FindControlSchemeIndex(name);
    // The test for a negative index comes first, so the cast to an unsigned type is only reached
    // with a value of zero or more. The upper bound is checked on every call, cached or not,
    // because the list could have changed since the index was stored. With five schemes, index 4
    // passes and index 5 throws. The error names the scheme, which points straight at a mismatch
    // between getter and JSON.
    if (cachedIndex < 0 || static_cast<size_t>(cachedIndex) >= asset_->controlSchemes().size())
        throw engine::InputError(std::string("the input configuration has no control scheme \"") + name + "\"");
    // Hands out a reference into the asset's list, not a copy. A caller that needs the scheme
    // beyond the life of the asset, or across a change to its list, has to copy it.
    return asset_->controlSchemes()[static_cast<size_t>(cachedIndex)];
}

// The getter is not const because its first call may write the cached index. The same holds for
// the other four getters, so none of them can be called on a const wrapper.
const engine::InputControlScheme& PlayerController::KeyboardMouseScheme() {
    // The name contains the ampersand exactly as the JSON does. The scheme requires two devices, a
    // keyboard and a mouse, neither of them optional; the other four schemes require one device
    // each.
    return Scheme(m_KeyboardMouseSchemeIndex, "Keyboard&Mouse");
}
// The index member and the name have to belong together. If two getters shared an index member,
// whichever ran first would fix the scheme that both return.
const engine::InputControlScheme& PlayerController::GamepadScheme() { return Scheme(m_GamepadSchemeIndex, "Gamepad"); }
// Under this scheme the "Player" map offers only "Look", from the pointer's movement, and "Fire",
// from a tap. The "UI" map offers "Submit", "Cancel", "Point" and "Click".
const engine::InputControlScheme& PlayerController::TouchScheme() { return Scheme(m_TouchSchemeIndex, "Touch"); }
// The joystick scheme covers all three "Player" actions, but in the "UI" map only "Navigate",
// "Submit" and "Cancel". Menus used with it are moved through by direction, since it has no
// "Point" or "Click" binding.
const engine::InputControlScheme& PlayerController::JoystickScheme() {
    return Scheme(m_JoystickSchemeIndex, "Joystick");
}
// This scheme supplies "Move" and "Fire" but not "Look". In the "UI" map it supplies "Submit",
// "Cancel", "Click" and both tracked-device actions.
const engine::InputControlScheme& PlayerController::XRScheme() { return Scheme(m_XRSchemeIndex, "XR"); }

// ---- "Player" view ------------------------------------------------------------------------------

void PlayerController::PlayerActions::AddCallbacks(IPlayerActions* instance) const {
    // The reference is essential: a copy would take the new entry and then be thrown away. The
    // list lives in the wrapper, so each "Player" view made from the same wrapper sees the same
    // receivers. This is also why the method can be const, as it changes the wrapper and not the
    // view.
    auto& list = m_Wrapper->m_PlayerActionsCallbackInterfaces;
    // A null receiver is ignored, which SetCallbacks relies on. A receiver already in the list is
    // ignored too; subscribing it again would make its handlers run twice for each notification.
    // The comparison is by address, so two equal but separate objects are two receivers.
    if (!instance || std::find(list.begin(), list.end(), instance) != list.end()) return;
    // The list entry is what later allows the receiver to be removed: RemoveCallbacks does nothing
    // for a receiver it cannot find here.
    list.push_back(instance);
    // Each of these calls registers three handlers, so one receiver has nine registrations in this
    // view: three actions times three phases. An action added to the map needs a line here and a
    // matching one in UnregisterCallbacks.
    Subscribe(Move(), instance, &IPlayerActions::OnMove);
    Subscribe(Look(), instance, &IPlayerActions::OnLook);
    Subscribe(Fire(), instance, &IPlayerActions::OnFire);
}

// Takes the handlers off but leaves the list alone; the two callers below update the list
// themselves. Calling this on its own would leave the receiver listed without handlers, and a
// later AddCallbacks would then return early and not subscribe it again.
void PlayerController::PlayerActions::UnregisterCallbacks(IPlayerActions* instance) const {
    // The interface pointer converts to the untyped key here. It is the same pointer type that
    // AddCallbacks subscribed with, so the addresses match.
    Unsubscribe(Move(), instance);
    Unsubscribe(Look(), instance);
    Unsubscribe(Fire(), instance);
}

void PlayerController::PlayerActions::RemoveCallbacks(IPlayerActions* instance) const {
    auto& list = m_Wrapper->m_PlayerActionsCallbackInterfaces;
    // Only receivers that went through AddCallbacks are found. Null never enters the list, so
    // passing null ends at the next line, as does removing the same receiver a second time.
    auto it = std::find(list.begin(), list.end(), instance);
    if (it == list.end()) return;
    // Erasing invalidates the iterator, so the following call uses the parameter and not the
    // iterator. The remaining receivers keep their order and their subscriptions.
    list.erase(it);
    UnregisterCallbacks(instance);
}

// Makes the given receiver the only one registered through this view. With A and B registered,
// passing B takes the handlers off both, empties the list and subscribes B afresh, which leaves
// just B. Passing null removes everyone and adds no one.
void PlayerController::PlayerActions::SetCallbacks(IPlayerActions* instance) const {
    auto& list = m_Wrapper->m_PlayerActionsCallbackInterfaces;
    // Calling UnregisterCallbacks, and not RemoveCallbacks, keeps the loop valid, because it does
    // not modify the list being walked. RemoveCallbacks would erase entries during the iteration.
    for (IPlayerActions* item : list) UnregisterCallbacks(item);
    // The list has to be emptied before the next call. If the new receiver were still in it,
    // AddCallbacks would take it for a duplicate and return, although its handlers have just been
    // removed.
    list.clear();
    AddCallbacks(instance);
}

// ---- "UI" view ----------------------------------------------------------------------------------

void PlayerController::UIActions::AddCallbacks(IUIActions* instance) const {
    // This list is separate from the one for the "Player" view. An object that implements both
    // interfaces has to be added to each view and removed from each, since neither view looks at
    // the other's list.
    auto& list = m_Wrapper->m_UIActionsCallbackInterfaces;
    // The null test comes before the search and short-circuits it. Together they keep the list
    // free of null entries and duplicates, so one erase in RemoveCallbacks is enough to forget a
    // receiver.
    if (!instance || std::find(list.begin(), list.end(), instance) != list.end()) return;
    list.push_back(instance);
    // Ten actions with three phases each give thirty registrations for a receiver. Each line must
    // pair an action with its own handler: all the handlers share one signature, so the compiler
    // would accept a mix-up.
    Subscribe(Navigate(), instance, &IUIActions::OnNavigate);
    Subscribe(Submit(), instance, &IUIActions::OnSubmit);
    Subscribe(Cancel(), instance, &IUIActions::OnCancel);
    Subscribe(Point(), instance, &IUIActions::OnPoint);
    Subscribe(Click(), instance, &IUIActions::OnClick);
    Subscribe(ScrollWheel(), instance, &IUIActions::OnScrollWheel);
    Subscribe(MiddleClick(), instance, &IUIActions::OnMiddleClick);
    Subscribe(RightClick(), instance, &IUIActions::OnRightClick);
    // The handlers of both tracked-device actions get the same context type as the others, though
    // the values are a Vector3 and a Quaternion. The value type to read therefore depends on the
    // action, not on the handler's signature.
    Subscribe(TrackedDevicePosition(), instance, &IUIActions::OnTrackedDevicePosition);
    Subscribe(TrackedDeviceOrientation(), instance, &IUIActions::OnTrackedDeviceOrientation);
}

// Like its "Player" counterpart, this leaves the receiver list untouched. That lets SetCallbacks
// call it while walking the list.
void PlayerController::UIActions::UnregisterCallbacks(IUIActions* instance) const {
    // The loop runs over the addresses of the ten actions, which works because the accessors
    // return references to the actions themselves. The set has to match the Subscribe calls in
    // AddCallbacks: an action missing here would keep calling a receiver after its removal. The
    // order makes no difference.
    for (engine::InputAction* action :
         {&Navigate(), &Submit(), &Cancel(), &Point(), &Click(), &ScrollWheel(), &MiddleClick(), &RightClick(),
          &TrackedDevicePosition(), &TrackedDeviceOrientation()})
        Unsubscribe(*action, instance);
}

void PlayerController::UIActions::RemoveCallbacks(IUIActions* instance) const {
    auto& list = m_Wrapper->m_UIActionsCallbackInterfaces;
    // The search guards the removal: a null or unregistered receiver, or one registered only with
    // the "Player" view, leaves everything as it was.
    auto it = std::find(list.begin(), list.end(), instance);
    if (it == list.end()) return;
    // The entry goes first and the handlers follow. Once both are done, the receiver can be added
    // again as if it were new, because AddCallbacks no longer finds it.
    list.erase(it);
    UnregisterCallbacks(instance);
}

// Replaces all receivers of the "UI" map in one call and leaves those of the "Player" map
// registered. Use AddCallbacks instead when existing receivers are to keep getting notifications.
void PlayerController::UIActions::SetCallbacks(IUIActions* instance) const {
    auto& list = m_Wrapper->m_UIActionsCallbackInterfaces;
    // The handlers are removed while the list still names their receivers. Clearing the list first
    // would lose the keys needed to find those handlers, and they would stay subscribed.
    for (IUIActions* item : list) UnregisterCallbacks(item);
    list.clear();
    // With the list now empty, only a null argument can make this call return early. Any other
    // receiver is recorded and subscribed, including one that was registered a moment ago.
    AddCallbacks(instance);
}
